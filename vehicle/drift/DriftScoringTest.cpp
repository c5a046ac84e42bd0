/*
 * Checks the drift-scoring maths on plain values, with no engine, car or HUD running. Small tables
 * feed the angle, the planar speed, the points of one tick and the padded score text. The last
 * three tests drive the tick clock, whose carried remainder makes the order and number of calls
 * matter.
 */
#include "vehicle/drift/DriftScoring.h"

#include <gtest/gtest.h>

#include <limits>

#include "core/config/CarConfig.h"

using engine::Vector3;

TEST(DriftScoringTest, SlidingAngleFollowsTheDirectionOfTravel) {
  // Only the sign of forwardSpeed counts: velocity (3, 0, -3) with -3 turns the heading to (0, 0,
  // -1), so the angle is 45 and not 135.
  struct Case {
    const char* what;
    Vector3 velocity;
    float forwardSpeed;
    float angle;
  } cases[] = {
      {"straight ahead", {0, 0, 10}, 10, 0},
      {"sideways", {10, 0, 0}, 0, 90},
      {"half sideways", {5, 0, 5}, 5, 45},
      {"rolling straight back", {0, 0, -4}, -4, 0},  // heading flips while the car rolls backwards
      {"backwards and sliding", {3, 0, -3}, -3, 45},
      {"standing", {0, 0, 0}, 0, 0},
  };
  for (const auto& c : cases)
    EXPECT_NEAR(DriftScoring::SlidingAngle({0, 0, 1}, c.velocity, c.forwardSpeed), c.angle, 1e-3f) << c.what;
}

TEST(DriftScoringTest, PlanarSpeedLeavesOutTheVerticalPart) {
  // Counting the 12 would give 13 instead of 5.
  EXPECT_FLOAT_EQ(DriftScoring::PlanarSpeed({3, 12, 4}), 5);
}

TEST(DriftScoringTest, TickPointsRoundHalvesToEvenAndDropTheSign) {
  DriftSettings ds;
  // Keys at the speeds asked for, so the curve gives them exactly: value = speed.
  ds.ScorePerSpeed = engine::Curve({{0, 0}, {0.8f, 0.8f}, {1, 1}, {3, 3}, {5, 5}, {7, 7}, {20, 20}});
  ds.ScorePerAngle = engine::Curve::constant(0, 180, 0.5f);
  // Half of each speed is rounded: 2.5 gives 2, 3.5 gives 4, 1.5 gives 2 and 0.5 gives 0.
  struct Case {
    float speed;
    float points;
  } cases[] = {{5, 2}, {7, 4}, {3, 2}, {1, 0}, {0.8f, 0}, {20, 10}};
  for (const auto& c : cases) EXPECT_EQ(DriftScoring::TickPoints(ds, c.speed, 30), c.points) << c.speed;
  ds.ScorePerAngle = engine::Curve::constant(0, 180, -0.5f);
  EXPECT_EQ(DriftScoring::TickPoints(ds, 7, 30), 4);  // |round(-3.5)|
}

TEST(DriftScoringTest, ScoreWithZerosPadsToNineDigits) {
  // Zero is a case of its own: its last digit is dimmed too.
  EXPECT_EQ(DriftScoring::ScoreWithZeros(0), "<color=#ffffff30>000000000</color>");
  EXPECT_EQ(DriftScoring::ScoreWithZeros(1234), "<color=#ffffff30>00000</color>1234");
  EXPECT_EQ(DriftScoring::ScoreWithZeros(5), "<color=#ffffff30>00000000</color>5");
}

TEST(DriftScoringTest, TickClockGivesSixtyTicksPerSecondAtAnyFrameRate) {
  for (int fps : {30, 60, 120, 50, 144}) {
    DriftScoring::TickClock clock;
    long ticks = 0;
    const float frame = 1.0f / static_cast<float>(fps);
    for (int i = 0; i < fps * 100; ++i) ticks += clock.Advance(frame);
    // A fraction of a tick may still be waiting in the clock at the end, hence the tolerance of
    // one.
    EXPECT_NEAR(ticks, 6000, 1) << fps << " frames per second";
  }
}

TEST(DriftScoringTest, TickClockAtSixtyFramesGivesOneTickEveryFrame) {
  DriftScoring::TickClock clock;
  for (int i = 0; i < 200000; ++i) ASSERT_EQ(clock.Advance(1.0f / 60.0f), 1) << "frame " << i;
}

TEST(DriftScoringTest, TickClockIgnoresEmptyAndBrokenSteps) {
  DriftScoring::TickClock clock;
  EXPECT_EQ(clock.Advance(0), 0);
  EXPECT_EQ(clock.Advance(-1), 0);
  EXPECT_EQ(clock.Advance(std::numeric_limits<float>::quiet_NaN()), 0);
  // Exactly two ticks also shows that the rejected steps, NaN included, left nothing in the
  // remainder.
  EXPECT_EQ(clock.Advance(1.0f / 30.0f), 2);
}
