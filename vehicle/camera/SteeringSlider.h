#pragma once
// The on-screen steering slider's press state, read by the controller, which returns the slider to the
// middle while it is not held.
#include "engine/scene/Component.h"

class SteeringSlider : public engine::Component {
 public:
  static engine::Ptr<SteeringSlider> Instance;

  bool IsPressing() const { return isPressing; }
  void SetPressing(bool on) { isPressing = on; }

  void awake() override { Instance = this; }

 private:
  bool isPressing = false;
};
