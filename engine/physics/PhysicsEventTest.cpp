#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsTestSupport.h"

using namespace engine;
using engine::testing::PhysicsFixture;

namespace {

// Records every contact and trigger callback it gets.
struct Listener : Component {
  int enters = 0, stays = 0, exits = 0;
  int triggerEnters = 0, triggerStays = 0, triggerExits = 0;
  std::vector<Collision> collisions;  // enter events
  std::vector<Collider*> triggerOthers;
  int fixedSteps = 0, fixedStepsAtEnter = -1;
  void fixedUpdate() override { ++fixedSteps; }
  void onCollisionEnter(const Collision& c) override {
    ++enters;
    fixedStepsAtEnter = fixedSteps;
    collisions.push_back(c);
  }
  void onCollisionStay(const Collision&) override { ++stays; }
  void onCollisionExit(const Collision&) override { ++exits; }
  void onTriggerEnter(Collider& other) override {
    ++triggerEnters;
    triggerOthers.push_back(&other);
  }
  void onTriggerStay(Collider&) override { ++triggerStays; }
  void onTriggerExit(Collider&) override { ++triggerExits; }
};

class PhysicsEventTest : public PhysicsFixture {};

TEST_F(PhysicsEventTest, AContactCarriesItsImpulseNormalAndPreStepVelocity) {
  GameObject& floor = ground();
  Listener& onFloor = floor.addComponent<Listener>();
  // A 2 kg ball resting exactly on the floor, thrown into it at 3 m/s, no gravity, no bounce.
  GameObject& ball = GameObject::create("ball");
  ball.transform().setPosition({0, 0.5f, 0});
  Rigidbody& rb = body(ball, 2, false);
  GameObject& shell = sphere({0, 0.5f, 0}, 0.5f, "shell");
  shell.transform().setParent(&ball.transform());
  world().syncTransforms();
  Listener& onBall = ball.addComponent<Listener>();
  Listener& onShell = shell.addComponent<Listener>();
  rb.setVelocity({0, -3, 0});
  step(1);

  for (Listener* l : {&onBall, &onShell}) {  // the body's object and the collider's object both hear it
    ASSERT_EQ(l->enters, 1);
    const Collision& c = l->collisions[0];
    EXPECT_EQ(c.collider.get(), floor.getComponent<BoxCollider>());
    EXPECT_EQ(c.rigidbody.get(), nullptr);
    EXPECT_EQ(c.gameObject.get(), &floor);
    ASSERT_GE(c.contactCount(), 1);
    EXPECT_NEAR(c.getContact(0).normal.y, 1.0f, 1e-4f);  // toward the receiver
    EXPECT_NEAR(c.getContact(0).point.y, 0.0f, 1e-3f);
    EXPECT_EQ(c.getContact(0).thisCollider.get(), shell.getComponent<SphereCollider>());
    // J = m v = 2 kg × 3 m/s, pushing the ball up.
    EXPECT_NEAR(c.impulse.y, 6.0f, 0.05f);
    EXPECT_NEAR(c.impulse.x, 0.0f, 1e-4f);
    EXPECT_NEAR(c.relativeVelocity.y, 3.0f, 1e-4f);  // the floor's velocity minus the ball's
  }
  EXPECT_EQ(onBall.fixedStepsAtEnter, 1);  // after the step's own fixed-step callbacks
  EXPECT_EQ(onBall.fixedSteps, 1);
  ASSERT_EQ(onFloor.enters, 1);
  const Collision& f = onFloor.collisions[0];
  EXPECT_EQ(f.rigidbody.get(), &rb);
  EXPECT_EQ(f.transform(), &ball.transform());
  EXPECT_NEAR(f.getContact(0).normal.y, -1.0f, 1e-4f);
  EXPECT_NEAR(f.impulse.y, -6.0f, 0.05f);
  EXPECT_NEAR(f.relativeVelocity.y, -3.0f, 1e-4f);
  EXPECT_EQ(f.getContact(99).thisCollider.get(), nullptr);  // outside the range: all zero
  EXPECT_NEAR(rb.velocity().y, 0.0f, 0.05f);
}

TEST_F(PhysicsEventTest, ContactsBeginStayAndEnd) {
  ground();
  GameObject& crate = box({0, 0.6f, 0}, {1, 1, 1}, "crate");
  Rigidbody& rb = body(crate);
  Listener& l = crate.addComponent<Listener>();
  step(30);
  EXPECT_EQ(l.enters, 1);
  EXPECT_GT(l.stays, 20);
  EXPECT_EQ(l.exits, 0);
  rb.setPosition({0, 5, 0});
  step(2);
  EXPECT_EQ(l.exits, 1);
  EXPECT_EQ(l.enters, 1);
}

TEST_F(PhysicsEventTest, KinematicBodiesEnterAndLeaveTriggers) {
  // A checkpoint trigger; a kinematic car with a solid box and a trigger of its own passes through it.
  GameObject& checkpoint = box({0, 0, 5}, {4, 4, 0.5f}, "checkpoint");
  checkpoint.getComponent<BoxCollider>()->setTrigger(true);
  Listener& atCheckpoint = checkpoint.addComponent<Listener>();
  GameObject& car = box({0, 0, 0}, {1, 1, 2}, "car");
  Rigidbody& rb = car.addComponent<Rigidbody>();
  rb.setKinematic(true);
  GameObject& detector = box({0, 0, 0}, {0.5f, 0.5f, 0.5f}, "detector");
  detector.getComponent<BoxCollider>()->setTrigger(true);
  detector.transform().setParent(&car.transform());
  world().syncTransforms();
  Listener& atCar = car.addComponent<Listener>();
  Listener& atDetector = detector.addComponent<Listener>();
  for (int i = 0; i < 60; ++i) {
    car.transform().setPosition({0, 0, i * 0.2f});
    step(1);
  }
  // The car's solid box and its trigger each entered and left once; the checkpoint saw both.
  EXPECT_EQ(atCheckpoint.triggerEnters, 2);
  EXPECT_EQ(atCheckpoint.triggerExits, 2);
  EXPECT_EQ(atDetector.triggerEnters, 1);  // trigger against trigger
  EXPECT_EQ(atDetector.triggerExits, 1);
  ASSERT_EQ(atDetector.triggerOthers.size(), 1u);
  EXPECT_EQ(atDetector.triggerOthers[0], checkpoint.getComponent<BoxCollider>());
  EXPECT_EQ(atCar.triggerEnters, 2);  // the body's object hears its trigger's events too
  EXPECT_EQ(atCar.triggerExits, 2);
  EXPECT_GT(atCheckpoint.triggerStays, 0);
  EXPECT_EQ(atCheckpoint.enters + atCar.enters, 0);  // triggers give no contacts
}

TEST_F(PhysicsEventTest, StaticTriggersIgnoreStaticColliders) {
  GameObject& zone = box({0, 0, 0}, {4, 4, 4}, "zone");
  zone.getComponent<BoxCollider>()->setTrigger(true);
  Listener& l = zone.addComponent<Listener>();
  box({0, 0, 0}, {1, 1, 1}, "post");
  step(3);
  EXPECT_EQ(l.triggerEnters, 0);
}

TEST_F(PhysicsEventTest, TheLayerMatrixLetsLayersPassThrough) {
  Layers::define(8, "Road");
  Layers::define(9, "Ghost");
  GameObject& floor = ground();
  floor.setLayer(8);
  GameObject& ghost = box({0, 0.6f, 0}, {1, 1, 1}, "ghost");
  ghost.setLayer(9);
  Rigidbody& rb = body(ghost);
  Listener& l = ghost.addComponent<Listener>();
  step(10);
  EXPECT_EQ(l.enters, 1);
  world().ignoreLayerCollision(8, 9);
  EXPECT_TRUE(world().getIgnoreLayerCollision(9, 8));
  step(30);
  EXPECT_LT(rb.transform().position().y, -0.5f);  // fell through the floor
  world().ignoreLayerCollision(8, 9, false);
  EXPECT_FALSE(world().getIgnoreLayerCollision(8, 9));
  EXPECT_FALSE(world().getIgnoreLayerCollision(8, 40));
}

TEST_F(PhysicsEventTest, FrictionCombineModes) {
  using C = PhysicMaterialCombine;
  struct Case {
    C crateMode, floorMode;
    float expectMu;
  };
  // Sliding: dynamic friction 0.2 on the crate, 0.6 on the floor (static 0.9 on both is never used).
  const Case cases[] = {
      {C::Average, C::Average, 0.4f},
      {C::Minimum, C::Average, 0.2f},
      {C::Multiply, C::Minimum, 0.12f},
      {C::Maximum, C::Multiply, 0.6f},
      {C::Average, C::Maximum, 0.6f},
  };
  for (const Case& c : cases) {
    auto floorMat = PhysicMaterial::create("floor");
    floorMat->staticFriction = 0.9f;
    floorMat->dynamicFriction = 0.6f;
    floorMat->frictionCombine = c.floorMode;
    auto crateMat = PhysicMaterial::create("crate");
    crateMat->staticFriction = 0.9f;
    crateMat->dynamicFriction = 0.2f;
    crateMat->frictionCombine = c.crateMode;
    GameObject& floor = ground();
    floor.getComponent<BoxCollider>()->setSharedMaterial(floorMat);
    GameObject& crate = box({0, 0.1f, 0}, {2, 0.2f, 2}, "crate");
    crate.getComponent<BoxCollider>()->setSharedMaterial(crateMat);
    Rigidbody& rb = body(crate);
    step(3);
    rb.setVelocity({6, 0, 0});
    step(5);
    float v0 = rb.velocity().x;
    step(20);
    float mu = (v0 - rb.velocity().x) / (20 * 0.02f * 9.81f);
    EXPECT_NEAR(mu, c.expectMu, 0.02f) << static_cast<int>(c.crateMode) << " on " << static_cast<int>(c.floorMode);
    GameObject::destroyImmediate(&crate);
    GameObject::destroyImmediate(&floor);
  }
  EXPECT_FLOAT_EQ(PhysicMaterial::combine(0.3f, 0.5f, C::Minimum, C::Average), 0.3f);
}

TEST_F(PhysicsEventTest, BouncinessCombinesToo) {
  auto rubber = PhysicMaterial::create("rubber");
  rubber->bounciness = 1;
  rubber->bounceCombine = PhysicMaterialCombine::Maximum;
  ground();
  GameObject& ball = sphere({0, 0.5f, 0}, 0.5f, "ball");
  ball.getComponent<SphereCollider>()->setSharedMaterial(rubber);
  Rigidbody& rb = body(ball, 1, false);
  rb.setVelocity({0, -4, 0});
  step(1);
  EXPECT_NEAR(rb.velocity().y, 4.0f, 0.1f);
}

TEST_F(PhysicsEventTest, ACallbackThatDestroysTheOtherSideIsSafe) {
  struct Destroyer : Component {
    void onCollisionEnter(const Collision& c) override {
      if (GameObject* o = c.gameObject.get()) GameObject::destroyImmediate(o);
    }
  };
  ground().addComponent<Destroyer>();
  GameObject& crate = box({0, 0.5f, 0}, {1, 1, 1}, "crate");
  body(crate);
  Ptr<GameObject> alive(&crate);
  step(3);
  EXPECT_FALSE(alive);
}

}  // namespace

