#pragma once
// Checkpoint rewinds: the car goes back to the last checkpoint it crossed, with the speed it had there
// and the run clock set back to the crossing time, after a short blackout and a frozen "3", "2", "1",
// "GO". The checkpoint detector stores where to go back to; each run's strategy decides what a rewind
// request becomes. The component also glows the rewind button after hard hits.
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/base/Math.h"
#include "engine/base/Object.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace engine {
class Animator;
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace engine
class NoCheckpointsPanel;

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

// Fast races: the rewind while a rewind booster is left, else the no-checkpoints panel, whose restart is
// a full restart.
class DailyCheckpointRestarter final : public ICheckpointRestarter {
 public:
  // The panel is read at each request: the scene sets it after the component wakes.
  explicit DailyCheckpointRestarter(std::function<NoCheckpointsPanel*()> panel) : _ncPanel(std::move(panel)) {}
  void Restart(const std::function<void()>& restartLaunch) override;

 private:
  std::function<NoCheckpointsPanel*()> _ncPanel;
};

class CheckpointRestarter : public engine::Component {
 public:
  static engine::Ptr<CheckpointRestarter> Instance;

  // Seconds of the blackout (each way); of each countdown step (real time); of the car's stand before
  // the countdown and of the end after "GO" (game time); of the sound's fades.
  static constexpr float kBlackoutSeconds = 0.25f;
  static constexpr float kCountdownStepSeconds = 0.5f;
  static constexpr float kTeleportSeconds = 0.05f;
  static constexpr float kEndSeconds = 0.5f;
  static constexpr float kSoundSeconds = 0.8f;

  // Scene fields: the countdown label, the blackout and the touch block over the screen, the rewind
  // button's glow (its animator's object is the glow), the HUD's rewind counter and restart block, the
  // hint of the rewinds left, the fast races' no-checkpoints panel; the seconds between two glows and
  // the collision impulse that makes the button glow.
  engine::Ptr<engine::Text> _chpTimerText;
  engine::Ptr<engine::Image> _blackout;
  engine::Ptr<engine::Image> _block;
  engine::Ptr<engine::Animator> _glowAm;
  engine::Ptr<engine::GameObject> _restartCount;
  engine::Ptr<engine::GameObject> _restartBlock;
  engine::Ptr<engine::GameObject> _cpntsLeftObject;
  engine::Ptr<engine::Text> _cpntsLeftText;
  engine::Ptr<NoCheckpointsPanel> _ncPanel;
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
  // The run's strategy; none only when the component has not woken.
  const ICheckpointRestarter* Strategy() const { return _restarter.get(); }

  // A rewind request; free ones (the grass rule) cost no booster.
  void RestartFromCheckpoint(bool free);
  // The rewind proper: a full restart when no checkpoint was crossed yet.
  void RestartLaunch(bool free);
  // Before every attempt: the stored pose, velocity and time back to zero, the screen clear.
  void Reset();
  // The pause menu's exit: the countdown's screen and this component go.
  void DisableScript();
  // After a locale table loads: the hint of a rewind under way in the new language.
  void OnLocalize();

  void awake() override;
  void start() override;
  void update() override;
  void onDestroy() override;

 private:
  static engine::Routine Rewind(CheckpointRestarter* self);
  static engine::Routine SubscribeToResets(CheckpointRestarter* self);
  void PostBlackout();
  void PostCountdown();
  void ShowHint(int rewinds);
  void HideHint();
  void SetScreen(bool countdown);
  void FadeBlackout(float alpha);

  engine::Ptr<engine::GameObject> _lastCheckpoint;
  engine::RoutineHandle _restart;
  engine::Tween _blackoutTween;
  float _glowTimeCount = 0;
  int _glows = 0;
  std::unique_ptr<ICheckpointRestarter> _restarter;
};
