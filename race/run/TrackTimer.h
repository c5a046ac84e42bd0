#pragma once
// The run clock: counts a race's time up and a drift run's countdown down.
#include "engine/base/Object.h"
#include "engine/scene/Component.h"
#include "race/run/ResetObserver.h"

class TrackTimer : public engine::Component, public IResetObserver {
 public:
  static engine::Ptr<TrackTimer> Instance;

  // Set when the drift countdown has run out; drift scoring clears it at the next full restart.
  bool Restarted = false;

  void awake() override;
};
