#include "race/run/CheckpointRestarter.h"

#include "engine/scene/GameObject.h"

engine::Ptr<CheckpointRestarter> CheckpointRestarter::Instance;

void CheckpointRestarter::awake() { Instance = this; }

engine::Transform* CheckpointRestarter::LastCpnt() const {
  auto* checkpoint = _lastCheckpoint.get();
  return checkpoint ? &checkpoint->transform() : nullptr;
}

void CheckpointRestarter::SetLastCpnt(engine::Transform* checkpoint) {
  _lastCheckpoint = checkpoint ? &checkpoint->gameObject() : nullptr;
}

void CheckpointRestarter::Reset() {
  LastPos = engine::Vector3::zero();
  LastVel = engine::Vector3::zero();
  LastRot = engine::Quaternion::identity();
  LastCrossedTime = 0;
  if (auto* counter = _restartCount.get()) counter->setActive(false);
}
