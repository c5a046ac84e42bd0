#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "engine/base/Random.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsTestSupport.h"

using namespace engine;
using engine::testing::PhysicsFixture;

namespace {

class PhysicsQueryTest : public PhysicsFixture {
 protected:
  // A 2 x 2 quad at height y whose triangles face up.
  MeshCollider& upQuad(float y) {
    GameObject& go = GameObject::create("quad");
    go.transform().setPosition({0, y, 0});
    MeshCollider& m = go.addComponent<MeshCollider>();
    m.setMesh({{-1, 0, -1}, {-1, 0, 1}, {1, 0, 1}, {1, 0, -1}}, {0, 1, 2, 0, 2, 3});
    return m;
  }
};

TEST_F(PhysicsQueryTest, EveryShapeIsHitWhereItsSurfaceIs) {
  struct Case {
    const char* name;
    std::function<void(GameObject&)> make;
    Vector3 rayFrom;
    float expectDistance;
  };
  const Case cases[] = {
      {"box", [](GameObject& g) { g.addComponent<BoxCollider>().setSize({2, 2, 2}); }, {0, 10, 0}, 9},
      {"box centre", [](GameObject& g) { g.addComponent<BoxCollider>().setCenter({0, 1, 0}); }, {0, 10, 0}, 8.5f},
      {"sphere", [](GameObject& g) { g.addComponent<SphereCollider>().setRadius(1); }, {0, 10, 0}, 9},
      {"capsule", [](GameObject& g) {
         auto& c = g.addComponent<CapsuleCollider>();
         c.setRadius(0.5f);
         c.setHeight(3);
       }, {0, 10, 0}, 8.5f},
      {"capsule along x", [](GameObject& g) {
         auto& c = g.addComponent<CapsuleCollider>();
         c.setRadius(0.5f);
         c.setHeight(3);
         c.setDirection(0);
       }, {0.8f, 10, 0}, 9.5f},
      {"hull", [](GameObject& g) {
         auto& m = g.addComponent<MeshCollider>();
         m.setConvex(true);
         m.setMesh({{-1, -1, -1}, {1, -1, -1}, {-1, 1, -1}, {1, 1, -1}, {-1, -1, 1}, {1, -1, 1}, {-1, 1, 1}, {1, 1, 1}}, {});
       }, {0, 10, 0}, 9 - 0.01f},
      {"mesh", [](GameObject& g) {
         g.addComponent<MeshCollider>().setMesh({{-1, 1, -1}, {-1, 1, 1}, {1, 1, 1}, {1, 1, -1}}, {0, 1, 2, 0, 2, 3});
       }, {0.3f, 10, 0.2f}, 9},
      {"terrain", [](GameObject& g) {
         // A ramp rising along +X from 0 to 2 m over 4 m.
         g.addComponent<TerrainCollider>().setHeights(3, 3, {0, 1, 2, 0, 1, 2, 0, 1, 2}, {4, 4});
       }, {1, 10, 2}, 9.5f},
      {"scaled box", [](GameObject& g) {
         g.transform().setLocalScale({1, 3, 1});
         g.addComponent<BoxCollider>();
       }, {0, 10, 0}, 8.5f},
  };
  for (const Case& c : cases) {
    GameObject& go = GameObject::create(c.name);
    c.make(go);
    RaycastHit hit;
    ASSERT_TRUE(world().raycast(c.rayFrom, Vector3::down(), hit)) << c.name;
    EXPECT_NEAR(hit.distance, c.expectDistance, 2e-3f) << c.name;
    EXPECT_NEAR(hit.point.y, c.rayFrom.y - c.expectDistance, 2e-3f) << c.name;
    EXPECT_GT(hit.normal.y, 0.4f) << c.name;
    EXPECT_EQ(hit.gameObject.get(), &go) << c.name;
    GameObject::destroyImmediate(&go);
  }
}

TEST_F(PhysicsQueryTest, CastsIgnoreCollidersTheyStartInside) {
  GameObject& near = box({0, 0, 0}, {2, 2, 2}, "near");
  GameObject& far = box({0, 0, 5}, {2, 2, 2}, "far");
  RaycastHit hit;
  ASSERT_TRUE(world().raycast({0, 0, 0}, Vector3::forward(), hit));
  EXPECT_EQ(hit.gameObject.get(), &far);
  EXPECT_NEAR(hit.distance, 4, 1e-3f);
  ASSERT_TRUE(world().sphereCast({0, 0, 0.8f}, 0.5f, Vector3::forward(), hit));  // overlaps `near` at the start
  EXPECT_EQ(hit.gameObject.get(), &far);
  EXPECT_NEAR(hit.distance, 4 - 0.8f - 0.5f, 1e-3f);
  EXPECT_EQ(world().raycastAll({0, 0, 0}, Vector3::forward()).size(), 1u);
  ASSERT_TRUE(world().raycast({0, 0, -3}, Vector3::forward(), hit));
  EXPECT_EQ(hit.gameObject.get(), &near);
}

TEST_F(PhysicsQueryTest, TriggersAreHitUnlessTheCastSaysNot) {
  GameObject& gate = box({0, 0, 3}, {2, 2, 0.2f}, "gate");
  gate.getComponent<BoxCollider>()->setTrigger(true);
  GameObject& wall = box({0, 0, 6}, {2, 2, 0.2f}, "wall");
  struct Case {
    bool global;
    QueryTriggerInteraction q;
    GameObject* expect;
  };
  const Case cases[] = {
      {true, QueryTriggerInteraction::UseGlobal, &gate},
      {true, QueryTriggerInteraction::Ignore, &wall},
      {false, QueryTriggerInteraction::UseGlobal, &wall},
      {false, QueryTriggerInteraction::Collide, &gate},
  };
  for (const Case& c : cases) {
    world().queriesHitTriggers = c.global;
    RaycastHit hit;
    ASSERT_TRUE(world().raycast({0, 0, 0}, Vector3::forward(), hit, 20, Layers::kEverything, c.q));
    EXPECT_EQ(hit.gameObject.get(), c.expect);
    ASSERT_TRUE(world().sphereCast({0, 0, 0}, 0.3f, Vector3::forward(), hit, 20, Layers::kEverything, c.q));
    EXPECT_EQ(hit.gameObject.get(), c.expect);
  }
  // Switched at run time.
  world().queriesHitTriggers = true;
  gate.getComponent<BoxCollider>()->setTrigger(false);
  EXPECT_EQ(world().raycastAll({0, 0, 0}, Vector3::forward(), 20, Layers::kEverything,
                               QueryTriggerInteraction::Ignore).size(), 2u);
}

TEST_F(PhysicsQueryTest, MeshBackFacesAreSkipped) {
  upQuad(0);
  RaycastHit hit;
  EXPECT_TRUE(world().raycast({0.2f, 5, 0.1f}, Vector3::down(), hit));
  EXPECT_NEAR(hit.distance, 5, 1e-3f);
  EXPECT_GE(hit.triangleIndex, 0);
  EXPECT_FALSE(world().raycast({0.2f, -5, 0.1f}, Vector3::up(), hit));
  EXPECT_TRUE(world().sphereCast({0.2f, 5, 0.1f}, 0.3f, Vector3::down(), hit));
  EXPECT_NEAR(hit.distance, 4.7f, 1e-3f);
  EXPECT_FALSE(world().sphereCast({0.2f, -5, 0.1f}, 0.3f, Vector3::up(), hit));
}

TEST_F(PhysicsQueryTest, AMissLeavesAnAllZeroHit) {
  auto& mat = *PhysicMaterial::create("asphalt");
  (void)mat;
  GameObject& road = box({0, 0, 0}, {2, 2, 2}, "road");
  road.setTag("Road");
  RaycastHit hit;
  ASSERT_TRUE(world().raycast({0, 5, 0}, Vector3::down(), hit));
  EXPECT_FALSE(world().raycast({50, 5, 0}, Vector3::down(), hit));
  EXPECT_EQ(hit.point, Vector3());
  EXPECT_EQ(hit.normal, Vector3());
  EXPECT_EQ(hit.distance, 0.0f);
  EXPECT_EQ(hit.collider.get(), nullptr);
  EXPECT_EQ(hit.rigidbody.get(), nullptr);
  EXPECT_EQ(hit.gameObject.get(), nullptr);
  EXPECT_EQ(hit.layer, 0);
  EXPECT_EQ(hit.tag, "");
  EXPECT_EQ(hit.sharedMaterial, nullptr);
  EXPECT_EQ(hit.transform(), nullptr);
  // Too short, zero direction, no length.
  EXPECT_FALSE(world().raycast({0, 5, 0}, Vector3::down(), 3.9f));
  EXPECT_FALSE(world().raycast({0, 5, 0}, Vector3::zero(), 10));
  EXPECT_FALSE(world().sphereCast({0, 5, 0}, 0.5f, Vector3::down(), hit, 0));
}

TEST_F(PhysicsQueryTest, LayerMasksChooseWhatIsHit) {
  Layers::define(8, "Road");
  GameObject& road = box({0, 0, 0}, {2, 2, 2}, "road");
  road.setLayer(8);
  GameObject& hidden = box({0, 3, 0}, {2, 2, 2}, "hidden");
  hidden.setLayer(Layers::kIgnoreRaycast);
  RaycastHit hit;
  ASSERT_TRUE(world().raycast({0, 10, 0}, Vector3::down(), hit));  // default mask skips "Ignore Raycast"
  EXPECT_EQ(hit.gameObject.get(), &road);
  EXPECT_EQ(hit.layer, 8);
  EXPECT_FALSE(world().raycast({0, 10, 0}, Vector3::down(), hit, 100, ~Layers::mask({"Road", "Ignore Raycast"})));
  ASSERT_TRUE(world().raycast({0, 10, 0}, Vector3::down(), hit, 100, Layers::kEverything));
  EXPECT_EQ(hit.gameObject.get(), &hidden);
  ASSERT_TRUE(world().sphereCast({0, 10, 0}, 0.5f, Vector3::down(), hit, 100, Layers::mask({"Road"})));
  EXPECT_EQ(hit.gameObject.get(), &road);
}

TEST_F(PhysicsQueryTest, AHitNamesTheColliderItsBodyObjectLayerTagAndMaterial) {
  Layers::define(9, "carBody");
  auto asphalt = PhysicMaterial::create("asphalt");
  GameObject& car = GameObject::create("car");
  car.transform().setPosition({0, 1, 0});
  Rigidbody& rb = body(car, 1200, false);
  car.addComponent<BoxCollider>().setSize({2, 0.5f, 4});
  GameObject& roof = box({0, 2, 0}, {1, 0.5f, 1}, "roof");
  roof.transform().setParent(&car.transform());
  roof.setLayer(9);
  roof.setTag("Roof");
  roof.getComponent<BoxCollider>()->setSharedMaterial(asphalt);
  world().syncTransforms();  // the new parent puts the roof on the car's body
  ASSERT_EQ(roof.getComponent<BoxCollider>()->attachedRigidbody(), &rb);

  RaycastHit hit;
  ASSERT_TRUE(world().raycast({0, 10, 0}, Vector3::down(), hit));
  EXPECT_EQ(hit.collider.get(), roof.getComponent<BoxCollider>());
  EXPECT_EQ(hit.rigidbody.get(), &rb);
  EXPECT_EQ(hit.gameObject.get(), &roof);
  EXPECT_EQ(hit.transform(), &car.transform());
  EXPECT_EQ(hit.layer, 9);
  EXPECT_EQ(hit.tag, "Roof");
  EXPECT_EQ(hit.sharedMaterial, asphalt);  // the same material, not a copy
  EXPECT_NEAR(hit.distance, 7.75f, 1e-3f);

  ASSERT_TRUE(world().raycast({0.8f, 10, 0}, Vector3::down(), hit));  // past the roof: the chassis
  EXPECT_EQ(hit.collider.get(), car.getComponent<BoxCollider>());
  EXPECT_EQ(hit.sharedMaterial, nullptr);
  auto all = world().raycastAll({0, 10, 0}, Vector3::down());
  ASSERT_EQ(all.size(), 2u);
  EXPECT_LT(all[0].distance, all[1].distance);
  EXPECT_EQ(all[1].collider.get(), car.getComponent<BoxCollider>());
}

TEST_F(PhysicsQueryTest, ProjectingOnAZeroNormalKeepsTheVector) {
  EXPECT_EQ(Vector3::projectOnPlane({1, 2, 3}, Vector3::zero()), Vector3(1, 2, 3));
  EXPECT_EQ(Vector3::projectOnPlane({1, 2, 3}, Vector3::up()), Vector3(1, 0, 3));
}

TEST_F(PhysicsQueryTest, BadMeshAndTerrainDataIsRefusedWithALogLine) {
  int errors = 0;
  int id = Log::addReceiver([&](const std::string&, const std::string&, LogLevel l) { errors += l == LogLevel::Error; });
  GameObject& go = GameObject::create("bad");
  go.addComponent<MeshCollider>().setMesh({{-1, 0, -1}, {-1, 0, 1}, {1, 0, 1}}, {0, 1, 2, 0, 7, 2, -1, 0, 1});
  EXPECT_TRUE(world().raycast({-0.5f, 5, 0.2f}, Vector3::down(), 10));  // the good triangle stays
  TerrainCollider& t = GameObject::create("terrain").addComponent<TerrainCollider>();
  EXPECT_FALSE(t.setHeights(3, 3, {0, 1, 2}, {4, 4}));
  EXPECT_FALSE(t.setHeights(1, 1, {0}, {4, 4}));
  EXPECT_FALSE(t.setHeights(2, 2, {0, 1, 2, NAN}, {4, 4}));
  EXPECT_EQ(t.resolutionX(), 0);
  Log::removeReceiver(id);
  EXPECT_EQ(errors, 4);
}

}  // namespace

