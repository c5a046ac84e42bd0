/*
 * Turns what lies under the car into a surface pair and acts on it. The constructor copies the
 * surface list for the track type and reads the level's grass flag, so the run's track data must
 * be filled in before the object is built. Each Update casts a ray and passes the hit material to
 * OnGround, which picks the pair, lets the grass rule act and then switches the handling set.
 */
#include "vehicle/run/DetectGroundPhysicMaterial.h"

#include "core/config/ConfigContainer.h"
#include "core/config/LocalLevelsContainer.h"
#include "engine/base/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "progression/Tutorial.h"
#include "race/run/CheckpointRestarter.h"
#include "race/run/TrackDataBus.h"
#include "race/screens/FinishScreen.h"
#include "vehicle/physics/OndrimaVehicleController.h"
#include "vehicle/run/PlayerSetup.h"

DetectGroundPhysicMaterial::DetectGroundPhysicMaterial(engine::Transform& car) : _car(car.gameObject()) {
  const TrackData& run = TrackDataBus::Instance().Data;
  if (auto* surfaces = ConfigContainer::GetConfigFile<PhysicsMaterialContainer>())
    _pairs = run.CustomData.TrackType == TrackType::Race ? surfaces->RacePhysicMaterial : surfaces->DriftPhysicMaterial;
  if (_pairs.empty()) engine::Log::error("DetectGroundPhysicMaterial: no ground surfaces for this track type");
  _handlingSets = ConfigContainer::GetConfigFile<CarConfigsContainer>();
  // For other callers the flag stays false, so there only an unfinished tutorial can make grass
  // act.
  if (run.TrackLoaderCaller == TrackLoaderCaller::Menu) {
    if (auto* levels = ConfigContainer::GetConfigFile<LocalLevelsContainer>())
      _forceGroundChptRestart = levels->IsForceCheckpointRestart(run.TrackID);
  }
}

void DetectGroundPhysicMaterial::Update() {
  auto* car = _car.get();
  if (!car) return;
  const engine::Transform& t = car->transform();
  engine::RaycastHit hit;
  // The ray follows the car's own down direction, so it tilts with the car.
  if (!engine::PhysicsWorld::current().raycast(t.position(), -t.up(), hit, _raycastLength)) return;
  OnGround(hit.sharedMaterial.get());
}

void DetectGroundPhysicMaterial::OnGround(const engine::PhysicMaterial* material) {
  if (_pairs.empty()) return;
  // The grass rule runs only for a pair found by name. The fallback to the first pair changes the
  // handling but cannot send the car back, even if that pair is marked as grass.
  int found = material ? FindPair(_pairs, material->name()) : -1;
  if (found >= 0) {
    CurrentPair = _pairs[static_cast<std::size_t>(found)];
    GrassRule(CurrentPair.physicType);
  } else {
    CurrentPair = _pairs.front();
  }
  SwitchHandling(CurrentPair.CarConfig);
}

int DetectGroundPhysicMaterial::FindPair(const std::vector<RoadPMaterialPair>& pairs, const std::string& materialName) {
  for (std::size_t i = 0; i < pairs.size(); ++i)
    if (!pairs[i].PhysicMaterial.empty() && pairs[i].PhysicMaterial == materialName) return static_cast<int>(i);
  return -1;
}

bool DetectGroundPhysicMaterial::GrassRuleActs(RoadPMaterialPair::PhysicType type, float secondsSinceLast,
                                               bool tutorialFinished, TrackLoaderCaller caller,
                                               bool levelForcesRestart) {
  if (type != RoadPMaterialPair::PhysicType::Grass) return false;
  // 0.98 s since the last call is refused, exactly 1 s passes.
  if (secondsSinceLast < kGrassRuleInterval) return false;
  return !tutorialFinished || (caller == TrackLoaderCaller::Menu && levelForcesRestart);
}

void DetectGroundPhysicMaterial::GrassRule(RoadPMaterialPair::PhysicType type) {
  // Past the finish line the run is over: a rewind would take the car, the clock and the ghost's write
  // position back to the last checkpoint, so the saved ghost would end before the finish.
  if (FinishScreen::TrackFinished) return;
  const float now = engine::Time::time();
  if (!GrassRuleActs(type, now - _lastLogicCallTime, Tutorial::IsTutorialFinished(),
                     TrackDataBus::Instance().Data.TrackLoaderCaller, _forceGroundChptRestart))
    return;
  auto* restarter = CheckpointRestarter::Instance.get();
  if (!restarter) {
    engine::Log::error("There is no checkpoint restarter on the scene.");
    return;
  }
  // Without a crossed checkpoint there is no place to rewind to, so the whole run restarts.
  if (!restarter->LastCpnt()) {
    if (auto* setup = PlayerSetup::Instance.get()) setup->ResetStart();
  } else {
    restarter->RestartFromCheckpoint(true);
  }
  // Starts the next interval. The field begins at 0, so the rule also waits until game time
  // reaches 1 s.
  _lastLogicCallTime = now;
}

void DetectGroundPhysicMaterial::SwitchHandling(const std::string& configName) {
  auto* car = _car.get();
  auto* controller = car ? car->getComponent<Tarvik::OndrimaVehicleController>() : nullptr;
  if (!controller) return;
  CarConfig* config = _handlingSets ? _handlingSets->GetCarConfig(configName) : nullptr;
  if (!config) {
    if (_reportedMissing != configName) {
      engine::Log::error("DetectGroundPhysicMaterial: no handling set \"" + configName + "\" for the ground surface");
      _reportedMissing = configName;
    }
    return;
  }
  // A set that was found ends the silence: "Snow", "Race", "Snow" with "Snow" missing logs two
  // errors, while "Snow" on many frames in a row logs one.
  _reportedMissing.clear();
  // Runs on each frame with ground in reach, also when the surface has not changed.
  controller->ResetCarConfig(config);
}
