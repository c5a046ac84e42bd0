#pragma once
// Screen orientation: which orientations the device may rotate to, and the one asked for; and how long
// the screen stays on without a touch. Headless, these are only recorded.
namespace engine {

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, AutoRotation };

class Screen {
 public:
  static bool autorotateToPortrait;
  static bool autorotateToPortraitUpsideDown;
  static bool autorotateToLandscapeLeft;
  static bool autorotateToLandscapeRight;
  static ScreenOrientation orientation;
  // Seconds without a touch before the screen sleeps, or one of the two values below.
  static constexpr int kNeverSleep = -1;
  static constexpr int kSystemSetting = -2;
  static int sleepTimeout;
  static void reset();  // every orientation allowed, automatic rotation, the system's sleep (for tests)
};

}  // namespace engine
