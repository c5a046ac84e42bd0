#pragma once
// Split labels of the run clock: each checkpoint and finish trigger shows the clock on its own label
// until the car reaches it, then keeps the time at which it was crossed.
#include "engine/base/Object.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"
#include "race/run/ResetObserver.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

class ITrackFrameTimer : public engine::Component {
 public:
  engine::Ptr<engine::Text> _timerText;       // the split label
  engine::Ptr<engine::GameObject> _trigger;   // the trigger object the car passes
  template <class V>
  void fields(V& v) {
    v("_timerText", _timerText);
    v("_trigger", _trigger);
  }

  // The label follows the clock unless it is frozen.
  virtual void UpdateCheckpointTimer(float time);
  std::string GetTimerValueString() const;
  // The crossing time once frozen: the last clock value shown.
  float GetCrossedTime() const { return _curTime; }
  // Trigger shown, label live again at "00:00:00".
  void ResetTimer();
  // The label follows the run clock's ticks from now on, when the run has a clock.
  void RegisterTimer();

 protected:
  bool _isStoped = false;
  float _curTime = 0;  // seconds of the run clock
};

class CheckpointTimer : public ITrackFrameTimer, public IResetObserver {
 public:
  // Stores the flag and hides the trigger (the car set it when it crosses).
  void SetStoped(bool stopped);
  bool IsStoped() const { return _isStoped; }
  void UpdateObserver() override { ResetTimer(); }

  // Outside the editor scene: once the car set-up exists, a reset and finish observer following the clock.
  void start() override;
  void onDestroy() override;

 private:
  static engine::Routine Register(CheckpointTimer* self);
  bool _registered = false;
};
