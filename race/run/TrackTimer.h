#pragma once
// The run clock: counts a race's time up and a drift run's countdown down, and broadcasts its value every
// frame. The drift countdown running out ends a drift run.
#include "engine/base/Event.h"
#include "engine/base/Object.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"
#include "race/run/ResetObserver.h"

class DriftSettings;

namespace engine {
class GameObject;
}

class TrackTimer : public engine::Component, public IResetObserver {
 public:
  static engine::Ptr<TrackTimer> Instance;

  // Scene objects: the HUD of the race clock and of the drift countdown; the one the track does not use goes.
  engine::Ptr<engine::GameObject> _raceTime;
  engine::Ptr<engine::GameObject> _driftTime;

  // Set when the drift countdown has run out; drift scoring clears it at the next full restart.
  bool Restarted = false;
  engine::Event<float> OnTimerTick;  // the clock (s), every frame it counts and at every set

  void SetTimer(bool counting) { _countingTime = counting; }
  bool IsCounting() const { return _countingTime; }
  float GetTimerValue() const { return _timer; }
  // Sets the clock and raises the tick (the rewind).
  void SetTimerValue(float seconds);
  bool IsDecremental() const { return _isDecremental; }

  // Race: back to 0. Drift: back to the track's countdown; a drift run that had just ended is over, its
  // finish screen stopped and the finished flag cleared, so the next attempt never ends at "GO".
  void ResetTimer();
  void UpdateObserver() override { ResetTimer(); }
  // The drift finish screen's restart.
  void RestartDriftAfterFinish();

  void awake() override;
  void start() override;
  void update() override;
  void onDestroy() override;

 private:
  static engine::Routine RegisterReset(TrackTimer* self);
  static engine::Routine StartRoutine(TrackTimer* self);
  float DriftMapTimer() const;
  void EndDrift();

  float _timer = 0;  // seconds
  bool _isDecremental = false;
  bool _countingTime = false;
  const DriftSettings* _ds = nullptr;
  bool _registered = false;
  engine::RoutineHandle _showFinishScreen;
};
