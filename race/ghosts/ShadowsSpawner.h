#pragma once
// The run's ghost cars: spawned at "GO", deleted at every pre-run reset, their playback times noted at
// each checkpoint the player passes. (Spawning, deleting and the rewind's use come with the ghost
// playback.)
#include <vector>

#include "engine/scene/Component.h"

// One ghost car's playback, as far as the spawner reads it.
class ShadowRunnerScript : public engine::Component {
 public:
  float lastTime = 0;  // seconds of playback at the last frame
};

class ShadowsSpawner : public engine::Component {
 public:
  static engine::Ptr<ShadowsSpawner> Instance;

  std::vector<engine::Ptr<ShadowRunnerScript>> _spawnedShadows;
  std::vector<float> _lastShadowFrames;  // each ghost's playback time at the last checkpoint, by spawn order

  // At every checkpoint the player passes.
  void WriteShadowsTimes();

  void awake() override { Instance = this; }
};
