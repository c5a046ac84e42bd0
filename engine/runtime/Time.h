#pragma once
// Frame time as game code reads it. Scaled time stands still while the time scale is 0.

namespace engine {

struct TimeState {
  double time = 0;              // scaled seconds since start
  double unscaledTime = 0;      // unscaled seconds since start
  double realtime = 0;          // seconds of the clock since start
  double fixedTime = 0;         // scaled seconds of the fixed steps done
  float deltaTime = 0;          // scaled, capped seconds of this frame
  float unscaledDeltaTime = 0;  // seconds of this frame as the clock gave them
  float timeScale = 1;
  float maximumDeltaTime = 1.0f / 3.0f;  // frame delta cap (seconds)
  int frameCount = 0;
  bool inFixedStep = false;
  double fixedAccumulator = 0;
};

class Time {
 public:
  static constexpr float kFixedDeltaTime = 0.02f;  // seconds per physics step

  static float deltaTime();  // the fixed step inside fixed-step callbacks
  static float unscaledDeltaTime();
  static float time();
  static double timeAsDouble();
  static float unscaledTime();
  static float realtimeSinceStartup();
  static float fixedTime();
  static float fixedDeltaTime() { return kFixedDeltaTime; }
  static float timeScale();
  static void setTimeScale(float scale);
  static float maximumDeltaTime();
  static void setMaximumDeltaTime(float seconds);
  static int frameCount();
  static bool inFixedTimeStep();
};

}  // namespace engine
