/*
 * Checks which ghosts the spawner creates, how they look, and how their playback times are noted
 * and set back. The first test builds bare ghosts by hand; the others use a fixture that registers
 * the real templates and clears the saved runs around each test. The last test drops a solid ghost
 * through a checkpoint trigger to show that the layer alone keeps it apart from triggers and
 * casts.
 */
#include "race/ghosts/ShadowsSpawner.h"

#include <gtest/gtest.h>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "race/records/SaveLoadSystem.h"
#include "vehicle/GameLayers.h"
#include "vehicle/VehicleTemplates.h"
#include "vehicle/VehicleTestFixture.h"

TEST(ShadowsSpawner, NotesEachGhostsPlaybackTimeInSpawnOrder) {
  engine::Engine engine;
  auto& spawner = engine::GameObject::create("Spawner").addComponent<ShadowsSpawner>();
  EXPECT_EQ(ShadowsSpawner::Instance.get(), &spawner);
  // A stale entry shows that the list is replaced, not appended to.
  spawner._lastShadowFrames = {9};
  spawner.WriteShadowsTimes();
  EXPECT_TRUE(spawner._lastShadowFrames.empty()) << "no ghosts: a new empty list";
  // These ghosts never get Init: noting the times reads only lastTime. The two values fall, so a
  // sorted list would fail as well.
  for (float t : {3.5f, 1.25f}) {
    auto& ghost = engine::GameObject::create("Ghost").addComponent<ShadowRunnerScript>();
    ghost.lastTime = t;
    spawner._spawnedShadows.emplace_back(&ghost);
  }
  spawner.WriteShadowsTimes();
  EXPECT_EQ(spawner._lastShadowFrames, (std::vector<float>{3.5f, 1.25f}));
}

namespace {
// The shipped configuration and templates, no car: ghosts spawn at the scene root.
class GhostSpawnTest : public VehicleTest {
 protected:
  void SetUp() override {
    VehicleTest::SetUp();
    // SpawnShadow finds its prefab among the registered templates and returns null without it, so
    // nothing below can run if registration fails.
    ASSERT_GT(VehicleTemplates::RegisterAll(std::string(GAME_SOURCE_DIR) + "/assets/templates"), 0);
    spawner = &engine::GameObject::create("Spawner").addComponent<ShadowsSpawner>();
    // The saved runs are static and outlive a test, so they are cleared both here and in TearDown;
    // otherwise the ghost counts would depend on test order.
    SaveLoadSystem::ResetState();
  }
  void TearDown() override {
    SaveLoadSystem::ResetState();
    VehicleTest::TearDown();
  }
  static TrackSaveRun Run(float record, int car = 0) {
    TrackSaveRun run;
    run.Record = record;
    run.CarSkin.CarID = car;
    run.ShadowData = "AwUAAAAA";  // a header only
    return run;
  }
  ShadowsSpawner* spawner = nullptr;
};
}  // namespace

TEST_F(GhostSpawnTest, TheTemplateAndLooksFromOutsideData) {
  // Ids that index no list: the first entry of each list, no neon, no crash.
  TrackSaveRun run = Run(50);
  // Both kinds of bad id are covered, negative and past the end of a list. The run is passed as no
  // medal, so these ids reach Init and no random look replaces them.
  run.CarSkin = CarSkin{999, -1, 77, 55, 999, 42};
  ShadowRunnerScript* ghost = spawner->SpawnShadow(run, false, -1);
  ASSERT_NE(ghost, nullptr);
  EXPECT_EQ(ghost->gameObject().layer(), GameLayers::IgnoreRaycast);
  ASSERT_NE(ghost->transform().child(1), nullptr);
  EXPECT_EQ(ghost->transform().child(1)->childCount(), 4) << "four new wheels under child 1";
  // The wheels are new objects put in during Init, so the root's layer says nothing about theirs;
  // each renderer's object is checked.
  for (auto* r : ghost->gameObject().getComponentsInChildren<engine::MeshRenderer>(true))
    EXPECT_EQ(r->gameObject().layer(), GameLayers::IgnoreRaycast) << r->gameObject().name();
  EXPECT_NE(ghost->_mr.get(), nullptr) << "the body renderer is child 0's";
  EXPECT_FALSE(ghost->_mr->enabled()) << "hidden until the distance rule shows it";
  // The message after << is evaluated only when the expectation fails, so front() is not called on
  // an empty list.
  EXPECT_TRUE(errors.empty()) << errors.front();
  EXPECT_FALSE(warnings.empty()) << "the ids outside the lists are logged";
}

