#pragma once
// The ghost cars of a run. So far the checkpoint hook: the spawning and playback come with the ghosts'
// playback work.
#include <vector>

#include "engine/base/Object.h"
#include "engine/scene/Component.h"

class ShadowsSpawner : public engine::Component {
 public:
  static engine::Ptr<ShadowsSpawner> Instance;

  // Where each spawned ghost was (its playback time, s) when the player last crossed a checkpoint.
  std::vector<float> _lastShadowFrames;

  // At every checkpoint the player crosses: notes each spawned ghost's time, in spawn order.
  void WriteShadowsTimes();

  void awake() override;
};
