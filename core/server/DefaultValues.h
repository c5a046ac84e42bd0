#pragma once
// The game's default constants, used where a stored setting or a profile value is missing.
#include <string_view>

struct DefaultValues {
  static constexpr int LAST_CAR = 24;  // the applied car when none is stored
  static constexpr int BUCKS = 500;    // Bucks of a new player
  static constexpr int MAX_FUEL_AMOUNT = 20;
  static constexpr int REWIND = 10;  // rewinds of a new player
  static constexpr int NITRO = 10;   // nitros of a new player

  static constexpr float DEFAULT_ACCEL_SENS = 0.25f;      // "accel_sens"
  static constexpr float DEFAULT_ACCEL_DEAD_ZONE = 0.05f;  // accelerometer dead zone
  static constexpr float DEFAULT_SLIDER_DEAD_ZONE = 0.1f;  // steering-slider dead zone

  static constexpr std::string_view DEFT_SETT_GRAPHICS_LEVEL = "02";  // "setGraph"
  static constexpr std::string_view DEFT_SETT_FPS = "11";             // "setFPS"
  static constexpr std::string_view DEFT_SETT_CONTROLS_TYPE = "20";   // "setControls"
  static constexpr std::string_view DEFT_SETT_LANGUAGE = "";          // "setLang": not chosen
  static constexpr int DEFT_SETT_SHOW_FPS = 0;                        // "setShowFPS"
  static constexpr int DEFT_SETT_RADIO = 0;
  static constexpr int DEFT_SETT_SHOW_TRAJ = 1;      // "setTraj": racing line on
  static constexpr int DEFT_SETT_SHOW_CAR_DIST = 1;  // "setDist": car damage on
  static constexpr int DEFT_SETT_LAST_RENSCALE = -1;
  static constexpr float SETT_S_MASTER = 1.0f;
  static constexpr float SETT_S_EFFECTS = 1.0f;
  static constexpr float LE_SETT_ROT_SPEED = 0.5f;   // editor camera rotation speed
  static constexpr float LE_SETT_MOVE_SPEED = 0.5f;  // editor camera move speed
  static constexpr int LE_SETT_INV_Y = 1;
  static constexpr int LE_SETT_INV_X = 1;

  // Seconds between rate-the-app prompts; the login reply's "rate_us_timeout" replaces it.
  static constexpr int DEFAULT_RATE_US_TIMEOUT = 259200;  // three days
  static inline int RATE_US_TIMEOUT = DEFAULT_RATE_US_TIMEOUT;
};
