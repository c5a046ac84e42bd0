#pragma once
// The ghost cars of a run: spawned at "GO", deleted at every pre-run reset, their playback times noted at
// each checkpoint the player crosses. So far the checkpoint hook: the spawning and playback come with the
// ghosts' playback work.
#include <vector>

#include "engine/base/Object.h"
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
  // Where each spawned ghost was (its playback time, s) when the player last crossed a checkpoint.
  std::vector<float> _lastShadowFrames;

  // At every checkpoint the player crosses: a new list of each spawned ghost's time, in spawn order.
  void WriteShadowsTimes();

  void awake() override;
};
