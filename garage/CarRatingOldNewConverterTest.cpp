// Step packing and the split of an old rating into three stat ratings.
#include "garage/CarRatingOldNewConverter.h"

#include <gtest/gtest.h>

#include "core/config/CarsContainer.h"
#include "core/config/UpgradesContainer.h"
#include "engine/base/Log.h"
#include "garage/ImprovementTracker.h"

namespace {

// Limits for a single letter, with the same range for all three stats. A car whose rating falls
// under another letter finds no entry, which one test below relies on.
UpgradesContainer limits(int min, int max, CarRatingLetter letter = CarRatingLetter::B) {
  UpgradesContainer uc;
  UpgradesContainer::ClassImprovementRestrictions r;
  r.CarClass = letter;
  for (ImproveType t : {ImproveType::Speed, ImproveType::Control, ImproveType::Acceleration})
    r.ImprovementRestrictions.push_back({t, {min, max}});
  uc.ImprovementRestrictions.push_back(r);
  return uc;
}

Car carRated(int rating) {
  Car c;
  c.Name = "Test";
  c.Rating = rating;
  return c;
}

}  // namespace

// Speed takes the low byte, control the next and acceleration the third: 3 + 5 x 256 + 2 x 65536 =
// 132355. None has no byte, so setting it changes nothing and reading it gives 0.
TEST(ImprovementTracker, PacksOneBytePerStat) {
  int packed = ImprovementTracker::SetStep(0, ImproveType::Speed, 3);
  packed = ImprovementTracker::SetStep(packed, ImproveType::Control, 5);
  packed = ImprovementTracker::SetStep(packed, ImproveType::Acceleration, 2);
  EXPECT_EQ(packed, 3 | (5 << 8) | (2 << 16));
  EXPECT_EQ(ImprovementTracker::GetStep(packed, ImproveType::Speed), 3);
  EXPECT_EQ(ImprovementTracker::GetStep(packed, ImproveType::Control), 5);
  EXPECT_EQ(ImprovementTracker::GetStep(packed, ImproveType::Acceleration), 2);
  EXPECT_EQ(ImprovementTracker::SetStep(packed, ImproveType::None, 9), packed);
  EXPECT_EQ(ImprovementTracker::GetStep(packed, ImproveType::None), 0);
  // 255 fills the whole control byte; the acceleration bits just above it must stay 2.
  EXPECT_EQ(ImprovementTracker::SetStep(packed, ImproveType::Control, 255), 3 | (255 << 8) | (2 << 16));
  EXPECT_EQ(ImprovementTracker::GetShift(ImproveType::Acceleration), 16);
}

TEST(CarRatingOldNewConverter, StaysNearAThirdAndSumsToTheOldRating) {
  engine::Log::setEcho(false);
  const UpgradesContainer uc = limits(0, 1000);
  // The split is random, so 200 fixed seeds are tried and a failure prints the one to repeat.
  for (std::uint32_t seed = 1; seed <= 200; ++seed) {
    engine::Random random(seed);
    auto r = CarRatingOldNewConverter::GetCarNewImprovements(carRated(300), uc, 300, random);
    EXPECT_EQ(r[0] + r[1] + r[2], 300) << seed;
    for (int v : r) {
      // The mean is 100 and the spread 5, widened by at most 1.2, so 94 and 106 are the outermost
      // values.
      EXPECT_GE(v, 94) << seed;
      EXPECT_LE(v, 106) << seed;
    }
  }
}

TEST(CarRatingOldNewConverter, ClampsToTheClassLimits) {
  std::vector<std::string> warnings;
  // The receiver holds a reference to the local list, so it must be removed before the test
  // returns.
  int id = engine::Log::addReceiver([&](const std::string& m, const std::string&, engine::LogLevel l) {
    if (l == engine::LogLevel::Warning) warnings.push_back(m);
  });
  engine::Log::setEcho(false);
  engine::Random random(3);
  // Limits 40..60: an old 300 cannot be reached; every stat ends at its maximum.
  auto r = CarRatingOldNewConverter::GetCarNewImprovements(carRated(300), limits(40, 60), 300, random);
  // The band around 100 lies wholly above 60, so each stat falls back to 40..60 and the total is
  // cut to 3 x 60 = 180.
  EXPECT_EQ(r, (std::array<int, 3>{60, 60, 60}));
  EXPECT_NE(std::find(warnings.begin(), warnings.end(), "Adjusted total rating to 180 for Test"), warnings.end());

  // A letter without limits gives -1 everywhere and never loops or crashes.
  auto none = CarRatingOldNewConverter::GetCarNewImprovements(carRated(50), limits(40, 60), 300, random);
  // Class limits of -1 make low and high both -1. The total is clamped to -3, which the three
  // values already give, so no points are moved.
  EXPECT_EQ(none, (std::array<int, 3>{-1, -1, -1}));
  engine::Log::removeReceiver(id);
}

TEST(CarRatingOldNewConverter, SpreadingPass) {
  std::array<int, 3> r = {120, 100, 80};
  const std::array<int, 3> lo = {0, 0, 0}, hi = {200, 200, 200};
  std::array<int, 3> once = r;
  // One pass moves one point from the lowest to the highest.
  CarRatingOldNewConverter::OptimizeSpread(once, lo, {121, 100, 200});
  // The second pass stops: the highest is full at 121 and the middle at 100, so neither can take a
  // point from the lowest.
  EXPECT_EQ(once, (std::array<int, 3>{121, 100, 79}));
  CarRatingOldNewConverter::OptimizeSpread(r, lo, hi);
  EXPECT_EQ(r, (std::array<int, 3>{140, 100, 60}));  // at most 20 passes
  std::array<int, 3> flat = {100, 101, 100};
  CarRatingOldNewConverter::OptimizeSpread(flat, lo, hi);
  EXPECT_EQ(flat, (std::array<int, 3>{100, 101, 100}));
}

TEST(CarRatingOldNewConverter, DesignersToolFillsTheBaseStats) {
  engine::Log::setEcho(false);
  engine::Random random(11);
  Car car = carRated(600);
  // The limits must belong to the letter of a 600 rating, or the stats come out as -1.
  CarRatingOldNewConverter::ModifyCarData(car, limits(0, 1000, CarRatingLetter::A), random);
  EXPECT_EQ(car.carMaxSpeedRating + car.carAccelerationRating + car.carControlRating, 600);
  EXPECT_EQ(car.UpgradedControlRating, car.carControlRating);
  for (int v : {car.carMaxSpeedRating, car.carAccelerationRating, car.carControlRating}) {
    EXPECT_GE(v, 176);  // 200 -/+ 20 x 1.2
    EXPECT_LE(v, 224);
  }
}
