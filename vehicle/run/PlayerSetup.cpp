/*
 * Takes a run from the scene's links to a car ready to drive. Enabling resets the run's records,
 * spawns the car and builds the speedometer and resetter around it; start then completes the
 * controller, the HUD and the booster offer, and update keeps the speed label fresh. A failed
 * spawn does not stop the rest, so users of the car or its controller have to check for null. A
 * full restart moves the same car back instead of spawning a new one.
 */
#include "vehicle/run/PlayerSetup.h"

#include <string>

#include "core/config/CarConfig.h"
#include "core/config/ConfigContainer.h"
#include "core/services/AnalyticsSender.h"
#include "engine/base/Log.h"
#include "engine/camera/CameraBrain.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "garage/PartsInstaller.h"
#include "race/ghosts/ShadowRunnerRecorder.h"
#include "race/records/SaveLoadSystem.h"
#include "race/run/Finish.h"
#include "race/run/SpawnpointInjecter.h"
#include "race/run/TrackDataBus.h"
#include "vehicle/physics/OndrimaVehicleController.h"
#include "vehicle/run/BoosterAdPopup.h"
#include "vehicle/run/Nitro.h"

engine::Ptr<PlayerSetup> PlayerSetup::Instance;

PlayerSetup::PlayerSetup() = default;
PlayerSetup::~PlayerSetup() = default;

Tarvik::OndrimaVehicleController* PlayerSetup::GetSVC() const { return _SVC.get(); }
engine::CameraBrain* PlayerSetup::GetBrain() const { return _brain.get(); }
ShadowRunnerRecorder* PlayerSetup::GetShadowRunnerRecorder() const { return _shadowRecorder.get(); }
engine::GameObject* PlayerSetup::GetCar() const { return _car.get(); }

// SpawnCar fills _spawnPoint and _SVC, so the speedometer and resetter have to be built after it.
// Its result is not needed: both accept a null controller and then do without the car. Instance is
// set first, so that code called from here can already find the set-up.
void PlayerSetup::onEnable() {
  Instance = this;
  SaveLoadSystem::Init(*this);
  SpawnCar();
  _speedometer = std::make_unique<Speedometer>(_speedText.get(), _SVC.get());
  _resetter = std::make_unique<ResetVehicle>(_spawnPoint, _SVC.get());
}

// The spawn point, prefab name and handling set are checked before anything is created. A failure
// after that destroys the new car and clears the pointers to it, so the run never holds a
// half-built one.
bool PlayerSetup::SpawnCar() {
  SpawnpointInjecter* spawn = SpawnpointInjecter::Instance.get();
  if (!spawn) {
    engine::Log::error("There is no spawn point on the scene: no car is spawned");
    return false;
  }
  _spawnPoint = &spawn->GetSpawnpoint();
  TrackData& run = TrackDataBus::Instance().Data;
  const std::string& prefab = run.CarBus.CarPrefab.path;
  if (prefab.empty()) {
    engine::Log::error("The run record names no car: no car is spawned");
    return false;
  }
  // Without a handling set the car cannot drive: the run goes on without one.
  auto* configs = ConfigContainer::GetConfigFile<CarConfigsContainer>();
  // The handling set is named after the track type.
  const char* setName = ToString(run.CustomData.TrackType);
  if (!configs || !configs->GetCarConfig(setName)) {
    engine::Log::error(std::string("No handling set named ") + setName + ": no car is spawned");
    return false;
  }
  engine::GameObject* car = engine::Templates::instantiate(prefab, _spawnPoint->position(), _spawnPoint->rotation());
  if (!car) return false;
  _car = car;
  _SVC = car->getComponent<Tarvik::OndrimaVehicleController>();
  if (!_SVC) {
    engine::Log::error("Car template " + prefab + " has no car controller: no car is spawned");
    engine::GameObject::destroy(car);
    _car = nullptr;
    return false;
  }
  // The parts go on before Init, so the controller is set up on the car as it will be driven.
  WheelsInstaller().InstallOnPlayableCar(*car);
  SignsInstaller().InstallOnPlayableCar(*car);
  LightsInstaller().InstallOnPlayableCar(*car);
  ColorsInstaller().InstallOnPlayableCar(*car);
  ColorPaintInstaller().InstallOnPlayableCar(*car);
  if (!_SVC->Init(_steeringSlider.get())) {
    engine::GameObject::destroy(car);
    _car = nullptr;
    _SVC = nullptr;
    return false;
  }
  // Drift runs leave no ghost; only the racing-line tool records their route.
  if (run.CustomData.TrackType == TrackType::Race || ShadowRunnerRecorder::RacingLineMode)
    _shadowRecorder = &car->addComponent<ShadowRunnerRecorder>();
  return true;
}

// Without a car the controller step is skipped, but the HUD is still laid out and the offer still
// gets its chance to open.
void PlayerSetup::start() {
  if (auto* svc = _SVC.get()) svc->InitStart();
  PrepareHUD();
  if (auto* offer = _adPopup.get()) offer->Init();
}

void PlayerSetup::update() {
  if (_speedometer) _speedometer->UpdateSpeed();
}

// The next run waits for its own stored best.
void PlayerSetup::onDisable() { SaveLoadSystem::SavedRun.reset(); }

// Handlers of OnBeforeReset run while the car is still where the attempt ended; the observers run
// once it is back at its start. The failure event goes out even if there is no resetter.
void PlayerSetup::ResetStart() {
  AnalyticsSender::TrackFailed();
  if (!_resetter) return;
  if (!_resetter->OnBeforeReset.empty()) _resetter->OnBeforeReset.invoke();
  _resetter->Reset();
  _resetter->NotifyObservers();
}

// The pivot is the brake button's own bottom right corner. Anchored at {1, 0}, x = -310 puts its
// right edge 310 units inside the parent's right edge; anchored at {0, 0}, x = 310 puts that edge
// 310 units from the left.
void PlayerSetup::PrepareHUD() {
  bool buttons, slider;
  engine::Vector2 anchors, position;
  switch (TrackDataBus::Instance().Data.SteerInputType) {
    case Tarvik::SteerInputType::Classic:
      buttons = true, slider = false, anchors = {1, 0}, position = {-310, 50};
      break;
    case Tarvik::SteerInputType::Slider:
      buttons = false, slider = true, anchors = {1, 0}, position = {-310, 50};
      break;
    case Tarvik::SteerInputType::Accelometer:
      buttons = false, slider = false, anchors = {0, 0}, position = {310, 50};
      break;
    default:
      // Leaves before the HUD is touched, so an unknown input keeps the previous layout and the
      // unset locals are not used.
      return;
  }
  for (auto& button : _steeringButtons)
    if (auto* b = button.get()) b->setActive(buttons);
  if (auto* s = _steeringSlider.get()) s->gameObject().setActive(slider);
  if (auto* brake = _brakesButton.get()) {
    // Equal minimum and maximum anchors pin the button to one point, so it does not stretch with
    // its parent.
    brake->anchorMin = anchors;
    brake->anchorMax = anchors;
    brake->pivot = {1, 0};
    brake->anchoredPosition = position;
  }
}