namespace {

TEST_F(PhysicsEventTest, BodiesSlideOverInnerMeshEdgesWithoutBumps) {
  // Flat floors of 1 m cells, two triangles each: a mesh and a height grid.
  const int n = 40;
  std::vector<Vector3> v;
  std::vector<int> t;
  for (int z = 0; z <= n; ++z)
    for (int x = 0; x <= n; ++x) v.push_back({x - n / 2.0f, 0, z - 5.0f});
  for (int z = 0; z < n; ++z)
    for (int x = 0; x < n; ++x) {
      int a = z * (n + 1) + x, b = a + 1, c = a + n + 1, d = c + 1;
      t.insert(t.end(), {a, c, d, a, d, b});
    }
  auto ice = PhysicMaterial::create("ice");
  ice->staticFriction = ice->dynamicFriction = 0;
  for (bool terrain : {false, true}) {
    GameObject& floor = GameObject::create("floor");
    Collider* c = nullptr;
    if (terrain) {
      floor.transform().setPosition({-n / 2.0f, 0, -5});
      auto& tc = floor.addComponent<TerrainCollider>();
      tc.setHeights(n + 1, n + 1, std::vector<float>((n + 1) * (n + 1), 0.0f), {float(n), float(n)});
      c = &tc;
    } else {
      auto& mc = floor.addComponent<MeshCollider>();
      mc.setMesh(v, t);
      c = &mc;
    }
    c->setSharedMaterial(ice);
    GameObject& crate = box({0.3f, 0.25f, 0}, {1, 0.5f, 1.5f}, "crate");
    Rigidbody& rb = body(crate, 100);
    step(5);
    rb.setVelocity({0, 0, 20});
    float maxUp = 0;
    for (int i = 0; i < 60; ++i) {
      step(1);
      maxUp = std::max(maxUp, rb.velocity().y);
    }
    EXPECT_GT(rb.transform().position().z, 20.0f) << terrain;
    EXPECT_LT(maxUp, 0.05f) << terrain;  // without edge facts the seams kick it up by metres per second
    GameObject::destroyImmediate(&crate);
    GameObject::destroyImmediate(&floor);
  }
}

}  // namespace

