/*
 * Splits one total rating into three stat ratings, each near a third of it, that add up to it
 * where the class limits allow. Compute serves both entry points: it sets a band per stat, draws
 * and shuffles three values, moves points at random until the sum fits, and may finish with
 * OptimizeSpread. The entry points differ in the width of the band and in whether they return the
 * result or write it into the car. Chance comes from the passed generator, so adding or reordering
 * a draw changes the result for a given seed.
 */
#include "garage/CarRatingOldNewConverter.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "core/config/CarsContainer.h"
#include "core/config/UpgradesContainer.h"
#include "engine/base/Log.h"
#include "engine/base/Math.h"
#include "engine/base/Text.h"

namespace {

// Both tables share the order of the result arrays; change them together.
constexpr const char* kStatNames[3] = {"MaxSpeed", "Acceleration", "Handling"};
constexpr ImproveType kStats[3] = {ImproveType::Speed, ImproveType::Acceleration, ImproveType::Control};

struct Spread {
  std::array<int, 3> ratings{};
  std::array<int, 3> low{};
  std::array<int, 3> high{};
  std::array<int, 3> classMax{};
};

// Squares the share of the band still free above the rating: in 94..106 a rating of 100 gives
// (6/13)^2, about 0.21, and 106 gives 0. The + 1 keeps the divisor above zero when low equals
// high.
float Weight(int high, int low, int rating) {
  const float w = static_cast<float>(high - rating) / static_cast<float>(high - low + 1);
  return w * w;
}

Spread Compute(const Car& car, const UpgradesContainer& uc, int oldRating, double spreadFactor, engine::Random& random) {
  Spread s;
  const CarRatingLetter letter = GetRatingLetter(car.Rating);
  const double mean = oldRating / 3.0;
  const double spread = mean * spreadFactor;
  std::array<int, 3> classMin{};
  for (int i = 0; i < 3; ++i) {
    classMin[i] = uc.GetClassMinRatingForImprove(kStats[i], letter);
    s.classMax[i] = uc.GetClassMaxRatingForImprove(kStats[i], letter);
    const double r = random.range(0.8f, 1.2f);
    // Rounding goes inward, so the band never exceeds the drawn width. For 300 at a factor of 0.05
    // the mean is 100 and the spread 5: r = 1.2 gives 94..106 and r = 0.8 gives 96..104.
    s.low[i] = std::max(classMin[i], static_cast<int>(std::ceil(mean - spread * r)));
    s.high[i] = std::min(s.classMax[i], static_cast<int>(std::floor(mean + spread * r)));
    // Happens when the band misses the class limits: 94..106 against 40..60 leaves low 94 and high
    // 60, so the whole class range is used instead.
    if (s.high[i] < s.low[i]) {
      s.low[i] = classMin[i];
      s.high[i] = s.classMax[i];
      engine::Log::warning(engine::text::format("Adjusted invalid range for {0} in {1}", kStatNames[i], car.Name));
    }
  }

  long long target = oldRating;
  const long long lowSum = static_cast<long long>(s.low[0]) + s.low[1] + s.low[2];
  const long long highSum = static_cast<long long>(s.high[0]) + s.high[1] + s.high[2];
  if (target < lowSum || target > highSum) {
    // std::clamp needs a lower bound that is not above the upper one, hence the max.
    target = std::clamp(target, lowSum, std::max(lowSum, highSum));
    engine::Log::warning(engine::text::format("Adjusted total rating to {0} for {1}", target, car.Name));
  }

  std::array<int, 3> candidate{};
  for (int i = 0; i < 3; ++i) {
    const int k = random.range(0, 3);
    double v = mean;
    if (k == 0) v = mean - spread * random.range(0.2f, 0.6f);
    else if (k == 2) v = mean + spread * random.range(0.2f, 0.6f);
    const int rounded = static_cast<int>(engine::math::roundHalfEven(v));
    candidate[i] = std::clamp(rounded, s.low[i], std::max(s.low[i], s.high[i]));
  }

  std::array<int, 3> perm = {0, 1, 2};
  for (int idx = 0; idx < 3; ++idx) {
    const int j = random.range(idx, 3);
    std::swap(perm[idx], perm[j]);
    s.ratings[idx] = candidate[perm[idx]];
  }

  std::vector<std::pair<int, float>> weights;
  for (int i = 0; i < 3; ++i) weights.emplace_back(i, Weight(s.high[i], s.low[i], s.ratings[i]));
  long long diff = target - (static_cast<long long>(s.ratings[0]) + s.ratings[1] + s.ratings[2]);
  // Each turn either brings diff closer to zero or drops a stat with no room left, so the loop
  // ends. The step is at most the smaller of the two: with 5 points missing and room for 3 it is 1
  // to 3, so it passes neither the target nor the limit.
  while (diff != 0 && !weights.empty()) {
    float total = 0;
    for (auto& [i, w] : weights) total += w;
    float x = random.range(0.0f, total);
    std::size_t sel = 0;
    for (std::size_t n = 0; n < weights.size(); ++n) {
      x -= weights[n].second;
      if (x <= 0) {
        sel = n;
        break;
      }
    }
    const int pos = weights[sel].first;
    const long long room = diff > 0 ? s.high[pos] - s.ratings[pos] : s.ratings[pos] - s.low[pos];
    if (room <= 0) {
      weights.erase(weights.begin() + static_cast<std::ptrdiff_t>(sel));
      continue;
    }
    const long long most = std::min(diff > 0 ? diff : -diff, room);
    const int step = random.range(1, static_cast<int>(most) + 1);
    s.ratings[pos] += diff > 0 ? step : -step;
    weights[sel].second = Weight(s.high[pos], s.low[pos], s.ratings[pos]);
    diff += diff > 0 ? -step : step;
  }

  if (random.value() > 0.3f) CarRatingOldNewConverter::OptimizeSpread(s.ratings, s.low, s.high);
  return s;
}

}  // namespace

