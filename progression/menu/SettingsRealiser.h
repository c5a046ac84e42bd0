#pragma once
// Carries a change made in the pause menu's settings over to the running race: the steering of the car
// and its HUD, the frame counter, the racing line, the car damage and the steering sliders. Only the run
// scene holds one, so `Instance` exists only while a run scene is loaded.
#include "engine/base/Object.h"
#include "engine/scene/Component.h"

class SettingsRealiser : public engine::Component {
 public:
  static engine::Ptr<SettingsRealiser> Instance;

  void awake() override { Instance = this; }
  void onDestroy() override;

  void RealiseControls(int steerInputType);
  void RealiseFPS();
  void RealiseTrajectory();
  void RealiseCarDistruction();
  void RealiseControlsSliders();
};
