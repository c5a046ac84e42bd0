/*
 * Checks the air tilt on a full car spawned high up, the spin reducer on a lone rigid body, the
 * body friction by contact height and the hand-over between two registered cars. The car tests go
 * through the fixture's spawning and key input, while the reducer and manager are called directly.
 */
#include "vehicle/physics/VehicleInAirController.h"

#include <gtest/gtest.h>

#include "engine/physics/Collision.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/Rigidbody.h"
#include "vehicle/TestCar.h"
#include "vehicle/VehicleTestFixture.h"
#include "vehicle/physics/VehicleManager.h"

using engine::Vector3;

namespace {

class InAirTest : public VehicleTest {
 protected:
  // Height 50 leaves time to fall without touching ground. The tilt controller is added after the
  // spawn, so a second frame runs to let its start() find the car's components.
  Tarvik::OndrimaVehicleController& SpawnHigh() {
    RegisterTestCar();
    TrackDataBus::Instance().Data.CarBus.CarPrefab.path = kTestCarPath;
    Run({0, 50, 0});
    engine_.runFrame();
    Car()->gameObject().addComponent<VehicleInAirController>();
    engine_.runFrame();
    return *Car();
  }
};

TEST_F(InAirTest, TheKeysTiltTheCarInTheAir) {
  struct Case {
    const char* keys;
    Vector3 axis;   // the car's local axis it turns about
    float sign;     // of the turn about it
  } cases[] = {{"d", {0, 0, 1}, -1}, {"a", {0, 0, 1}, 1}, {"w", {1, 0, 0}, -1}, {"s", {1, 0, 0}, 1}};
  // Each case spawns a new car and destroys it afterwards, so no tilt or spin carries over to the
  // next key.
  for (const Case& c : cases) {
    auto& car = SpawnHigh();
    Body().setKinematic(false);
    engine::Quaternion before = Body().rotation();
    Hold(c.keys);
    RunSeconds(0.2f);
    ReleaseAll();
    ASSERT_FALSE(car.GroundedProperty());
    // This is the turn in the car's starting frame. Its x, y, z are the axis times the sine of
    // half the angle: 20 degrees, from 100 per second over 0.2 s, gives about 0.17, well above the
    // 0.05 bound.
    engine::Quaternion turn = engine::Quaternion::inverse(before) * Body().rotation();
    Vector3 axis{turn.x, turn.y, turn.z};
    EXPECT_GT(Vector3::dot(axis, c.axis) * c.sign, 0.05f) << c.keys;
    engine::GameObject::destroyImmediate(&PlayerSetup::Instance->gameObject());
    engine::GameObject::destroyImmediate(&car.gameObject());
    engine_.runFrame();
  }
}

TEST_F(InAirTest, TheReducerCancelsAShareOfOneLocalAxisSpin) {
  auto& go = engine::GameObject::create("Body");
  auto& rb = go.addComponent<engine::Rigidbody>();
  rb.setUseGravity(false);
  auto& reducer = go.addComponent<AngularVelocityReducer>();
  // The body is unrotated, so its local axes match the world's and each component can be checked
  // alone.
  rb.setAngularVelocity({1, 2, 3});
  reducer.cancelAngularSpeed_local_Y(0.5f);
  EXPECT_NEAR(rb.angularVelocity().y, 1, 1e-5);
  EXPECT_NEAR(rb.angularVelocity().x, 1, 1e-5);
  reducer.cancelAngularSpeed_local_Z(7);  // clamped to all of it
  EXPECT_NEAR(rb.angularVelocity().z, 0, 1e-5);

  // With neither rb set nor a rigid body on the object, the call must log one error and return.
  auto& bare = engine::GameObject::create("Bare").addComponent<AngularVelocityReducer>();
  errors.clear();
  bare.cancelAngularSpeed_local_X(1);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "Rigidbody not assigned or found!");
}

TEST_F(InAirTest, TheBodyFrictionIsLowerUnderTheCar) {
  Ground();
  RegisterTestCar();
  TrackDataBus::Instance().Data.CarBus.CarPrefab.path = kTestCarPath;
  Run();
  RunSeconds(0.5f);
  auto* friction = Car()->getComponent<Tarvik::CustomBodyFriction>();
  ASSERT_NE(friction->BodyMaterial(), nullptr);
  EXPECT_EQ(friction->bodyCollider->sharedMaterial().get(), friction->BodyMaterial());
  struct Case {
    float localHeight;
    float friction;
  } cases[] = {{-0.5f, friction->LowerBodyFriction}, {0.2f, friction->UpperBodyFriction}};
  for (const Case& c : cases) {
    engine::Collision hit;
    // The contact is placed by height in the car's own space, then converted to world space as a
    // real hit would be.
    hit.contacts.push_back({Car()->transform().transformPoint({0, c.localHeight, 0}), {0, 1, 0}, 0, {}, {}});
    friction->onCollisionEnter(hit);
    EXPECT_FLOAT_EQ(friction->BodyMaterial()->dynamicFriction, c.friction) << c.localHeight;
  }
}

TEST_F(InAirTest, TheManagerSwitchesOneActiveCar) {
  auto& a = engine::GameObject::create("A").addComponent<Tarvik::OndrimaVehicleController>();
  auto& b = engine::GameObject::create("B").addComponent<Tarvik::OndrimaVehicleController>();
  VehicleManager manager;
  std::vector<Tarvik::OndrimaVehicleController*> changes;
  manager.OnVehicleChanged.subscribe([&](Tarvik::OndrimaVehicleController* c) { changes.push_back(c); });
  manager.RegisterVehicle(&a);
  manager.RegisterVehicle(&b);
  EXPECT_EQ(manager.ActiveVehicle, &a);
  EXPECT_TRUE(a.CanDrive);
  manager.SwitchActiveVehicle(&b);
  EXPECT_FALSE(a.CanDrive);
  EXPECT_TRUE(b.CanDrive);
  // Registering b raises no event, since a is already active; the two entries come from a's
  // registration and the explicit switch.
  EXPECT_EQ(changes, (std::vector<Tarvik::OndrimaVehicleController*>{&a, &b}));
  manager.UnregisterVehicle(&a);
  EXPECT_EQ(manager.Vehicles().size(), 1u);
}

}  // namespace