std::array<int, 3> CarRatingOldNewConverter::GetCarNewImprovements(const Car& car, const UpgradesContainer& uc,
                                                                   int oldRating, engine::Random& random) {
  Spread s = Compute(car, uc, oldRating, 0.05, random);
  const double mean = oldRating / 3.0;
  // Used only to mark the log line; for 300 it is 105.
  const int devMax = static_cast<int>(std::floor(mean + mean * 0.05));
  std::string line = "Assigned ratings for " + car.Name + ": ";
  for (int i = 0; i < 3; ++i) {
    std::string mark;
    if (s.ratings[i] == s.classMax[i]) mark = "(classMax)";
    else if (s.ratings[i] == devMax) mark = "(devMax)";
    if (i) line += ", ";
    line += engine::text::format("{0}={1}{2}", kStatNames[i], s.ratings[i], mark);
  }
  engine::Log::info(line);
  return s.ratings;
}

void CarRatingOldNewConverter::ModifyCarData(Car& car, const UpgradesContainer& uc, engine::Random& random) {
  engine::Log::info("Filling ratings for: " + car.Name);
  Spread s = Compute(car, uc, car.Rating, 0.1, random);
  car.carMaxSpeedRating = car.UpgradedMaxSpeedRating = s.ratings[0];
  car.carAccelerationRating = car.UpgradedAccelerationRating = s.ratings[1];
  car.carControlRating = car.UpgradedControlRating = s.ratings[2];
  std::string line = "Assigned ratings for " + car.Name + ": ";
  for (int i = 0; i < 3; ++i) {
    if (i) line += ", ";
    line += engine::text::format("{0}={1}{2}", kStatNames[i], s.ratings[i], s.ratings[i] == s.classMax[i] ? "(classMax)" : "");
  }
  engine::Log::info(line);
}

// Each pass finds the highest and the lowest stat, the earlier one winning a tie, and moves one
// point from the low to the high. If one of them is at its limit, the middle stat gives to the top
// or takes from the bottom instead. With wide limits {120, 100, 80} becomes {140, 100, 60}.
void CarRatingOldNewConverter::OptimizeSpread(std::array<int, 3>& ratings, const std::array<int, 3>& mins,
                                              const std::array<int, 3>& maxs) {
  for (int pass = 0; pass < 20; ++pass) {
    int top = 0, bottom = 0;
    for (int i = 1; i < 3; ++i) {
      if (ratings[i] > ratings[top]) top = i;
      if (ratings[i] < ratings[bottom]) bottom = i;
    }
    if (ratings[top] - ratings[bottom] < 2) return;
    if (ratings[top] < maxs[top] && ratings[bottom] > mins[bottom]) {
      ++ratings[top];
      --ratings[bottom];
      continue;
    }
    // The three indices add up to 3, so the rest is the middle stat: top 0 and bottom 2 leave 1.
    // This needs top and bottom to differ, which the gap of at least 2 ensures.
    const int m = 3 - top - bottom;
    if (ratings[top] < maxs[top] && ratings[m] > mins[m]) {
      ++ratings[top];
      --ratings[m];
    } else if (ratings[m] < maxs[m] && ratings[bottom] > mins[bottom]) {
      ++ratings[m];
      --ratings[bottom];
    } else {
      return;
    }
  }
}
