#pragma once
// Checkpoint rewinds: the car goes back to the last checkpoint it crossed, with the speed it had there
// and the run clock set back to the crossing time. The checkpoint detector stores where to go back to;
// each run's strategy decides what a rewind request becomes.
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/base/Math.h"
#include "engine/base/Object.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

class ICheckpointRestarter {
 public:
  virtual ~ICheckpointRestarter() = default;
  // How a rewind request of this run's mode proceeds; `restartLaunch` starts the rewind proper.
  virtual void Restart(const std::function<void()>& restartLaunch) = 0;
};

// Race tracks: the rewind itself.
class RaceCheckpointRestarter final : public ICheckpointRestarter {
 public:
  void Restart(const std::function<void()>& restartLaunch) override { restartLaunch(); }
};

// Drift tracks: a full restart instead.
class DriftCheckpointRestarter final : public ICheckpointRestarter {
 public:
  void Restart(const std::function<void()>& restartLaunch) override;
};

class CheckpointRestarter : public engine::Component {
 public:
  static engine::Ptr<CheckpointRestarter> Instance;

  // Seconds of the blackout before the car is put back; of each countdown step (real time).
  static constexpr float kBlackoutSeconds = 0.25f;
  static constexpr float kCountdownStepSeconds = 0.5f;

  // Scene fields: the rewind counter of the HUD; the rewind button's glow, the seconds between two glows
  // and the collision impulse that makes the button glow.
  engine::Ptr<engine::GameObject> _restartCount;
  engine::Ptr<engine::GameObject> _glow;
  float _timeBwGlow = 1;
  std::int32_t _glowImpulse = 2000;

  // Where a rewind returns the car to: pose, velocity (m/s) and run clock (s).
  engine::Vector3 LastPos;
  engine::Vector3 LastVel;
  engine::Quaternion LastRot = engine::Quaternion::identity();
  float LastCrossedTime = 0;

  // The last checkpoint crossed; none before the first one and after every reset to the start.
  engine::Transform* LastCpnt() const;
  void SetLastCpnt(engine::Transform* checkpoint);
  engine::GameObject* GetRestartCount() const { return _restartCount.get(); }
  std::int32_t GetGloImpulse() const { return _glowImpulse; }
  // The glow after a hard hit, at most once every _timeBwGlow seconds.
  void PlayGlow();
  int GlowsPlayed() const { return _glows; }
  // Whether a rewind is under way.
  bool IsRewinding() const { return _restart.running(); }

  // A rewind request; free ones (the grass rule) cost no booster.
  void RestartFromCheckpoint(bool free);
  // The rewind proper: a full restart when no checkpoint was crossed yet.
  void RestartLaunch(bool free);
  // Before every attempt: the stored pose, velocity and time back to zero, the counter hidden.
  void Reset();
  // The pause menu's exit: no rewinds from now on.
  void DisableScript();

  void awake() override;
  void start() override;
  void update() override;

 private:
  static engine::Routine Rewind(CheckpointRestarter* self);
  static engine::Routine SubscribeToResets(CheckpointRestarter* self);

  engine::Ptr<engine::GameObject> _lastCheckpoint;
  engine::RoutineHandle _restart;
  float _glowTimeCount = 0;
  int _glows = 0;
  std::unique_ptr<ICheckpointRestarter> _restarter;
};
