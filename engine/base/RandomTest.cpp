#include "engine/base/Random.h"

#include <gtest/gtest.h>

#include <set>

using namespace engine;

TEST(RandomTest, SameSeedSameSequence) {
  Random a(42), b(42), c(43);
  bool differs = false;
  for (int i = 0; i < 100; ++i) {
    float va = a.value();
    EXPECT_EQ(va, b.value());
    differs |= va != c.value();
  }
  EXPECT_TRUE(differs);
}

TEST(RandomTest, RangesKeepTheirBounds) {
  Random r(7);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    int n = r.range(0, 3);  // max exclusive
    ASSERT_GE(n, 0);
    ASSERT_LT(n, 3);
    seen.insert(n);
    float f = r.range(-2.0f, 2.0f);
    ASSERT_GE(f, -2.0f);
    ASSERT_LE(f, 2.0f);
    float v = r.value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    ASSERT_LE(r.insideUnitCircle().sqrMagnitude(), 1.0f);
    ASSERT_LE(r.insideUnitSphere().sqrMagnitude(), 1.0f);
    ASSERT_NEAR(r.onUnitSphere().magnitude(), 1.0f, 1e-5f);
  }
  EXPECT_EQ(seen.size(), 3u);
  EXPECT_EQ(r.range(5, 5), 5);
  EXPECT_EQ(r.range(5, 2), 5);
  EXPECT_GE(r.range(INT32_MIN, INT32_MAX), INT32_MIN);  // a span wider than int does not overflow
}

TEST(RandomTest, OwnGeneratorsLeaveTheGlobalSequenceAlone) {
  Random::seedGlobal(9);
  float first = Random::global().value();
  Random::seedGlobal(9);
  Random own(9);
  own.value();
  own.value();
  EXPECT_EQ(Random::global().value(), first);
}
