#pragma once
// The in-race standings panel of the run HUD.
#include "engine/base/Object.h"
#include "engine/scene/Component.h"

class RaceScoreController : public engine::Component {
 public:
  static engine::Ptr<RaceScoreController> Instance;

  // After every banked drift: the current run's row shows the run's drift total.
  void ShowCurrentDriftScore(int score);

  void awake() override;
};
