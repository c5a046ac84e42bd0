#include "race/props/TriggerRestart.h"

#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "vehicle/GameLayers.h"
#include "vehicle/run/PlayerSetup.h"

engine::Ptr<TriggerRestartSwitcher> TriggerRestartSwitcher::Instance;

void TriggerRestart::onTriggerEnter(engine::Collider& other) {
  if (other.gameObject().layer() != GameLayers::CarBody) return;
  PlayerSetup* setup = PlayerSetup::Instance.get();
  ResetVehicle* resetter = setup ? setup->GetResetter() : nullptr;
  if (!resetter) return;
  resetter->Reset();
  resetter->NotifyObservers();
}

void TriggerRestartSwitcher::SwitchTriggers(bool on) { gameObject().setActive(on); }

void TriggerRestartSwitcher::onDestroy() {
  if (Instance.get() == this) Instance = nullptr;
}
