/*
 * Checks the surface choice and the grass rule first as plain functions on tables, then on a
 * spawned car. The scene tests lay patches of different materials side by side, put the car over
 * one and let frames run, so that the car's own collision component finds the surface. They then
 * read the handling set, the rewind state, the logged errors and a count of full restarts.
 * Settings the detector reads when it is built, such as track type and level, must be set before
 * Spawn.
 */
#include "vehicle/run/DetectGroundPhysicMaterial.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/profile/PlayerInventory.h"
#include "progression/Tutorial.h"
#include "race/run/CheckpointRestarter.h"
#include "race/screens/FinishScreen.h"
#include "vehicle/TestCar.h"
#include "vehicle/VehicleTestFixture.h"
#include "vehicle/effects/CarCollision.h"

using engine::Vector3;
using PhysicType = RoadPMaterialPair::PhysicType;

namespace {

// The type defaults to None, so a pair takes part in the grass rule only when a test asks for it.
RoadPMaterialPair Pair(const char* material, const char* config, PhysicType type = PhysicType::None) {
  RoadPMaterialPair p;
  p.PhysicMaterial = material;
  p.CarConfig = config;
  p.physicType = type;
  return p;
}

TEST(DetectGroundPhysicMaterialTest, TheFirstPairNamingTheGroundsMaterialIsTaken) {
  // Index 1 has no material and indices 2 and 3 share a name, so the expected 2 for "Grass" shows
  // that list order decides.
  const std::vector<RoadPMaterialPair> pairs = {Pair("Road", "Race"), Pair("", "Race"), Pair("Grass", "Race", PhysicType::Grass),
                                                Pair("Grass", "Drift")};
  struct Case {
    const char* material;
    int pair;
  } cases[] = {{"Road", 0}, {"Grass", 2}, {"Ice", -1}, {"", -1} /* a pair without a material never matches */,
               {"grass", -1} /* names compare exactly */};
  for (const auto& c : cases) EXPECT_EQ(DetectGroundPhysicMaterial::FindPair(pairs, c.material), c.pair) << c.material;
}

TEST(DetectGroundPhysicMaterialTest, GrassSendsTheCarBackOnlyWhereAsked) {
  // The rows for 0.98 s and 1 s stand on either side of the interval. The rows for other callers
  // have the level's flag set, so it is the caller alone that rules the rewind out.
  struct Case {
    const char* what;
    PhysicType type;
    float sinceLast;
    bool tutorialFinished;
    TrackLoaderCaller caller;
    bool levelForces;
    bool acts;
  } cases[] = {
      {"grass in the tutorial", PhysicType::Grass, 5, false, TrackLoaderCaller::Menu, false, true},
      {"career level that asks", PhysicType::Grass, 5, true, TrackLoaderCaller::Menu, true, true},
      {"career level that does not", PhysicType::Grass, 5, true, TrackLoaderCaller::Menu, false, false},
      {"fast race", PhysicType::Grass, 5, true, TrackLoaderCaller::Daily, true, false},
      {"shared track", PhysicType::Grass, 5, true, TrackLoaderCaller::CustomTracks, true, false},
      {"editor test drive", PhysicType::Grass, 5, true, TrackLoaderCaller::Editor, true, false},
      {"within a second of the last", PhysicType::Grass, 0.98f, false, TrackLoaderCaller::Menu, true, false},
      {"a second after the last", PhysicType::Grass, 1, false, TrackLoaderCaller::Menu, true, true},
      {"road", PhysicType::None, 5, false, TrackLoaderCaller::Menu, true, false},
      {"ice", PhysicType::Ice, 5, false, TrackLoaderCaller::Menu, true, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(DetectGroundPhysicMaterial::GrassRuleActs(c.type, c.sinceLast, c.tutorialFinished, c.caller, c.levelForces),
              c.acts)
        << c.what;
}

// The shipped surfaces plus an icy one that drives on the drift set; grounds of each kind side by side.
class GroundSurfaceTest : public VehicleTest {
 protected:
  void SetUp() override {
    VehicleTest::SetUp();
    auto* surfaces = ConfigContainer::GetConfigFile<PhysicsMaterialContainer>();
    // Ice is the only surface here that leads to another handling set than the fallback pair,
    // which makes a switch visible.
    surfaces->RacePhysicMaterial.push_back(Pair("Ice", "Drift", PhysicType::Ice));
    // The patches are 10 m wide with centres 20 m apart, which leaves a 10 m gap between
    // neighbours.
    Patch("Road", {0, 0, 0});
    Patch("Grass", {20, 0, 0});
    Patch("Ice", {40, 0, 0});
    Patch("Sand", {60, 0, 0});  // a material no pair names
    Patch(nullptr, {80, 0, 0});
  }
  void TearDown() override {
    auto* surfaces = ConfigContainer::GetConfigFile<PhysicsMaterialContainer>();
    // Undoes the push from SetUp, together with the set name that one test changes on that pair. A
    // test that appends a pair of its own has to remove it first, or this would take the wrong
    // one.
    surfaces->RacePhysicMaterial.pop_back();
    VehicleTest::TearDown();
  }

  void Patch(const char* material, Vector3 centre) {
    auto& g = Ground(0, {10, 1, 10}, centre);
    if (material) g.getComponent<engine::BoxCollider>()->setSharedMaterial(engine::PhysicMaterial::create(material));
  }

  // Spawns the car; `restarts` counts the full restarts from then on.
  PlayerSetup& Spawn(Vector3 at = {0, 0.7f, 0}) {
    RegisterTestCar();
    TrackDataBus::Instance().Data.CarBus.CarPrefab.path = kTestCarPath;
    PlayerSetup& setup = Run(at);
    engine_.runFrame();
    // Zeroed after the first frame, so restarts during the spawn do not count and a loop that
    // spawns twice begins each pass at 0.
    restarts.n = 0;
    setup.GetResetter()->AddObserver(&restarts);
    return setup;
  }
  // Puts the car over another patch and lets a frame see it.
  void MoveTo(Vector3 at) {
    Body().setPosition(at);
    engine_.runFrames(2);
  }
  struct RestartCount : IResetObserver {
    int n = 0;
    void UpdateObserver() override { ++n; }
  } restarts;

  // Read through the car's collision component, so the checks cover the detector the car itself
  // drives, not one made by the test.
  const RoadPMaterialPair& Surface() const { return CarCollision::Instance->GetCurrentPair(); }
  CarConfig* Set(const char* name) { return ConfigContainer::GetConfigFile<CarConfigsContainer>()->GetCarConfig(name); }
};

TEST_F(GroundSurfaceTest, TheHandlingSetFollowsTheGround) {
  engine::KeyValueStore::global().setInt(Tutorial::kFinishedKey, 1);
  Spawn();
  auto* svc = Car();
  ASSERT_NE(svc, nullptr);
  EXPECT_EQ(Surface().PhysicMaterial, "Road");
  EXPECT_EQ(svc->CarConfig, Set("Race"));

  MoveTo({40, 0.7f, 0});
  EXPECT_EQ(Surface().PhysicMaterial, "Ice");
  EXPECT_EQ(Surface().physicType, PhysicType::Ice);
  EXPECT_EQ(svc->CarConfig, Set("Drift")) << "the ice pair drives on the drift set";
  EXPECT_EQ(svc->CarConfig->MaxSpeed, svc->CarConfig->MaxSpeedInitial.evaluate(120)) << "re-rated at the switch";

  MoveTo({60, 0.7f, 0});  // a material no pair names: the first pair
  EXPECT_EQ(Surface().PhysicMaterial, "Road");
  EXPECT_EQ(svc->CarConfig, Set("Race"));

  // Back to ice first: otherwise "Road" after the next move could be the kept surface and not the
  // fallback.
  MoveTo({40, 0.7f, 0});
  MoveTo({80, 0.7f, 0});  // a ground without a material: the first pair too
  EXPECT_EQ(Surface().PhysicMaterial, "Road");
  EXPECT_EQ(svc->CarConfig, Set("Race"));

  MoveTo({40, 0.7f, 0});
  // A kinematic body does not fall back into reach. From y = 5 the 1.2 m ray ends at y = 3.8,
  // above the patch.
  Body().setKinematic(true);
  MoveTo({40, 5, 0});  // nothing within reach below: the last surface stays
  EXPECT_EQ(Surface().PhysicMaterial, "Ice");
  EXPECT_EQ(svc->CarConfig, Set("Drift"));
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(GroundSurfaceTest, DriftTracksUseTheDriftSurfaces) {
  // Set before Spawn because the detector chooses between the race and drift lists once, in its
  // constructor.
  TrackDataBus::Instance().Data.CustomData.TrackType = TrackType::Drift;
  Spawn({20, 0.7f, 0});
  EXPECT_EQ(Surface().PhysicMaterial, "Grass");
  EXPECT_EQ(Surface().CarConfig, "Drift");
  EXPECT_EQ(Car()->CarConfig, Set("Drift"));
}

TEST_F(GroundSurfaceTest, ASurfaceWithoutItsHandlingSetKeepsTheCarsSetAndSaysSoOnce) {
  // The last pair is the ice one added in SetUp; no handling set is called "Snow".
  ConfigContainer::GetConfigFile<PhysicsMaterialContainer>()->RacePhysicMaterial.back().CarConfig = "Snow";
  Spawn();
  MoveTo({40, 0.7f, 0});
  // The missing set is asked for again on every frame of this second, yet a single log line is
  // expected.
  RunSeconds(1);
  EXPECT_EQ(Car()->CarConfig, Set("Race"));
  EXPECT_EQ(std::count_if(errors.begin(), errors.end(),
                          [](const std::string& e) { return e.find("\"Snow\"") != std::string::npos; }),
            1);
}

// Grass in the tutorial: before the first checkpoint the whole run restarts, at most once a second.
TEST_F(GroundSurfaceTest, GrassBeforeAnyCheckpointRestartsTheRun) {
  // The component is there but has no checkpoint, which leads the grass rule to a full restart and
  // not to a rewind.
  auto& rewind = engine::GameObject::create("Rewind").addComponent<CheckpointRestarter>();
  Spawn({20, 0.7f, 0});
  // At one restart per second, 3.5 s has room for three, and the spare half second keeps the count
  // away from the edge.
  RunSeconds(3.5f);
  EXPECT_EQ(restarts.n, 3) << "once per second of game time on grass";
  EXPECT_FALSE(rewind.IsRewinding());
}

// After a checkpoint, grass asks for a free rewind, which a race track runs and a drift track turns into
// a full restart.
TEST_F(GroundSurfaceTest, GrassAfterACheckpointRewindsForFree) {
  for (TrackType type : {TrackType::Race, TrackType::Drift}) {
    SCOPED_TRACE(type == TrackType::Race ? "race" : "drift");
    // With the tutorial finished, only the career level's own flag can make grass act.
    engine::KeyValueStore::global().setInt(Tutorial::kFinishedKey, 1);
    TrackData& run = TrackDataBus::Instance().Data;
    run.CustomData.TrackType = type;
    run.TrackLoaderCaller = TrackLoaderCaller::Menu;
    run.TrackID = 1;  // a career level that rewinds on grass
    // Two in stock make a charge visible: a paid rewind would leave 1.
    PlayerInventory::SetBoosterAmountNoRequest(BoosterType::Rewind, 2);
    auto& rewind = engine::GameObject::create("Rewind").addComponent<CheckpointRestarter>();
    PlayerSetup& setup = Spawn({0, 0.7f, 0});
    auto& checkpoint = engine::GameObject::create("Checkpoint");
    rewind.SetLastCpnt(&checkpoint.transform());
    // The stored spot lies on the road patch, so the car does not come out of the rewind on grass
    // and set off another one.
    rewind.LastPos = {0, 0.7f, 2};
    rewind.LastVel = {0, 0, 12};
    // Lets the grass interval run out on the road, so that the first frames on grass can already
    // act.
    RunSeconds(1);

    MoveTo({20, 0.7f, 0});
    if (type == TrackType::Race) {
      EXPECT_TRUE(rewind.IsRewinding());
      EXPECT_TRUE(setup.GetResetter()->IsResettingFromCheckpoint);
      EXPECT_EQ(PlayerInventory::GetBoosterAmount(BoosterType::Rewind), 2) << "the grass rewind is free";
      ASSERT_TRUE(RunUntil([&] { return !setup.GetResetter()->IsResettingFromCheckpoint; }, 5));
      EXPECT_EQ(engine::Time::timeScale(), 1);
      EXPECT_NEAR(Body().velocity().z, 12, 0.5f) << "leaves with the speed it had at the checkpoint";
      EXPECT_NEAR(Body().position().z, 2, 0.5f);
      EXPECT_EQ(restarts.n, 0);
    } else {
      // On a drift track the same request shows up as one full restart, with no rewind running.
      EXPECT_FALSE(rewind.IsRewinding());
      EXPECT_EQ(restarts.n, 1);
    }
    // The next pass builds its own setup, rewind component, checkpoint and car, so this pass's
    // objects go first and a frame runs before new ones are made.
    for (auto* go : {&setup.gameObject(), &rewind.gameObject(), &checkpoint, &Car()->gameObject()})
      engine::GameObject::destroy(go);
    engine_.runFrame();
  }
}

// The roll-out after the finish line is no longer driven: grass there neither rewinds (which would cut
// the ghost back to the last checkpoint) nor restarts the run whose results are coming.
TEST_F(GroundSurfaceTest, GrassPastTheFinishLineLeavesTheRunAlone) {
  // The two passes cover both outcomes of the grass rule: with a checkpoint it would rewind,
  // without one it would restart the run.
  for (bool checkpointCrossed : {true, false}) {
    SCOPED_TRACE(checkpointCrossed ? "after a checkpoint" : "without a checkpoint");
    engine::KeyValueStore::global().setInt(Tutorial::kFinishedKey, 1);
    TrackData& run = TrackDataBus::Instance().Data;
    run.TrackLoaderCaller = TrackLoaderCaller::Menu;
    run.TrackID = 1;  // a career level that rewinds on grass
    auto& rewind = engine::GameObject::create("Rewind").addComponent<CheckpointRestarter>();
    PlayerSetup& setup = Spawn({0, 0.7f, 0});
    auto& checkpoint = engine::GameObject::create("Checkpoint");
    if (checkpointCrossed) rewind.SetLastCpnt(&checkpoint.transform());
    // Uses up the grass interval, so that the finish flag, not the timing, is what holds the rule
    // back.
    RunSeconds(1);

    FinishScreen::TrackFinished = true;
    MoveTo({20, 0.7f, 0});
    // Long enough for two more calls of the rule, should the flag stop only the first.
    RunSeconds(2.5f);
    EXPECT_FALSE(rewind.IsRewinding());
    EXPECT_FALSE(setup.GetResetter()->IsResettingFromCheckpoint);
    EXPECT_EQ(restarts.n, 0);
    EXPECT_EQ(Surface().PhysicMaterial, "Grass") << "the surface still counts for the handling";

    // The flag is static and outlives the scene objects, so it is cleared before the next pass
    // drives.
    FinishScreen::TrackFinished = false;
    for (auto* go : {&setup.gameObject(), &rewind.gameObject(), &checkpoint, &Car()->gameObject()})
      engine::GameObject::destroy(go);
    engine_.runFrame();
  }
}

TEST_F(GroundSurfaceTest, GrassWithoutARewindComponentIsReported) {
  Spawn({20, 0.7f, 0});
  // Just over the 1 s interval. The tutorial is not finished here, so the rule acts and gets as
  // far as looking for the rewind component.
  RunSeconds(1.1f);
  EXPECT_NE(std::find(errors.begin(), errors.end(), "There is no checkpoint restarter on the scene."), errors.end());
}

TEST_F(GroundSurfaceTest, AFinishedTutorialOnAFastRaceIgnoresGrass) {
  engine::KeyValueStore::global().setInt(Tutorial::kFinishedKey, 1);
  TrackData& run = TrackDataBus::Instance().Data;
  run.TrackLoaderCaller = TrackLoaderCaller::Daily;
  // The same level rewinds on grass when started from the menu; here the daily caller has to rule
  // it out.
  run.TrackID = 1;
  // Present on purpose, so that a count of 0 cannot come from a missing rewind component.
  engine::GameObject::create("Rewind").addComponent<CheckpointRestarter>();
  Spawn({20, 0.7f, 0});
  RunSeconds(2.5f);
  EXPECT_EQ(restarts.n, 0);
}

}  // namespace
