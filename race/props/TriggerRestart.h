#pragma once
// Restart triggers: the car entering one goes back to the start, and the run parts reset with it (no
// failed-run report, no rewind stop). The switcher shows or hides the triggers under it.
#include "engine/base/Object.h"
#include "engine/scene/Component.h"

class TriggerRestart : public engine::Component {
 public:
  void onTriggerEnter(engine::Collider& other) override;
};

class TriggerRestartSwitcher : public engine::Component {
 public:
  static engine::Ptr<TriggerRestartSwitcher> Instance;
  // For scene controls: the restart triggers under this object on or off.
  void SwitchTriggers(bool on);

  void awake() override { Instance = this; }
  void onDestroy() override;
};
