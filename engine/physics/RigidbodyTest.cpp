#include "engine/physics/Rigidbody.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/PhysicsTestSupport.h"

using namespace engine;
using engine::testing::PhysicsFixture;

namespace {

class RigidbodyTest : public PhysicsFixture {};

TEST_F(RigidbodyTest, OneBulletStepPerFixedStepWithoutSubsteps) {
  Rigidbody& rb = body(sphere({0, 100, 0}, 0.5f));
  step(10);
  EXPECT_EQ(world().stepCount(), 10);
  // Semi-implicit Euler with exactly ten 0.02 s steps: v = -g t, y = y0 - g dt² n(n+1)/2.
  EXPECT_NEAR(rb.velocity().y, -9.81f * 0.2f, 1e-4f);
  EXPECT_NEAR(rb.transform().position().y, 100.0f - 9.81f * 0.0004f * 55.0f, 1e-3f);
}

TEST_F(RigidbodyTest, LongFramesCatchUpOnlyToTheCap) {
  world();
  auto& clock = static_cast<FixedStepClock&>(engine_.clock());
  clock.setFrameSeconds(0.05);
  step(4);  // 0.2 s of frames
  EXPECT_EQ(world().stepCount(), 10);
  clock.setFrameSeconds(1.0);  // capped to a third of a second, then to 8 steps
  step(1);
  EXPECT_EQ(world().stepCount(), 18);
}

TEST_F(RigidbodyTest, NothingMovesAtTimeScaleZero) {
  Rigidbody& rb = body(sphere({0, 5, 0}, 0.5f));
  rb.setVelocity({3, 0, 0});
  Time::setTimeScale(0);
  step(20);
  EXPECT_EQ(world().stepCount(), 0);
  EXPECT_EQ(rb.transform().position(), Vector3(0, 5, 0));
  Time::setTimeScale(1);
  step(1);
  EXPECT_NEAR(rb.transform().position().x, 0.06f, 1e-5f);
}

// Queues a velocity change in its fixed step and reads the velocity right after.
struct Pusher : Component {
  Rigidbody* rb = nullptr;
  int calls = 0;
  Vector3 readAfterQueue, readNextStep, readAfterWrite;
  void fixedUpdate() override {
    if (calls == 0) {
      rb->addForce({2, 0, 0}, ForceMode::VelocityChange);
      rb->addForce({0, 0, 3}, ForceMode::Impulse);  // 3 N·s on 1.5 kg
      readAfterQueue = rb->velocity();
    } else if (calls == 1) {
      readNextStep = rb->velocity();
      rb->setVelocity({0, 1, 0});
      readAfterWrite = rb->velocity();
    }
    ++calls;
  }
};

TEST_F(RigidbodyTest, QueuedVelocityChangesShowOnlyAfterTheStep) {
  GameObject& go = sphere({0, 5, 0}, 0.5f);
  Rigidbody& rb = body(go, 1.5f, false);
  Pusher& p = go.addComponent<Pusher>();
  p.rb = &rb;
  step(2);
  EXPECT_EQ(p.readAfterQueue, Vector3(0, 0, 0));
  EXPECT_NEAR(p.readNextStep.x, 2.0f, 1e-5f);
  EXPECT_NEAR(p.readNextStep.z, 2.0f, 1e-5f);
  EXPECT_EQ(p.readAfterWrite, Vector3(0, 1, 0));  // direct writes act at once
}

TEST_F(RigidbodyTest, DragIsAppliedAsOneFactorPerStep) {
  struct Case {
    float drag, angularDrag;
    float expectLinear, expectAngular;
  };
  const Case cases[] = {
      {0, 0, 10, 4},
      {2, 2, 10 * (1 - 2 * 0.02f), 4 * (1 - 2 * 0.02f)},
      {60, 75, 0, 0},  // c·dt above 1 stops the body instead of reversing it
  };
  for (const Case& c : cases) {
    Rigidbody& rb = body(sphere({0, 0, 0}, 0.5f), 1, false);
    rb.setDrag(c.drag);
    rb.setAngularDrag(c.angularDrag);
    rb.setVelocity({10, 0, 0});
    rb.setAngularVelocity({0, 4, 0});
    step(1);
    EXPECT_NEAR(rb.velocity().x, c.expectLinear, 1e-4f) << "drag " << c.drag;
    EXPECT_NEAR(rb.angularVelocity().y, c.expectAngular, 1e-4f) << "angular drag " << c.angularDrag;
    GameObject::destroyImmediate(&rb.gameObject());
  }
}

TEST_F(RigidbodyTest, ForceAtPointTurnsAboutTheCentreOfMass) {
  Rigidbody& rb = body(box({0, 0, 0}, {1, 1, 1}), 1, false);
  EXPECT_NEAR(rb.inertiaTensor().y, 1.0f / 6.0f, 1e-4f);  // m (a² + b²) / 12
  rb.addForceAtPosition({0, 0, 1}, {1, 0, 0});
  step(1);
  // Torque (1,0,0) x (0,0,1) = (0,-1,0) over I = 1/6 for one step.
  EXPECT_NEAR(rb.angularVelocity().y, -6.0f * 0.02f, 1e-4f);
  EXPECT_NEAR(rb.velocity().z, 0.02f, 1e-5f);
  Vector3 pv = rb.getPointVelocity(rb.worldCenterOfMass() + Vector3(1, 0, 0));
  EXPECT_NEAR(pv.z, 0.02f + 0.12f, 1e-4f);  // v + w x r
}

TEST_F(RigidbodyTest, MassScalesTheInertiaAndKinematicBodiesIgnoreForces) {
  Rigidbody& rb = body(box({0, 0, 0}, {1, 1, 1}), 1, true);
  rb.setMass(4);
  EXPECT_NEAR(rb.inertiaTensor().x, 4.0f / 6.0f, 1e-4f);
  rb.setKinematic(true);
  rb.addForce({100, 0, 0});
  step(5);
  EXPECT_EQ(rb.transform().position(), Vector3(0, 0, 0));
  rb.setKinematic(false);
  rb.setUseGravity(false);
  step(5);
  EXPECT_EQ(rb.transform().position(), Vector3(0, 0, 0));
  rb.setUseGravity(true);
  step(1);
  EXPECT_LT(rb.transform().position().y, 0.0f);
}

TEST_F(RigidbodyTest, MovingTheCentreOfMassKeepsTheRootAndThePointVelocities) {
  Rigidbody& rb = body(box({1, 2, 3}, {2, 1, 4}), 1200, false);
  rb.transform().setRotation(Quaternion::euler(0, 30, 10));
  step(1);
  rb.setVelocity({0, 0, 5});
  rb.setAngularVelocity({0, 1, 0});
  Vector3 rootPos = rb.transform().position();
  Quaternion rootRot = rb.transform().rotation();
  Vector3 inertia = rb.inertiaTensor();
  Vector3 probe = rootPos + Vector3(1, 0, 1);
  Vector3 probeVelocity = rb.getPointVelocity(probe);

  rb.setCenterOfMass({0, -0.4f, 0.3f});  // landing: the centre drops
  EXPECT_EQ(rb.transform().position(), rootPos);
  EXPECT_NEAR(Vector3::distance(rb.position(), rootPos), 0.0f, 1e-4f);
  EXPECT_NEAR(Quaternion::angle(rb.rotation(), rootRot), 0.0f, 0.05f);
  EXPECT_EQ(rb.inertiaTensor(), inertia);
  EXPECT_NEAR(Vector3::distance(rb.getPointVelocity(probe), probeVelocity), 0.0f, 1e-3f);
  EXPECT_NEAR(Vector3::distance(rb.worldCenterOfMass(), rb.transform().transformPoint({0, -0.4f, 0.3f})), 0, 1e-3f);

  rb.setVelocity({});
  rb.setAngularVelocity({});
  step(1);
  EXPECT_NEAR(Vector3::distance(rb.transform().position(), rootPos), 0.0f, 1e-4f);
}

TEST_F(RigidbodyTest, TeleportsAndRotationMoves) {
  ground();
  Rigidbody& rb = body(box({0, 0.5f, 0}, {1, 1, 1}));
  step(200);
  ASSERT_TRUE(rb.isSleeping());
  rb.setPosition({20, 0.5f, 0});
  EXPECT_FALSE(rb.isSleeping());
  RaycastHit hit;
  ASSERT_TRUE(world().raycast({20, 5, 0}, Vector3::down(), hit));  // the bounds moved with it
  EXPECT_NEAR(hit.point.y, 1.0f, 1e-3f);

  rb.setUseGravity(false);
  rb.setPosition({20, 5, 0});
  rb.setVelocity({1, 0, 0});
  rb.moveRotation(Quaternion::euler(0, 90, 0));
  step(1);
  EXPECT_NEAR(Quaternion::angle(rb.rotation(), Quaternion::euler(0, 90, 0)), 0.0f, 0.1f);
  EXPECT_NEAR(rb.velocity().x, 1.0f, 1e-4f);
  EXPECT_NEAR(rb.transform().position().x, 20.02f, 1e-4f);
}

TEST_F(RigidbodyTest, BodiesUnderGameForceNeverSleep) {
  ground();
  Rigidbody& resting = body(box({0, 0.5f, 0}, {1, 1, 1}));
  Rigidbody& pushed = body(box({5, 0.5f, 0}, {1, 1, 1}));
  for (int i = 0; i < 200; ++i) {
    pushed.addForce({0, -1, 0});  // pressed into the floor: it does not move, but is pushed
    step(1);
  }
  EXPECT_TRUE(resting.isSleeping());
  EXPECT_FALSE(pushed.isSleeping());
}

TEST_F(RigidbodyTest, ContinuousCollisionStopsFastBodiesAtThinWalls) {
  box({0, 0, 5}, {10, 10, 0.05f}, "wall");
  for (bool ccd : {false, true}) {
    Rigidbody& rb = body(sphere({0, 0, 0}, 0.1f), 1, false);
    rb.setContinuousCollision(ccd);
    rb.setVelocity({0, 0, 300});  // 6 m per step
    step(2);
    if (ccd)
      EXPECT_LT(rb.transform().position().z, 5.0f);
    else
      EXPECT_GT(rb.transform().position().z, 5.0f);  // without it the wall is jumped over
    GameObject::destroyImmediate(&rb.gameObject());
  }
}

TEST_F(RigidbodyTest, KinematicChildrenFollowTheirMovingParent) {
  Rigidbody& car = body(box({0, 10, 0}, {2, 1, 4}, "car"), 1200, false);
  GameObject& sign = box({0, 11, 0}, {0.5f, 0.5f, 0.1f}, "sign");
  sign.transform().setParent(&car.transform());
  Rigidbody& signBody = sign.addComponent<Rigidbody>();
  signBody.setKinematic(true);
  car.setVelocity({10, 0, 0});
  step(10);
  float x = car.transform().position().x;
  EXPECT_NEAR(x, 2.0f, 1e-3f);
  step(1);  // the sign takes the parent's pose of the step before
  RaycastHit hit;
  ASSERT_TRUE(world().raycast({x, 20, 0}, Vector3::down(), hit));
  EXPECT_EQ(hit.collider.get(), sign.getComponent<BoxCollider>());
  EXPECT_NEAR(signBody.velocity().x, 10.0f, 0.1f);  // Bullet takes its velocity from the move
}

TEST_F(RigidbodyTest, MovedStaticCollidersAreFoundWhereTheyAre) {
  GameObject& post = box({0, 0, 0}, {1, 1, 1}, "post");
  post.transform().setPosition({30, 0, 0});
  step(1);
  EXPECT_TRUE(world().raycast({30, 5, 0}, Vector3::down(), 10));
  EXPECT_FALSE(world().raycast({0, 5, 0}, Vector3::down(), 10));
}

}  // namespace

