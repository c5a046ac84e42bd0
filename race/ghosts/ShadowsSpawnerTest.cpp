#include "race/ghosts/ShadowsSpawner.h"

#include <gtest/gtest.h>

#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"

TEST(ShadowsSpawner, NotesEachGhostsPlaybackTimeInSpawnOrder) {
  engine::Engine engine;
  auto& spawner = engine::GameObject::create("Spawner").addComponent<ShadowsSpawner>();
  EXPECT_EQ(ShadowsSpawner::Instance.get(), &spawner);
  spawner._lastShadowFrames = {9};
  spawner.WriteShadowsTimes();
  EXPECT_TRUE(spawner._lastShadowFrames.empty()) << "no ghosts: a new empty list";
  for (float t : {3.5f, 1.25f}) {
    auto& ghost = engine::GameObject::create("Ghost").addComponent<ShadowRunnerScript>();
    ghost.lastTime = t;
    spawner._spawnedShadows.emplace_back(&ghost);
  }
  spawner.WriteShadowsTimes();
  EXPECT_EQ(spawner._lastShadowFrames, (std::vector<float>{3.5f, 1.25f}));
}
