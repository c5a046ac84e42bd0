#include "race/ghosts/ShadowsSpawner.h"

engine::Ptr<ShadowsSpawner> ShadowsSpawner::Instance;

void ShadowsSpawner::awake() { Instance = this; }

void ShadowsSpawner::WriteShadowsTimes() {
  _lastShadowFrames.clear();
  for (auto& ghost : _spawnedShadows)
    if (ShadowRunnerScript* g = ghost.get()) _lastShadowFrames.push_back(g->lastTime);
}