namespace {

TEST_F(RigidbodyTest, CollidersFollowTheirBodyInAndOutOfTheWorld) {
  GameObject& go = box({0, 0, 0}, {1, 1, 1}, "crate");
  BoxCollider& col = *go.getComponent<BoxCollider>();
  EXPECT_EQ(col.attachedRigidbody(), nullptr);  // static until a body comes
  Rigidbody& rb = body(go, 1, false);
  EXPECT_EQ(col.attachedRigidbody(), &rb);
  RaycastHit hit;
  ASSERT_TRUE(world().raycast({0, 5, 0}, Vector3::down(), hit));
  EXPECT_EQ(hit.rigidbody.get(), &rb);

  col.setEnabled(false);
  EXPECT_FALSE(world().raycast({0, 5, 0}, Vector3::down(), hit));
  col.setEnabled(true);
  EXPECT_TRUE(world().raycast({0, 5, 0}, Vector3::down(), hit));

  rb.setVelocity({1, 0, 0});
  step(50);
  EXPECT_NEAR(go.transform().position().x, 1.0f, 1e-3f);
  GameObject::destroyImmediate(&rb);  // the collider stays, now static where the body left it
  EXPECT_EQ(col.attachedRigidbody(), nullptr);
  ASSERT_TRUE(world().raycast({1, 5, 0}, Vector3::down(), hit));
  EXPECT_EQ(hit.rigidbody.get(), nullptr);
  go.setActive(false);
  EXPECT_FALSE(world().raycast({1, 5, 0}, Vector3::down(), hit));
}

}  // namespace

