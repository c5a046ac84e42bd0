/*
 * Each operation looks up its target in the running race at the moment of the call and does
 * nothing when it is absent. The frame counter, the racing line and the car damage are read from
 * the store, so the new value has to be saved before the call, while the steering type comes as an
 * argument.
 */
#include "progression/menu/SettingsRealiser.h"

#include "core/diagnostics/Diagnostics.h"
#include "engine/scene/Scene.h"
#include "engine/storage/KeyValueStore.h"
#include "race/ghosts/Trajectory.h"
#include "vehicle/effects/CarCollision.h"
#include "vehicle/physics/OndrimaVehicleController.h"
#include "vehicle/run/PlayerSetup.h"

engine::Ptr<SettingsRealiser> SettingsRealiser::Instance;

namespace {
engine::KeyValueStore& store() { return engine::KeyValueStore::global(); }

Tarvik::OndrimaVehicleController* car() {
  PlayerSetup* setup = PlayerSetup::Instance.get();
  return setup ? setup->GetSVC() : nullptr;
}
}  // namespace

void SettingsRealiser::onDestroy() {
  // If a newer component has already taken `Instance` in its `awake`, destroying the old one must
  // not clear it.
  if (Instance.raw() == this) Instance.reset();
}

void SettingsRealiser::RealiseControls(int steerInputType) {
  if (PlayerSetup* setup = PlayerSetup::Instance.get()) setup->PrepareHUD();
  // The HUD is prepared above even when there is no car to steer yet.
  if (Tarvik::OndrimaVehicleController* controller = car()) {
    controller->SetSteerInput(static_cast<Tarvik::SteerInputType>(steerInputType));
    controller->PrepareSlider();
    controller->InitSteeringSettings();
  }
}

void SettingsRealiser::RealiseFPS() {
  if (auto* fps = engine::findObjectOfType<FPSDisplayer>(true)) fps->SwitchFPS(store().getInt("setShowFPS", 0) != 0);
}

void SettingsRealiser::RealiseTrajectory() {
  Trajectory* line = engine::findObjectOfType<Trajectory>(true);
  if (!line) return;
  // A missing key counts as 1 and creates the line; values other than 1 and -1 leave it as it is.
  switch (store().getInt("setTraj", 1)) {
    case -1: line->DeleteTrajectory(); break;
    case 1: line->CreateTrajectory(); break;
    default: break;
  }
}

void SettingsRealiser::RealiseCarDistruction() {
  CarCollision* collision = CarCollision::Instance.get();
  if (!collision) return;
  switch (store().getInt("setDist", 1)) {
    case -1: collision->DisableCarDistruction(); break;
    case 1: collision->EnableCarDistruction(); break;
    default: break;
  }
}

void SettingsRealiser::RealiseControlsSliders() {
  if (Tarvik::OndrimaVehicleController* controller = car()) controller->InitSteeringSettings();
}
