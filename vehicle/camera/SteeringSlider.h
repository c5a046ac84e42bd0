#pragma once
// The driving HUD's touch widgets the look-around consults: a UI element's press by a touch over it, the
// steering slider (holding it ends the look-around at once; the controller returns it to the middle while
// it is not held) and the gas button (letting go ends the look-around half a second later).
#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/EventSystem.h"

namespace engine {
class GraphicRaycaster;
class TouchControl;
}  // namespace engine

class IsUIElementPressed : public engine::Component {
 public:
  bool isInteracting = true;  // not read
  bool Pressed() const { return isPressing; }
  void update() override;

 protected:
  bool isPressing = false;

 private:
  bool Over(engine::GraphicRaycaster* raycaster, engine::Vector2 at) const;
  engine::TouchControl* touch = nullptr;
};

class SteeringSlider : public IsUIElementPressed {
 public:
  static engine::Ptr<SteeringSlider> Instance;

  bool IsPressing() const { return isPressing; }
  void SetPressing(bool on) { isPressing = on; }

  void awake() override { Instance = this; }
  void update() override;
};

class ButtonClicked : public engine::Component, public engine::PointerDownHandler, public engine::PointerUpHandler {
 public:
  bool SwitchOffRotation = false;
  bool IsPressing() const { return _isPressing; }
  void onPointerDown(engine::PointerEventData&) override { _isPressing = true; }
  void onPointerUp(engine::PointerEventData&) override;
  void update() override;

 private:
  bool _isPressing = false;
};
