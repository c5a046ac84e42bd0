#pragma once
// Splits a car's old single upgradable rating into three stat ratings (speed, acceleration,
// control) inside the limits of the car's letter, spread a little at random.
#include <array>

#include "engine/base/Random.h"

struct Car;
class UpgradesContainer;

class CarRatingOldNewConverter {
 public:
  // Result positions: 0 speed, 1 acceleration, 2 control.
  static std::array<int, 3> GetCarNewImprovements(const Car& car, const UpgradesContainer& uc, int oldRating,
                                                  engine::Random& random = engine::Random::global());

  // The designers' tool: fills the car's three base stats (and the upgraded ones) from its base
  // `Rating`, with twice the spread. The running game never calls it.
  static void ModifyCarData(Car& car, const UpgradesContainer& uc, engine::Random& random = engine::Random::global());

  // Moves points toward the highest stat (at most 20 times) while the limits allow; the sum stays.
  static void OptimizeSpread(std::array<int, 3>& ratings, const std::array<int, 3>& mins, const std::array<int, 3>& maxs);
};
