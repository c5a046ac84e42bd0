/*
 * Checks the layer setup against a real physics world: the names and the wheel mask, what rays and
 * the suspension's cast hit, and which bodies collide. The fixture starts an engine and applies
 * the layers to its current world; the tests then place boxes on chosen layers and either query at
 * once or run frames and look at where things came to rest.
 */
#include "vehicle/GameLayers.h"

#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"

namespace {

class GameLayersTest : public ::testing::Test {
 protected:
  // The members declared below are built before this body runs, so the engine already exists when
  // Apply() asks for the current world.
  GameLayersTest() {
    engine::Log::setEcho(false);
    GameLayers::Apply(engine::PhysicsWorld::current());
  }
  // Layer names are shared by the whole process, so they are put back for the tests that follow.
  ~GameLayersTest() override { engine::Layers::resetToDefaults(); }

  // at is the box's centre and size its full edge lengths: a height of 1 at y -0.5 puts the top at
  // 0.
  engine::GameObject& Box(const char* name, int layer, engine::Vector3 at, engine::Vector3 size, bool trigger = false) {
    auto& go = engine::GameObject::create(name);
    go.setLayer(layer);
    go.transform().setPosition(at);
    auto& box = go.addComponent<engine::BoxCollider>();
    box.setSize(size);
    box.setTrigger(trigger);
    return go;
  }

  struct TriggerCount : engine::Component {
    int entered = 0;
    void onTriggerEnter(engine::Collider&) override { ++entered; }
  };

  // Must stay above world, whose initialiser asks for the physics world that comes with the
  // engine.
  engine::Engine engine_;
  engine::PhysicsWorld& world = engine::PhysicsWorld::current();
};

TEST_F(GameLayersTest, NamesAndTheWheelsMask) {
  EXPECT_EQ(engine::Layers::nameToLayer("carBody"), 6);
  EXPECT_EQ(engine::Layers::nameToLayer("SpeedBooster"), GameLayers::SpeedBooster);
  EXPECT_EQ(engine::Layers::nameToLayer("Driftpoints"), GameLayers::Driftpoints);
  EXPECT_EQ(engine::Layers::nameToLayer("Checkpoints"), GameLayers::Checkpoints);
  EXPECT_EQ(engine::Layers::layerToName(21), "RacingLine");
  EXPECT_EQ(engine::Layers::layerToName(28), "Terrain");
  // Going through the whole range also shows that no other bit is set: only 0, 7 and 28 may be in
  // the mask.
  for (int layer = 0; layer < engine::Layers::kCount; ++layer) {
    bool road = layer == GameLayers::Default || layer == GameLayers::Terrain || layer == GameLayers::SpeedBooster;
    EXPECT_EQ((GameLayers::kWheelsMask & engine::Layers::bit(layer)) != 0, road) << layer;
  }
}

TEST_F(GameLayersTest, DefaultRaysSeeSolidGroundOnly) {
  Box("Ground", GameLayers::Default, {0, -0.5f, 0}, {10, 1, 10});
  Box("Ghost", GameLayers::IgnoreRaycast, {0, 1, 0}, {2, 0.5f, 2});
  Box("Checkpoint", GameLayers::Checkpoints, {0, 2, 0}, {4, 0.5f, 4}, true);
  Box("Pad", GameLayers::SpeedBooster, {0, 3, 0}, {4, 0.2f, 4}, true);
  // No frame has run since the boxes were placed, so their positions are handed to the physics
  // world before the queries.
  world.syncTransforms();
  engine::RaycastHit hit;
  // The ray passes the pad at 3 and the checkpoint at 2 because they are triggers. The ghost at 1
  // is solid, so there it is the layer that keeps the ray off.
  ASSERT_TRUE(world.raycast({0, 5, 0}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.gameObject->name(), "Ground");
  // The suspension's cast asks for triggers: it stops on the pad, never on the checkpoint or the ghost.
  ASSERT_TRUE(world.sphereCast({0, 5, 0}, 0.3f, {0, -1, 0}, hit, 10, GameLayers::kWheelsMask,
                               engine::QueryTriggerInteraction::Collide));
  EXPECT_EQ(hit.gameObject->name(), "Pad");
}

TEST_F(GameLayersTest, GhostsMeetNothingOfThePlayersAndTheCarNotItsOwnParts) {
  Box("Road", GameLayers::Default, {0, -0.5f, 0}, {20, 1, 20});
  // A ghost lying on the road and a checkpoint trigger over it; the player's car and a ghost dropped on
  // them.
  Box("GhostOnRoad", GameLayers::IgnoreRaycast, {-3, 0.5f, 0}, {2, 1, 2});
  // Spans y 0 to 2 above the road, so the ghost dropped from 3 has to pass into it.
  auto& checkpoint = Box("Checkpoint", GameLayers::Checkpoints, {3, 1, 0}, {2, 2, 2}, true);
  auto& count = checkpoint.addComponent<TriggerCount>();
  auto drop = [&](const char* name, int layer, engine::Vector3 at) -> engine::GameObject& {
    auto& go = Box(name, layer, at, {1, 1, 1});
    go.addComponent<engine::Rigidbody>().setMass(1000);
    return go;
  };
  auto& car = drop("Car", GameLayers::CarBody, {-3, 3, 0});   // onto the ghost
  auto& ghost = drop("Ghost", GameLayers::IgnoreRaycast, {3, 3, 0});  // through the checkpoint
  // A separate body overlapping the car's box from the start; if the CarBody layer collided with
  // itself, the two would push each other apart.
  auto& sign = Box("Sign", GameLayers::CarBody, {-3, 3, 0}, {0.5f, 0.5f, 0.5f});  // inside the car
  sign.addComponent<engine::Rigidbody>().setKinematic(true);
  sign.transform().setParent(&car.transform());
  // Time enough to fall the 2.5 units from y 3 to 0.5 and settle.
  engine_.runFrames(150);
  // A unit cube on the road, whose top is at 0, rests at 0.5. Had the ghost below, with its top at
  // 1, held the car up, it would rest at 1.5.
  EXPECT_NEAR(car.transform().position().y, 0.5f, 0.05f) << "through the ghost, down to the road";
  EXPECT_NEAR(ghost.transform().position().y, 0.5f, 0.05f) << "the road holds a ghost";
  EXPECT_EQ(count.entered, 0) << "a ghost sets off no trigger";
  EXPECT_LT(car.getComponent<engine::Rigidbody>()->velocity().magnitude(), 0.05f) << "its sign does not push it";
}

}  // namespace
