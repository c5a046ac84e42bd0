/*
 * Turns finger movement into a switch to the look-around camera and ends that view on request.
 * SetUp waits for the car and collects the cameras by index; until then the list is empty and
 * RotateCamera does nothing. Each update adds the touches' steps to one shared total and turns the
 * view on past the limit. RotateCamera(false) ends the view at once, SwitchOff after a delay.
 */
#include "vehicle/camera/PlayerCameraRotation.h"

#include <string>

#include "core/input/CommonNewInput.h"
#include "engine/base/Log.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/input/Devices.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "vehicle/GameLayers.h"
#include "vehicle/physics/OndrimaVehicleController.h"
#include "vehicle/run/PlayerSetup.h"

using engine::Vector2;

engine::Ptr<PlayerCameraRotation> PlayerCameraRotation::Instance;

void PlayerCameraRotation::awake() { Instance = this; }

void PlayerCameraRotation::start() { startRoutine(SetUp(this), "SetUp"); }

engine::Routine PlayerCameraRotation::SetUp(PlayerCameraRotation* self) {
  co_await engine::waitUntil([] { return Tarvik::OndrimaVehicleController::Instance.get() != nullptr; });
  PlayerSetup* setup = PlayerSetup::Instance.get();
  engine::Transform* parent = setup ? setup->GetCamerasParent() : nullptr;
  self->camerasParent = parent;
  if (!parent || parent->childCount() < kCameras) {
    engine::Log::error("PlayerCameraRotation: " + std::to_string(parent ? parent->childCount() : 0) +
                       " cameras under the cameras parent, five are needed; no look-around");
    co_return;
  }
  // The list below goes by position, so a look-around camera standing fourth must move to index 2
  // before the list is built.
  if (engine::Transform* fourth = parent->child(3); fourth->gameObject().name() == "VCAM.CAM_LOOK2") fourth->setSiblingIndex(2);
  for (int i = 0; i < kCameras; ++i) self->cvcs.emplace_back(parent->child(i)->gameObject().getComponent<engine::VirtualCamera>());
  parent->child(0)->setLocalPosition({0.00064f, 1.44f, -4.008f});
}

void PlayerCameraRotation::update() {
  CommonNewInput* input = CommonNewInput::Instance.get();
  if (!input) return;
  int count = 0;
  for (int i = 0; i < engine::Touchscreen::kTouchSlots; ++i) {
    engine::TouchControl* touch = input->GetTouch(i);
    if (!touch || !touch->isInProgress()) continue;
    // Touches are told apart by their order among those in progress, not by slot; the first has
    // its own state and any further ones share the second.
    Vector2& prev = count == 0 ? prevFirstTouch : prevSecondTouch;
    bool& touched = count == 0 ? touchedFirst : touchedSecond;
    ++count;
    Vector2 at = touch->position();
    if (prev == Vector2{}) prev = at;
    float d = Vector2::distance(prev, at);
    if (d < kDragSteps) total += d;
    bool drag = total > kDragSteps;
    prev = at;
    bool overUi = false;
    for (const engine::UiHit& hit : engine::ui::raycastAll(at))
      if (hit.layer == GameLayers::UI) overUi = true;
    _inputActive = drag;
    // Once seen over the UI, a touch stays barred from starting the look-around until
    // ResetTouches, even if it slides off.
    if (!touched) touched = overUi;
    if (drag && !touched) RotateCamera(true);
  }
  // Lifting one of two fingers clears the state of both.
  if (count < prevTouchCount) ResetTouches();
  prevTouchCount = count;
}

void PlayerCameraRotation::ResetTouches() {
  // Not zero, which update takes as no position yet. The next touch is measured from here: at
  // (400, 300) that step is about 499 pixels, too long to be added to the total.
  prevFirstTouch = prevSecondTouch = {1, 1};
  total = 0;
  touchedFirst = touchedSecond = false;
  _inputActive = false;
}

void PlayerCameraRotation::RotateCamera(bool on) {
  if (cvcs.size() < 3 || !cvcs[2]) return;
  engine::VirtualCamera& look = *cvcs[2];
  if (on) {
    // update calls this on each frame of a drag, so a view already on is left as it is.
    if (look.priority() == 30) return;
    if (auto* first = cvcs[0].get()) first->setPriority(0);
    look.setPriority(30);
  } else if (look.priority() == 30) {
    look.setPriority(0);
  }
}

void PlayerCameraRotation::ResetCameras() {
  if (cvcs.size() < static_cast<std::size_t>(kCameras)) return;
  prevFirstTouch = prevSecondTouch = {1, 1};
  if (auto* c = cvcs[2].get()) c->setPriority(0);
  if (auto* c = cvcs[1].get()) c->setPriority(20);
  if (auto* c = cvcs[3].get()) c->setPriority(0);
}

void PlayerCameraRotation::SwitchOffRotation() {
  // Another release while an end is waiting doesn't restart its 0.5 s.
  if (_switchOffRotationCor.running()) return;
  _switchOffRotationCor = startRoutine(SwitchOff(this), "SwitchOffRotation");
}

void PlayerCameraRotation::SwitchOffFromGasButton() {
  // A held button calls this frame after frame; the flag lets through one extra end for the one
  // already running.
  if (!_switchOffRotationCor.running() || _startedSwitchOffFromButton) return;
  _switchOffRotationCor = startRoutine(SwitchOff(this), "SwitchOffRotation");
  _inputActive = false;
  _startedSwitchOffFromButton = true;
}

engine::Routine PlayerCameraRotation::SwitchOff(PlayerCameraRotation* self) {
  co_await engine::waitSeconds(0.5f);
  self->RotateCamera(false);
  self->_switchOffRotationCor = {};
  self->_startedSwitchOffFromButton = false;
}
