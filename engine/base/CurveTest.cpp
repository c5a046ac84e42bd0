#include "engine/base/Curve.h"

#include <gtest/gtest.h>

#include <limits>

using namespace engine;

TEST(CurveTest, HermiteSegmentsMatchKnownValues) {
  // value = h00*v0 + h10*dt*out0 + h01*v1 + h11*dt*in1, s = (t - t0) / dt
  Curve flat({Keyframe(0, 0), Keyframe(1, 1)});
  Curve tangents({Keyframe(0, 0, 0, 1), Keyframe(1, 0, -1, 0)});
  Curve wide({Keyframe(4, 20, 0, 0), Keyframe(2, 10, 0, 4)});  // given out of order
  struct Case { const Curve* c; float t; float want; };
  for (Case k : {Case{&flat, 0.5f, 0.5f}, Case{&flat, 0.25f, 0.15625f}, Case{&tangents, 0.5f, 0.25f},
                 Case{&wide, 3.0f, 16.0f}, Case{&wide, 2.0f, 10.0f}, Case{&wide, 4.0f, 20.0f}}) {
    EXPECT_NEAR(k.c->evaluate(k.t), k.want, 1e-5f) << "t=" << k.t;
  }
}

TEST(CurveTest, ClampsOutsideKeysAndHandlesDegenerateCurves) {
  Curve c = Curve::linear(1, 5, 3, 9);
  EXPECT_FLOAT_EQ(c.evaluate(-10), 5);
  EXPECT_FLOAT_EQ(c.evaluate(100), 9);
  EXPECT_NEAR(c.evaluate(2), 7, 1e-5f);  // linear helper: straight line between the keys
  EXPECT_NEAR(c.evaluate(1.5f), 6, 1e-5f);
  EXPECT_FLOAT_EQ(Curve().evaluate(0.3f), 0);
  EXPECT_FLOAT_EQ(Curve({Keyframe(2, 7)}).evaluate(-1), 7);
  EXPECT_FLOAT_EQ(Curve::constant(0, 1, 3).evaluate(0.4f), 3);
  EXPECT_FLOAT_EQ(c.evaluate(std::numeric_limits<float>::quiet_NaN()), 5);
}

TEST(CurveTest, InfiniteTangentMakesAStep) {
  float inf = std::numeric_limits<float>::infinity();
  Curve c({Keyframe(0, 1, 0, inf), Keyframe(1, 2)});
  EXPECT_FLOAT_EQ(c.evaluate(0.99f), 1);
  EXPECT_FLOAT_EQ(c.evaluate(1.0f), 2);
}

TEST(CurveTest, AddKeyKeepsTimeOrderAndRefusesDuplicates) {
  Curve c;
  EXPECT_EQ(c.addKey(1, 1), 0);
  EXPECT_EQ(c.addKey(0, 0), 0);
  EXPECT_EQ(c.addKey(0.5f, 3), 1);
  EXPECT_EQ(c.addKey(0.5f, 4), -1);
  c.removeKey(7);  // outside: nothing
  ASSERT_EQ(c.length(), 3);
  EXPECT_FLOAT_EQ(c.keys()[1].value, 3);
}

TEST(GradientTest, BlendsColourAndAlphaSeparately) {
  Gradient g({{Color::black(), 0}, {Color::white(), 1}}, {{1, 0}, {0, 1}});
  Color c = g.evaluate(0.25f);
  EXPECT_NEAR(c.r, 0.25f, 1e-6f);
  EXPECT_NEAR(c.b, 0.25f, 1e-6f);
  EXPECT_NEAR(c.a, 0.75f, 1e-6f);
  EXPECT_EQ(g.evaluate(-1), Color(0, 0, 0, 1));
  EXPECT_EQ(g.evaluate(2), Color(1, 1, 1, 0));
  g.setMode(GradientMode::Fixed);
  EXPECT_EQ(g.evaluate(0.25f), Color(1, 1, 1, 0));  // fixed mode takes the next key
  EXPECT_EQ(Gradient().evaluate(0.5f), Color::white());
}
