#include "race/run/TrackTimer.h"

engine::Ptr<TrackTimer> TrackTimer::Instance;

void TrackTimer::awake() { Instance = this; }

void TrackTimer::SetTimerValue(float seconds) {
  _timer = seconds;
  OnTimerTick.invoke(_timer);
}
