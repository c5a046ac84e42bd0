/*
 * A small car of flat panels and one wheel is hit with made-up contacts to check how dents are
 * accepted, shaped, spread over frames and repaired. The CarDamage under test is mostly the one
 * that the CarCollision component creates, so it advances with the engine's frames. The budget
 * test builds its own and calls Update by hand. Panels start at height 0 and contact normals point
 * up, so a dent shows as a vertex that has risen.
 */
#include "vehicle/effects/CarDamage.h"

#include <gtest/gtest.h>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Mesh.h"
#include "engine/render/Primitives.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/storage/KeyValueStore.h"
#include "vehicle/effects/CarCollision.h"

using engine::Vector3;

namespace {

// A car of flat panels: each a grid of vertices in the xz plane at height 0, plus a wheel.
class CarDamageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // An empty store in memory has no "setDist", so the default of 1 turns damage on whatever is
    // saved on the machine.
    engine::KeyValueStore::setGlobal(std::make_unique<engine::MemoryKeyValueStore>());
    car = &engine::GameObject::create("Car");
    auto& body = car->addComponent<engine::Rigidbody>();
    body.setMass(1000);
    // Kinematic, so gravity does not move the panels away from the contact points given in world
    // space.
    body.setKinematic(true);
    // The panels are made before the wheel, so child(i) is panel i, and before CarCollision,
    // because CarDamage collects the meshes once, when it is built.
    for (int i = 0; i < panels; ++i) {
      auto& panel = engine::GameObject::createChild(*car, "Panel" + std::to_string(i));
      panel.addComponent<engine::MeshFilter>().setSharedMesh(engine::primitives::plane({2, 2}, 20));
    }
    auto& wheel = engine::GameObject::createChild(*car, "Wheel");
    wheel.setTag("Wheel");
    wheel.addComponent<engine::MeshFilter>().setSharedMesh(engine::primitives::plane({2, 2}, 4));
    collision = &car->addComponent<CarCollision>();
    engine.runFrames(50);  // past the first time-out of real time
  }
  // Only the closing speed and the tag decide whether a hit is accepted. The impulse is fixed at
  // 100 and only feeds Damage.
  engine::Collision Hit(float closing, Vector3 at = {}, const char* tag = "Untagged") {
    auto& other = engine::GameObject::create("Other");
    other.setTag(tag);
    engine::Collision c;
    c.gameObject = &other;
    c.relativeVelocity = {0, closing, 0};
    c.impulse = {0, 100, 0};
    c.contacts.push_back({at, {0, 1, 0}, 0, {}, {}});
    return c;
  }
  float Height(int panel, Vector3 near) const {
    auto* filter = car->transform().child(panel)->gameObject().getComponent<engine::MeshFilter>();
    float best = 1e9f, height = 0;
    for (const Vector3& v : filter->sharedMesh()->vertices())
      if (float d = Vector3::distance({v.x, 0, v.z}, near); d < best) {
        best = d;
        height = v.y;
      }
    return height;
  }
  int panels = 2;
  // The member may share its name with the namespace, because lookup of a name before :: ignores
  // variables.
  engine::Engine engine;
  engine::GameObject* car = nullptr;
  CarCollision* collision = nullptr;
};

TEST_F(CarDamageTest, ADentPushesTheGridAroundTheContactAndRepairRestoresIt) {
  CarDamage& damage = *collision->GetCarDamage();
  EXPECT_EQ(damage.DeformableMeshFilters().size(), 2u) << "the wheel is never dented";
  // Holding the shared mesh from before the hit lets the test show that the dent went into a copy.
  auto original = car->transform().child(0)->gameObject().getComponent<engine::MeshFilter>()->sharedMesh();
  damage.HandleCollision(Hit(5));  // 500 above the threshold of 200
  EXPECT_GT(damage.Damage, 0);
  EXPECT_EQ(damage.QueuedEvents(), 1u);
  // The hit only queued the event; the component's update does the denting, and both panels fit
  // into one frame's budget.
  engine.runFrame();
  EXPECT_EQ(damage.DentedMeshes(), 2);

  // s = 500 x 0.5 / 2000 = 0.125, r = 0.0625: the centre rises by about r, a vertex 0.1 m away not at all.
  EXPECT_NEAR(Height(0, {0, 0, 0}), 0.0625f, 0.002f);
  // The random factor would have to be below 0.625 to bring 0.1 inside r = 0.0625. At the centre
  // the distance is 0, which the factor cannot change.
  EXPECT_EQ(Height(0, {0.1f, 0, 0}), 0);
  EXPECT_EQ(original->vertices()[0].y, 0) << "the shared undamaged mesh stays";
  damage.Repair();
  EXPECT_EQ(Height(0, {0, 0, 0}), 0);
  EXPECT_EQ(damage.Damage, 0);
}