namespace {

TEST_F(RigidbodyTest, ChildCollidersFollowLocalMovesInsideTheirBody) {
  Rigidbody& car = body(box({0, 5, 0}, {2, 0.5f, 4}, "car"), 1200, false);
  GameObject& flap = box({0, 5, 3}, {1, 0.2f, 1}, "flap");
  flap.transform().setParent(&car.transform());
  GameObject& sensor = box({0, 5, -3}, {1, 1, 1}, "sensor");
  sensor.getComponent<BoxCollider>()->setTrigger(true);
  sensor.transform().setParent(&car.transform());
  world().syncTransforms();
  ASSERT_EQ(flap.getComponent<BoxCollider>()->attachedRigidbody(), &car);
  flap.transform().setLocalPosition({4, 0, 0});  // swung out to the side by game code
  sensor.transform().setLocalPosition({-4, 0, 0});
  step(1);
  RaycastHit hit;
  ASSERT_TRUE(world().raycast({4, 10, 0}, Vector3::down(), hit));
  EXPECT_EQ(hit.collider.get(), flap.getComponent<BoxCollider>());
  EXPECT_NEAR(hit.point.y, 5.1f, 1e-3f);
  EXPECT_FALSE(world().raycast({0, 10, 3}, Vector3::down(), hit, 4.0f));
  ASSERT_TRUE(world().raycast({-4, 10, 0}, Vector3::down(), hit));
  EXPECT_EQ(hit.collider.get(), sensor.getComponent<BoxCollider>());
  EXPECT_EQ(car.transform().position(), Vector3(0, 5, 0));  // the root does not move for it
}

}  // namespace

