#pragma once
// The ghost cars of a run: spawned at "GO", deleted at every pre-run reset, their playback times noted at
// each checkpoint the player crosses and set back by a rewind.
#include <map>
#include <string>
#include <vector>

#include "engine/base/Object.h"
#include "engine/scene/Component.h"
#include "race/ghosts/ShadowRunnerScript.h"
#include "race/records/TrackSaveRun.h"

class ShadowsSpawner : public engine::Component {
 public:
  static engine::Ptr<ShadowsSpawner> Instance;
  static constexpr const char* kDefaultPrefab = "prefabs/ghosts/ShadowRunner.prefab";
  static constexpr float kRewindBehind = 0.05f;  // s a ghost resumes behind its checkpoint time

  std::string _shadowPrefab = kDefaultPrefab;  // the ghost car template
  bool randomSkinIfMedal = true;
  template <class V>
  void fields(V& v) {
    v("_shadowPrefab", _shadowPrefab);
    v("randomSkinIfMedal", randomSkinIfMedal);
  }

  std::vector<engine::Ptr<ShadowRunnerScript>> _spawnedShadows;
  // Where each spawned ghost was (its playback time, s) when the player last crossed a checkpoint.
  std::vector<float> _lastShadowFrames;
  // Random looks already drawn, by ghost index, kept for the spawner's life: a restart shows the same.
  std::map<int, CarSkin> readyCarSkins;

  // At "GO": the ghosts of the run's mode.
  void InitShadows();
  // At every pre-run reset.
  void DeleteShadows();
  // Career and own tracks: the medal runs (index 0 to 2), then the personal best.
  void SpawnShadows();
  // Fast-race and shared tracks: the downloaded players, then the medal runs, all with index -1.
  void SpawnPlayers();
  ShadowRunnerScript* SpawnShadow(const TrackSaveRun& run, bool isMedal, int shadowIndex);
  // At every checkpoint the player crosses: a new list of each spawned ghost's time, in spawn order.
  void WriteShadowsTimes();
  // The rewind: each ghost resumes just behind where it was at the checkpoint.
  void RewriteStartTimeInShadows();

  void awake() override;
};
