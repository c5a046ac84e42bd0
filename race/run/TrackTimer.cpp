#include "race/run/TrackTimer.h"

engine::Ptr<TrackTimer> TrackTimer::Instance;

void TrackTimer::awake() { Instance = this; }