namespace {

TEST_F(RigidbodyTest, TorqueModes) {
  struct Case {
    ForceMode mode;
    float torque;
    float expectSpin;  // rad/s about y after one step, I = 1/6 kg·m²
  };
  const Case cases[] = {
      {ForceMode::Force, 1, 6 * 0.02f},
      {ForceMode::Acceleration, 1, 0.02f},
      {ForceMode::Impulse, 1, 6},
      {ForceMode::VelocityChange, 1, 1},
  };
  for (const Case& c : cases) {
    Rigidbody& rb = body(box({0, 0, 0}, {1, 1, 1}), 1, false);
    rb.addTorque({0, c.torque, 0}, c.mode);
    step(1);
    EXPECT_NEAR(rb.angularVelocity().y, c.expectSpin, 1e-3f) << static_cast<int>(c.mode);
    GameObject::destroyImmediate(&rb.gameObject());
  }
}

TEST_F(RigidbodyTest, AChildColliderOfABodyBecomesATriggerAtRunTime) {
  Rigidbody& car = body(box({0, 0, 0}, {2, 0.5f, 4}, "car"), 1200, false);
  GameObject& detector = box({0, 2, 0}, {1, 1, 1}, "detector");
  detector.transform().setParent(&car.transform());
  world().syncTransforms();
  BoxCollider& c = *detector.getComponent<BoxCollider>();
  c.setTrigger(true);
  RaycastHit hit;
  ASSERT_TRUE(world().raycast({0, 10, 0}, Vector3::down(), hit, 20, Layers::kEverything, QueryTriggerInteraction::Collide));
  EXPECT_EQ(hit.collider.get(), &c);
  EXPECT_EQ(hit.rigidbody.get(), &car);
  ASSERT_TRUE(world().raycast({0, 10, 0}, Vector3::down(), hit, 20, Layers::kEverything, QueryTriggerInteraction::Ignore));
  EXPECT_EQ(hit.collider.get(), car.getComponent<BoxCollider>());
  car.setVelocity({5, 0, 0});
  step(10);  // the trigger rides along
  ASSERT_TRUE(world().raycast({1, 10, 0}, Vector3::down(), hit, 20, Layers::kEverything, QueryTriggerInteraction::Collide));
  EXPECT_EQ(hit.collider.get(), &c);
  c.setTrigger(false);
  ASSERT_TRUE(world().raycast({1, 10, 0}, Vector3::down(), hit, 20, Layers::kEverything, QueryTriggerInteraction::Ignore));
  EXPECT_EQ(hit.collider.get(), &c);
}

}  // namespace
