#include "engine/device/Screen.h"

namespace engine {

bool Screen::autorotateToPortrait = true;
bool Screen::autorotateToPortraitUpsideDown = true;
bool Screen::autorotateToLandscapeLeft = true;
bool Screen::autorotateToLandscapeRight = true;
ScreenOrientation Screen::orientation = ScreenOrientation::AutoRotation;
int Screen::sleepTimeout = Screen::kSystemSetting;

void Screen::reset() {
  autorotateToPortrait = autorotateToPortraitUpsideDown = true;
  autorotateToLandscapeLeft = autorotateToLandscapeRight = true;
  orientation = ScreenOrientation::AutoRotation;
  sleepTimeout = kSystemSetting;
}

}  // namespace engine