TEST_F(GhostSpawnTest, WhichGhostsEachModeSpawns) {
  // The middle medal has a Record of 0 and must be skipped in every mode.
  SaveLoadSystem::MedalsRequirments = std::array<TrackSaveRun, 3>{Run(90), Run(0), Run(70)};
  SaveLoadSystem::SavedRun = Run(65);
  SaveLoadSystem::LoadedPlayers = std::vector<TrackSaveRun>{Run(60), Run(62)};
  struct Case {
    TrackType tt;
    TrackLoaderCaller caller;
    std::size_t ghosts;
  };
  // Menu and Editor give medals 90 and 70 plus the best, 3 ghosts. Daily and CustomTracks give two
  // players plus the same two medals, 4 ghosts, and leave the best out. Drift returns before it
  // spawns anything.
  for (Case c : {Case{TrackType::Drift, TrackLoaderCaller::Menu, 0}, {TrackType::Race, TrackLoaderCaller::Menu, 3},
                 {TrackType::Race, TrackLoaderCaller::Editor, 3}, {TrackType::Race, TrackLoaderCaller::Daily, 4},
                 {TrackType::Race, TrackLoaderCaller::CustomTracks, 4}}) {
    TrackDataBus::Instance().Data.CustomData.TrackType = c.tt;
    TrackDataBus::Instance().Data.TrackLoaderCaller = c.caller;
    spawner->InitShadows();
    EXPECT_EQ(spawner->_spawnedShadows.size(), c.ghosts) << static_cast<int>(c.caller);
    spawner->DeleteShadows();
    EXPECT_TRUE(spawner->_spawnedShadows.empty());
  }
  // Only the two medals with a time are left.
  SaveLoadSystem::SavedRun->Record = 0;
  TrackDataBus::Instance().Data.TrackLoaderCaller = TrackLoaderCaller::Menu;
  spawner->InitShadows();
  EXPECT_EQ(spawner->_spawnedShadows.size(), 2u) << "a best of 0 spawns nothing";
}

TEST_F(GhostSpawnTest, MedalLooksAreDrawnOncePerIndex) {
  auto* first = spawner->SpawnShadow(Run(90, 1), true, 0);
  ASSERT_NE(first, nullptr);
  ASSERT_EQ(spawner->readyCarSkins.count(0), 1u);
  CarSkin drawn = spawner->readyCarSkins[0];
  EXPECT_EQ(drawn.CarID, 1) << "the car stays";
  // Deleting the ghosts must not clear readyCarSkins: the second spawn has to find entry 0 and
  // reuse it rather than draw again.
  spawner->DeleteShadows();
  spawner->SpawnShadow(Run(90, 1), true, 0);
  EXPECT_EQ(spawner->readyCarSkins[0], drawn) << "a restart shows the same look";
}

TEST_F(GhostSpawnTest, RewindSetsEachGhostJustBehindItsCheckpointTime) {
  auto* a = spawner->SpawnShadow(Run(90), false, -1);
  auto* b = spawner->SpawnShadow(Run(80), false, -1);
  a->lastTime = 4;
  b->lastTime = 2.5f;
  spawner->WriteShadowsTimes();
  // Lets the game time move on after the times were noted, so the rewind has to work from the
  // current time and not from the time of noting.
  for (int i = 0; i < 50; ++i) engine::Engine::current().runFrame();
  spawner->RewriteStartTimeInShadows();
  // With 0.05 s behind, the first ghost resumes at 3.95 and the second at 2.45.
  EXPECT_FLOAT_EQ(engine::Time::time() - a->startTime, 4 - ShadowsSpawner::kRewindBehind);
  EXPECT_FLOAT_EQ(engine::Time::time() - b->startTime, 2.5f - ShadowsSpawner::kRewindBehind);
}

namespace {
// Counts what enters a trigger.
class TriggerCount : public engine::Component {
 public:
  int entered = 0;
  void onTriggerEnter(engine::Collider&) override { ++entered; }
};
}  // namespace

TEST_F(GhostSpawnTest, GhostsFireNoTriggersAndNoCastSeesThem) {
  Ground();
  // A checkpoint's trigger on its layer, across the ghost's way down.
  auto& gate = engine::GameObject::create("Trigger");
  gate.setLayer(GameLayers::Checkpoints);
  // With a height of 1 around y = 3, the trigger fills y 2.5 to 3.5, and its 20 m sides leave the
  // falling ghost no way round it.
  gate.transform().setPosition({0, 3, 0});
  auto& box = gate.addComponent<engine::BoxCollider>();
  box.setSize({20, 1, 20});
  box.setTrigger(true);
  auto& count = gate.addComponent<TriggerCount>();

  ShadowRunnerScript* ghost = spawner->SpawnShadow(Run(50), false, -1);
  ASSERT_NE(ghost, nullptr);
  // The transform and the body are both set, so the two agree on the height before physics takes
  // over.
  ghost->transform().setPosition({0, 8, 0});
  ghost->rb->setPosition({0, 8, 0});
  // As after its finish push: a solid physical body, which falls through the gate onto the road.
  ghost->getComponent<engine::BoxCollider>()->setTrigger(false);
  ghost->rb->setKinematic(false);
  ghost->rb->setUseGravity(true);
  engine::Engine::current().runFrame();
  auto& world = engine::PhysicsWorld::current();
  // From y = 20 a ray of 14 m ends at y = 6. The ghost near y = 8 is within reach while the gate
  // and the road are not, so a hit could only be the ghost.
  EXPECT_FALSE(world.raycast({0, 20, 0}, {0, -1, 0}, 14.0f, GameLayers::kWheelsMask)) << "the wheel casts";
  EXPECT_FALSE(world.raycast({0, 20, 0}, {0, -1, 0}, 14.0f)) << "the default rays";
  for (int i = 0; i < 150; ++i) engine::Engine::current().runFrame();
  // 2.5 is the underside of the trigger, so a body below it has crossed the whole gate. Without
  // this check a count of 0 could just mean that the ghost never got there.
  EXPECT_LT(ghost->rb->position().y, 2.5f) << "it fell past the gate";
  EXPECT_GT(ghost->rb->position().y, -1.0f) << "and lies on the road";
  EXPECT_EQ(count.entered, 0) << "ghosts set off no checkpoint";
}
