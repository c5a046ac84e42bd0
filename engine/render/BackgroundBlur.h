#pragma once
// The blurred background behind modal panels: switched on and off as a component (its enabled flag);
// headless the switch and the strength are all there is.
#include <vector>

#include "engine/scene/Component.h"

namespace engine {

class BackgroundBlur : public Component {
 public:
  BackgroundBlur();
  ~BackgroundBlur() override;
  float strength = 1.0f;  // 0..1
  int downsample = 2;
  // Whether any blur is on (enabled, on an active object) right now.
  static bool anyActive();
  static std::vector<BackgroundBlur*> active();
};

}  // namespace engine
