/*
 * Tracks touches on the driving controls and tells the look-around when to end. IsUIElementPressed
 * finds a touch over its own element and keeps it until that touch ends; SteeringSlider builds on
 * this to end the view while held. ButtonClicked relies on pointer events instead and asks for a
 * delayed end.
 */
#include "vehicle/camera/SteeringSlider.h"

#include "core/input/CommonNewInput.h"
#include "engine/input/Devices.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "vehicle/camera/PlayerCameraRotation.h"

engine::Ptr<SteeringSlider> SteeringSlider::Instance;

bool IsUIElementPressed::Over(engine::GraphicRaycaster* raycaster, engine::Vector2 at) const {
  if (!raycaster) return false;
  // The hit may be a child graphic, so its parents are climbed in search of this element.
  for (const engine::UiHit& hit : raycaster->raycast(at))
    for (engine::Transform* t = hit.gameObject ? &hit.gameObject->transform() : nullptr; t; t = t->parent())
      if (&t->gameObject() == &gameObject()) return true;
  return false;
}

void IsUIElementPressed::update() {
  CommonNewInput* input = CommonNewInput::Instance.get();
  int count = input ? input->TouchCount() : 0;
  if (count > 0) {
    engine::Canvas* canvas = gameObject().getComponentInParent<engine::Canvas>();
    engine::GraphicRaycaster* raycaster = canvas ? canvas->getComponent<engine::GraphicRaycaster>() : nullptr;
    // A held press skips the search, so the finger may slide off the element and still count as
    // pressing it.
    for (int i = 0; i < engine::Touchscreen::kTouchSlots && !isPressing; ++i) {
      engine::TouchControl* t = input->GetTouch(i);
      if (t && t->isInProgress() && Over(raycaster, t->position())) {
        touch = t;
        isPressing = true;
      }
    }
    if (touch && touch->phase() == engine::TouchPhase::Ended) {
      isPressing = false;
      touch = nullptr;
    }
  } else {
    isPressing = false;
    touch = nullptr;
  }
}

void SteeringSlider::update() {
  // The base update goes first because it decides isPressing for this frame.
  IsUIElementPressed::update();
  if (isPressing)
    if (PlayerCameraRotation* look = PlayerCameraRotation::Instance.get()) look->RotateCamera(false);
}

void ButtonClicked::update() {
  if (!_isPressing || !SwitchOffRotation) return;
  CommonNewInput* input = CommonNewInput::Instance.get();
  // A second finger may be dragging the view, so the held button asks for an end just when no
  // other touch is down.
  if (input && input->TouchCount() <= 1)
    if (PlayerCameraRotation* look = PlayerCameraRotation::Instance.get()) look->SwitchOffFromGasButton();
}

void ButtonClicked::onPointerUp(engine::PointerEventData&) {
  if (_isPressing)
    if (PlayerCameraRotation* look = PlayerCameraRotation::Instance.get()) look->SwitchOffRotation();
  _isPressing = false;
}
