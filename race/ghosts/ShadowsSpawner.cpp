#include "race/ghosts/ShadowsSpawner.h"

engine::Ptr<ShadowsSpawner> ShadowsSpawner::Instance;

void ShadowsSpawner::awake() { Instance = this; }

void ShadowsSpawner::WriteShadowsTimes() {
  // A new list each time; no ghost is spawned by this piece yet.
  _lastShadowFrames = {};
}
