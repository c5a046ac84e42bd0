#include "engine/base/Math.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(MathTest, RoundsHalvesToEven) {
  struct Case { double in; double out; };
  for (Case c : {Case{0.5, 0}, Case{1.5, 2}, Case{2.5, 2}, Case{-0.5, 0}, Case{-1.5, -2}, Case{2.4999, 2}}) {
    EXPECT_EQ(math::roundHalfEven(c.in), c.out) << c.in;
  }
  EXPECT_DOUBLE_EQ(math::roundHalfEven(0.125, 2), 0.12);
  EXPECT_EQ(math::roundToInt(3.5f), 4);
  EXPECT_EQ(math::roundToInt(1e20f), INT32_MAX);  // saturates instead of overflowing
}

TEST(MathTest, AnglesSignedAndUnsigned) {
  EXPECT_NEAR(Vector3::angle(Vector3::forward(), Vector3::right()), 90.0f, 1e-4f);
  EXPECT_NEAR(Vector3::signedAngle(Vector3::forward(), Vector3::right(), Vector3::up()), 90.0f, 1e-4f);
  EXPECT_NEAR(Vector3::signedAngle(Vector3::right(), Vector3::forward(), Vector3::up()), -90.0f, 1e-4f);
  EXPECT_NEAR(math::deltaAngle(350.0f, 10.0f), 20.0f, 1e-4f);
  EXPECT_EQ(Vector3::angle(Vector3::zero(), Vector3::up()), 0.0f);
}

TEST(MathTest, ProjectionOntoZeroNormalLeavesVectorUnchanged) {
  Vector3 v{1, 2, 3};
  EXPECT_EQ(Vector3::projectOnPlane(v, Vector3::zero()), v);
  EXPECT_EQ(Vector3::project(v, Vector3::zero()), Vector3::zero());
  Vector3 p = Vector3::projectOnPlane(v, Vector3::up());
  EXPECT_FLOAT_EQ(p.y, 0.0f);
}

TEST(MathTest, EulerRoundTripAndAxes) {
  Quaternion q = Quaternion::euler(10, 20, 30);
  Vector3 e = q.eulerAngles();
  EXPECT_NEAR(e.x, 10, 1e-3f);
  EXPECT_NEAR(e.y, 20, 1e-3f);
  EXPECT_NEAR(e.z, 30, 1e-3f);
  // A yaw of 90 degrees turns forward (+Z) to the right (+X).
  Vector3 f = Quaternion::euler(0, 90, 0) * Vector3::forward();
  EXPECT_NEAR(f.x, 1, 1e-5f);
  EXPECT_NEAR(f.z, 0, 1e-5f);
  Quaternion look = Quaternion::lookRotation(Vector3::right());
  EXPECT_NEAR(Quaternion::angle(look, Quaternion::euler(0, 90, 0)), 0.0f, 1e-2f);
}

TEST(MathTest, MatrixInverseAndTrs) {
  Matrix4x4 m = Matrix4x4::trs({1, 2, 3}, Quaternion::euler(0, 45, 0), {2, 2, 2});
  Vector3 p{0.5f, -1, 4};
  Vector3 back = m.inverse().multiplyPoint3x4(m.multiplyPoint3x4(p));
  EXPECT_NEAR(Vector3::distance(back, p), 0.0f, 1e-4f);
}

TEST(MathTest, SmoothDampReachesWithoutOvershoot) {
  float v = 0, x = 0;
  for (int i = 0; i < 200; ++i) {
    x = math::smoothDamp(x, 10.0f, v, 0.3f, 0.02f);
    ASSERT_LE(x, 10.0f);
  }
  EXPECT_NEAR(x, 10.0f, 1e-3f);
}
