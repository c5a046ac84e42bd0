#include "race/props/TriggerRestart.h"

#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "race/screens/FinishScreen.h"
#include "vehicle/GameLayers.h"
#include "vehicle/run/PlayerSetup.h"

engine::Ptr<TriggerRestartSwitcher> TriggerRestartSwitcher::Instance;

void TriggerRestart::onTriggerEnter(engine::Collider& other) {
  // After the finish the car stays where it is: the finish screen and the run's ghost are done.
  if (other.gameObject().layer() != GameLayers::CarBody || FinishScreen::TrackFinished) return;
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
