#pragma once
// Checkpoint rewinds: the car goes back to the last checkpoint it crossed, with the speed it had there
// and the run clock set back to the crossing time. The checkpoint detector stores where to go back to.
#include "engine/base/Math.h"
#include "engine/base/Object.h"
#include "engine/scene/Component.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

class CheckpointRestarter : public engine::Component {
 public:
  static engine::Ptr<CheckpointRestarter> Instance;

  // Scene field: the rewind counter of the HUD.
  engine::Ptr<engine::GameObject> _restartCount;

  // Where a rewind returns the car to: pose, velocity (m/s) and run clock (s).
  engine::Vector3 LastPos;
  engine::Vector3 LastVel;
  engine::Quaternion LastRot = engine::Quaternion::identity();
  float LastCrossedTime = 0;

  // The last checkpoint crossed; none before the first one and after every reset to the start.
  engine::Transform* LastCpnt() const;
  void SetLastCpnt(engine::Transform* checkpoint);
  engine::GameObject* GetRestartCount() const { return _restartCount.get(); }

  // Before every attempt: the stored pose, velocity and time back to zero, the counter hidden.
  void Reset();

  void awake() override;

 private:
  engine::Ptr<engine::GameObject> _lastCheckpoint;
};
