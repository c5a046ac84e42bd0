/*
 * Spawns the ghost cars that suit the track's mode, keeps them in one list and shifts their
 * playback clocks on a rewind. Both spawning paths end in SpawnShadow, which makes a car from the
 * template, settles its look and hands it the run's ghost text. Noted times are matched to ghosts
 * by index alone, so _spawnedShadows must keep its order between WriteShadowsTimes and
 * RewriteStartTimeInShadows.
 */
#include "race/ghosts/ShadowsSpawner.h"

#include "engine/base/Log.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "race/ghosts/BotRandomSkinGenerator.h"
#include "race/records/SaveLoadSystem.h"
#include "race/run/TrackDataBus.h"
#include "vehicle/physics/OndrimaVehicleController.h"

engine::Ptr<ShadowsSpawner> ShadowsSpawner::Instance;

void ShadowsSpawner::awake() { Instance = this; }

void ShadowsSpawner::InitShadows() {
  const TrackData& data = TrackDataBus::Instance().Data;
  if (data.CustomData.TrackType == TrackType::Drift) return;
  if (data.TrackLoaderCaller == TrackLoaderCaller::Daily || data.TrackLoaderCaller == TrackLoaderCaller::CustomTracks)
    SpawnPlayers();
  else
    SpawnShadows();
}

void ShadowsSpawner::DeleteShadows() {
  for (auto& ghost : _spawnedShadows)
    if (ShadowRunnerScript* g = ghost.get()) engine::GameObject::destroy(g->gameObject());
  _spawnedShadows.clear();
  _lastShadowFrames.clear();
}

// A Record of 0 marks a run that does not exist, so neither a medal nor the best is spawned for
// it.
void ShadowsSpawner::SpawnShadows() {
  if (SaveLoadSystem::MedalsRequirments)
    for (int i = 0; i < 3; ++i) {
      const TrackSaveRun& medal = (*SaveLoadSystem::MedalsRequirments)[static_cast<std::size_t>(i)];
      if (medal.Record != 0) SpawnShadow(medal, true, i);
    }
  if (SaveLoadSystem::SavedRun && SaveLoadSystem::SavedRun->Record != 0) SpawnShadow(*SaveLoadSystem::SavedRun, false, -1);
}

void ShadowsSpawner::SpawnPlayers() {
  if (SaveLoadSystem::LoadedPlayers)
    for (const TrackSaveRun& player : *SaveLoadSystem::LoadedPlayers) SpawnShadow(player, false, -1);
  if (SaveLoadSystem::MedalsRequirments)
    for (const TrackSaveRun& medal : *SaveLoadSystem::MedalsRequirments)
      if (medal.Record != 0) SpawnShadow(medal, true, -1);
}

ShadowRunnerScript* ShadowsSpawner::SpawnShadow(const TrackSaveRun& run, bool isMedal, int shadowIndex) {
  auto* player = Tarvik::OndrimaVehicleController::Instance.get();
  engine::GameObject* ghost = engine::Templates::instantiate(_shadowPrefab, player ? &player->transform() : nullptr);
  if (!ghost) return nullptr;
  // Detached at once, so the ghost does not ride along with the player's car.
  ghost->transform().setParent(nullptr, true);
  auto* script = ghost->getComponent<ShadowRunnerScript>();
  if (!script) {
    engine::Log::error("The ghost template \"" + _shadowPrefab + "\" has no ShadowRunnerScript");
    engine::GameObject::destroy(*ghost);
    return nullptr;
  }
  CarSkin look = run.CarSkin;
  if (isMedal && randomSkinIfMedal) {
    // The look is looked up before it is drawn; DeleteShadows leaves this map alone, so the entry
    // outlives the ghost it was drawn for.
    if (auto it = readyCarSkins.find(shadowIndex); it != readyCarSkins.end()) {
      look = it->second;
    } else {
      BotRandomSkinGenerator::GetRandomSkin(look);
      readyCarSkins[shadowIndex] = look;
    }
  }
  script->Init(run.ShadowData, look);
  _spawnedShadows.emplace_back(script);
  return script;
}

void ShadowsSpawner::WriteShadowsTimes() {
  // A ghost that is already destroyed still gets an entry, 0, or the times after it would shift to
  // the wrong ghosts.
  _lastShadowFrames.clear();
  // One entry per spawned ghost, so the rewind finds each ghost's time by its index.
  for (auto& ghost : _spawnedShadows) _lastShadowFrames.push_back(ghost ? ghost->lastTime : 0.0f);
}

void ShadowsSpawner::RewriteStartTimeInShadows() {
  // Playback time is the game time minus startTime. At game time 20 with a noted time of 4, the
  // start becomes 16.05 and playback resumes at 3.95.
  const float now = engine::Time::time();
  // Ghosts without a noted time (spawned after the last checkpoint list) keep theirs.
  for (std::size_t i = 0; i < _spawnedShadows.size() && i < _lastShadowFrames.size(); ++i)
    if (ShadowRunnerScript* g = _spawnedShadows[i].get()) g->RewriteTime(now - _lastShadowFrames[i] + kRewindBehind);
}
