#include "vehicle/camera/PlayerCameraRotation.h"

#include "engine/camera/VirtualCamera.h"
#include "engine/scene/GameObject.h"
#include "vehicle/run/PlayerSetup.h"

engine::Ptr<PlayerCameraRotation> PlayerCameraRotation::Instance;

void PlayerCameraRotation::awake() {
  Instance = this;
  PlayerSetup* setup = PlayerSetup::Instance.get();
  engine::Transform* parent = setup ? setup->GetCamerasParent() : nullptr;
  if (!parent) return;
  for (int i = 0; i < parent->childCount() && i < 5; ++i)
    cvcs.emplace_back(parent->child(i)->gameObject().getComponent<engine::VirtualCamera>());
}

void PlayerCameraRotation::RotateCamera(bool on) {
  if (cvcs.size() < 3 || !cvcs[2]) return;
  engine::VirtualCamera& look = *cvcs[2];
  if (on) {
    if (look.priority() == 30) return;
    if (auto* first = cvcs[0].get()) first->setPriority(0);
    look.setPriority(30);
  } else if (look.priority() == 30) {
    look.setPriority(0);
  }
}

void PlayerCameraRotation::SwitchOffRotation() {
  if (_switchOffRotationCor.running()) return;
  _switchOffRotationCor = startRoutine(SwitchOff(this), "SwitchOffRotation");
}

engine::Routine PlayerCameraRotation::SwitchOff(PlayerCameraRotation* self) {
  co_await engine::waitSeconds(0.5f);
  self->RotateCamera(false);
  self->_switchOffRotationCor = {};
  self->_startedSwitchOffFromButton = false;
}
