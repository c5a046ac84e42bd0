#pragma once
// The run clock: counts a race's time up and a drift run's countdown down.
#include "engine/base/Event.h"
#include "engine/base/Object.h"
#include "engine/scene/Component.h"
#include "race/run/ResetObserver.h"

class TrackTimer : public engine::Component, public IResetObserver {
 public:
  static engine::Ptr<TrackTimer> Instance;

  // Set when the drift countdown has run out; drift scoring clears it at the next full restart.
  bool Restarted = false;
  // The clock value (s), every time it changes.
  engine::Event<float> OnTimerTick;

  // Whether the clock advances.
  void SetTimer(bool counting) { _countingTime = counting; }
  bool IsCounting() const { return _countingTime; }
  float GetTimerValue() const { return _timer; }
  // Sets the clock and tells the listeners.
  void SetTimerValue(float seconds);

  void awake() override;

 private:
  float _timer = 0;  // seconds
  bool _countingTime = false;
};