namespace {

TEST_F(PhysicsEventTest, TheLayerMatrixActsPerColliderInsideABody) {
  Layers::define(8, "Road");
  Layers::define(9, "Skirt");
  GameObject& floor = ground();
  floor.setLayer(8);
  world().ignoreLayerCollision(8, 9);
  // A body on the default layer with a low skirt on "Skirt" and a higher box on the default layer.
  GameObject& car = GameObject::create("car");
  car.transform().setPosition({0, 2, 0});
  GameObject& skirt = box({0, 1.25f, 0}, {2, 0.5f, 2}, "skirt");
  skirt.setLayer(9);
  skirt.transform().setParent(&car.transform());
  GameObject& cabin = box({0, 2.25f, 0}, {1, 0.5f, 1}, "cabin");
  cabin.transform().setParent(&car.transform());
  Rigidbody& rb = body(car, 100);
  ASSERT_EQ(skirt.getComponent<BoxCollider>()->attachedRigidbody(), &rb);
  Listener& heard = car.addComponent<Listener>();
  step(150);
  // The skirt sinks into the road; the body rests on the cabin's bottom face.
  EXPECT_NEAR(cabin.transform().position().y - 0.25f, 0.0f, 0.03f);
  ASSERT_GE(heard.enters, 1);
  for (const Collision& c : heard.collisions)
    EXPECT_EQ(c.getContact(0).thisCollider.get(), cabin.getComponent<BoxCollider>());
}

}  // namespace