TEST_F(CarDamageTest, RequestsThatMakeNoDent) {
  CarDamage& damage = *collision->GetCarDamage();
  struct Case {
    const char* name;
    float closing;
    const char* tag;
  } cases[] = {{"too slow", 1.5f, "Untagged"}, {"a wheel", 5, "Wheel"}};
  // 1.5 becomes 150, below the threshold of 200. The wheel hit is fast enough, but Enqueue refuses
  // its tag.
  for (const Case& c : cases) {
    damage.HandleCollision(Hit(c.closing, {}, c.tag));
    EXPECT_EQ(damage.QueuedEvents(), 0u) << c.name;
  }
  EXPECT_EQ(damage.Damage, 0);
  // Accepted at once, which shows that the refused contacts did not start the time-out.
  damage.HandleCollision(Hit(5));
  float first = damage.Damage;
  EXPECT_GT(first, 0);
  damage.HandleCollision(Hit(5));
  EXPECT_EQ(damage.Damage, first) << "within the time-out of 0.8 s only the first";
  // Enough frames for the time-out to pass, so the next hit adds to Damage again.
  engine.runFrames(41);
  damage.HandleCollision(Hit(5));
  EXPECT_GT(damage.Damage, first);
}

TEST_F(CarDamageTest, TheVertexBudgetSpreadsMeshesOverFrames) {
  CarDamage& damage = *collision->GetCarDamage();
  int perPanel = car->transform().child(0)->gameObject().getComponent<engine::MeshFilter>()->sharedMesh()->vertexCount();
  struct Case {
    int budget;
    // With room for two panels, the first leaves budget and both go in one call. With room for
    // one, or a budget of 1, the first uses it up and the second waits for the next call.
    int framesForTwoPanels;
  } cases[] = {{perPanel * 2, 1}, {perPanel, 2}, {1, 2}};  // a mesh above the budget is still dented whole
  for (const Case& c : cases) {
    CarDamageVariables tuning;
    tuning.deformationVerticesPerFrame = c.budget;
    // The meshes are undamaged again before the new object records them as its originals.
    damage.Repair();
    engine.runFrames(50);
    // The engine never updates this object, as no component owns it, so each Update below is one
    // counted frame.
    CarDamage fresh(tuning, *car, *collision, car->getComponent<engine::Rigidbody>());
    engine.runFrames(50);
    fresh.HandleCollision(Hit(5));
    int frames = 0;
    int before = fresh.DentedMeshes();
    // The limit of 10 ends the loop with a failed expectation, not a hang, if a panel is never
    // dented.
    while (fresh.DentedMeshes() - before < 2 && frames < 10) {
      fresh.Update();
      ++frames;
    }
    EXPECT_EQ(frames, c.framesForTwoPanels) << c.budget;
  }
}

TEST(CarDamageAverages, MeanOfPoints) {
  EXPECT_EQ(CarDamage::AveragePoint({{0, 0, 0}, {2, 4, 6}}), (Vector3{1, 2, 3}));
  EXPECT_EQ(CarDamage::AveragePoint({}), Vector3{});
  // Only the points count towards the average: (1 + 3) / 2 = 2 in x, while y and z stay at 1.
  EXPECT_EQ(CarDamage::AverageCollisionPoint({{{1, 1, 1}, {}, 0, {}, {}}, {{3, 1, 1}, {}, 0, {}, {}}}), (Vector3{2, 1, 1}));
}

}  // namespace
