#include "vehicle/physics/VehicleBodyJoint.h"

#include <gtest/gtest.h>

#include <cmath>

#include "vehicle/TestCar.h"
#include "vehicle/VehicleTestFixture.h"

using engine::Vector3;
using Tarvik::VehicleBodyJoint;

TEST(VehicleBodyJoint, HangsWhereTheSpringCarriesItAndStaysStableWhenLight) {
  const Vector3 g{0, -9.81f, 0};
  const float k = 1500, c = 60, dt = 0.02f;
  // At the sag m·g/k and at rest, nothing moves.
  Vector3 sag = g * (3 / k);
  EXPECT_NEAR(VehicleBodyJoint::Solve(sag, {}, g, 3, k, c, dt).magnitude(), 0, 1e-6);
  // The 3 kg body bobs and settles; the 10 g one on the same spring closes in without overshooting or
  // blowing up (the spring is solved implicitly).
  for (float mass : {3.0f, 0.01f}) {
    Vector3 x{0, 0.1f, 0}, v;
    float previous = x.y;
    for (int i = 0; i < 200; ++i) {
      v = VehicleBodyJoint::Solve(x, v, {}, mass, k, c, dt);
      x += v * dt;
      ASSERT_LE(std::fabs(x.y), 0.1f) << mass << " at step " << i;
      if (mass < 1) ASSERT_LE(std::fabs(x.y), previous + 1e-6f) << "at step " << i;
      previous = std::fabs(x.y);
    }
    EXPECT_NEAR(x.y, 0, 1e-3) << mass;
  }
}

class BodyJointTest : public VehicleTest {};

TEST_F(BodyJointTest, TheBodyRidesWithTheCar) {
  Ground();
  RegisterTestCar();
  TrackDataBus::Instance().Data.CarBus.CarPrefab.path = kTestCarPath;
  Run();
  engine_.runFrame();
  auto& car = *Car();
  RunSeconds(2);
  Vector3 rest{0, 0.3f, 0};
  EXPECT_NEAR(car.VehicleBody->localPosition().y, rest.y - 3 * 9.81f / 1500, 0.003f) << "2 cm into its spring";
  Hold("w");
  RunSeconds(4);
  ASSERT_GT(car.localVehicleVelocity.z, 20);
  EXPECT_LT(Vector3::distance(car.VehicleBody->localPosition(), rest), 0.05f) << "not left behind at speed";
}
