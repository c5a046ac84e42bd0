#pragma once
// Screen orientation: which orientations the device may rotate to, and the one asked for. Headless,
// these are only recorded.
namespace engine {

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, AutoRotation };

class Screen {
 public:
  static bool autorotateToPortrait;
  static bool autorotateToPortraitUpsideDown;
  static bool autorotateToLandscapeLeft;
  static bool autorotateToLandscapeRight;
  static ScreenOrientation orientation;
  static void reset();  // every orientation allowed, automatic rotation (for tests)
};

}  // namespace engine