// Boxes and spheres of their own are cast against without Bullet's general convex casts. Over faces, edges
// and corners of a turned box and of a sphere: the cast stops where the sphere (or point) first touches
// the true shape (checked exactly), and agrees with Bullet within Bullet's own error: its convex casts
// round a box's edges by the 0.04 m margin and end their search within a millimetre of the surface,
// which a cast that meets the surface at a flat angle stretches to centimetres along its path.
TEST_F(PhysicsQueryTest, CastsAgainstBoxesAndSpheresMeetTheTrueShapeAndAgreeWithBullet) {
  GameObject& crate = box({0, 0, 0}, {2, 1, 3}, "crate");
  crate.transform().setRotation(Quaternion::euler({20, 35, 10}));
  const Vector3 half{1, 0.5f, 1.5f};
  GameObject& ball = sphere({20, 0, 0}, 1.5f, "ball");
  world().syncTransforms();
  btCollisionWorld& bullet = *world().bulletWorld();
  // Distance from a point to the solid (0 inside).
  auto gap = [&](bool atBall, Vector3 p) {
    if (atBall) return std::max(0.0f, (p - ball.transform().position()).magnitude() - 1.5f);
    Vector3 l = crate.transform().inverseTransformPoint(p);
    Vector3 c{std::clamp(l.x, -half.x, half.x), std::clamp(l.y, -half.y, half.y), std::clamp(l.z, -half.z, half.z)};
    return (l - c).magnitude();
  };
  Random random(99);
  int compared = 0, disagreed = 0;
  for (int i = 0; i < 600; ++i) {
    bool atBall = i % 3 == 2;
    float radius = i % 2 == 0 ? 0.0f : random.range(0.1f, 0.6f);
    Vector3 target = atBall ? ball.transform().position() : crate.transform().position();
    Vector3 origin = target + random.onUnitSphere() * random.range(4.0f, 6.0f);
    Vector3 dir = (target + random.insideUnitSphere() * 2.5f - origin).normalized();
    const float len = 12;
    SCOPED_TRACE("cast " + std::to_string(i) + " radius " + std::to_string(radius));
    btVector3 from = toBt(origin), to = toBt(origin + dir * len);
    RaycastHit hit;
    bool ours;
    float theirs = -1;
    btVector3 theirNormal;
    if (radius == 0) {
      ours = world().raycast(origin, dir, hit, len);
      btCollisionWorld::ClosestRayResultCallback cb(from, to);
      bullet.rayTest(from, to, cb);
      if (cb.hasHit()) theirs = cb.m_closestHitFraction * len, theirNormal = cb.m_hitNormalWorld;
    } else {
      ours = world().sphereCast(origin, radius, dir, hit, len);
      btSphereShape probe(radius);
      btCollisionWorld::ClosestConvexResultCallback cb(from, to);
      bullet.convexSweepTest(&probe, btTransform(btQuaternion::getIdentity(), from),
                             btTransform(btQuaternion::getIdentity(), to), cb);
      if (cb.hasHit()) theirs = cb.m_closestHitFraction * len, theirNormal = cb.m_hitNormalWorld;
    }
    if (ours) {
      Vector3 centre = origin + dir * hit.distance;
      EXPECT_NEAR(gap(atBall, centre), radius, 1e-4f);           // touching at the hit
      EXPECT_GT(gap(atBall, centre - dir * 1e-3f), radius);       // clear just before it
      EXPECT_NEAR(gap(atBall, hit.point), 0, 1e-4f);              // the point is on the surface
      EXPECT_NEAR(hit.normal.magnitude(), 1, 1e-4f);
      EXPECT_EQ(hit.gameObject.get(), atBall ? &ball : &crate);
    }
    if (ours != (theirs >= 0)) {
      ++disagreed;  // grazing casts, at Bullet's rounded edges
      continue;
    }
    if (!ours) continue;
    ++compared;
    EXPECT_NEAR(hit.distance, theirs, 0.1f);
    EXPECT_GT(Vector3::dot(hit.normal, fromBt(theirNormal).normalized()), 0.9f);
  }
  EXPECT_GT(compared, 250);
  EXPECT_LE(disagreed, 6);
}

// A level's worth of statics makes the world rebuild its broadphase trees; nothing may go missing, before,
// after, or once a static moves.
TEST_F(PhysicsQueryTest, CastsFindEveryStaticAcrossATreeRebuild) {
  std::vector<GameObject*> road;
  for (int i = 0; i < 200; ++i) road.push_back(&box({0, -0.25f, i * 4.0f}, {8, 0.5f, 4}, "road"));
  auto everyPieceIsHit = [&] {
    for (int i = 0; i < 200; ++i) {
      RaycastHit hit;
      if (!world().sphereCast({1, 1, i * 4.0f}, 0.3f, {0, -1, 0}, hit, 2) || hit.gameObject.get() != road[i]) return false;
    }
    return true;
  };
  EXPECT_TRUE(everyPieceIsHit());
  step(5);
  EXPECT_TRUE(everyPieceIsHit());
  road[50]->transform().setPosition({0, -0.25f, -20});
  step(5);
  RaycastHit hit;
  ASSERT_TRUE(world().raycast({1, 1, -20}, {0, -1, 0}, hit, 2));
  EXPECT_EQ(hit.gameObject.get(), road[50]);
  EXPECT_FALSE(world().raycast({1, 1, 200}, {0, -1, 0}, hit, 2));
}
