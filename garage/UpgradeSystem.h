#pragma once
// The stat model of the upgrades: a car's three upgraded stat ratings from its stored steps, and their
// total. (The upgrade page comes with the upgrades work.)
#include "core/config/ConfigEnums.h"

struct Car;

class UpgradeSystem {
 public:
  // The car's upgraded stats from its packed steps in the inventory.
  static void GetUpgradedImprovements(Car& car);
  // With a step list, the stat's rating is that step's and the step is kept; without one, its base rating.
  static void SetRatingOnCar(Car& car, ImproveType type, int step);
  // UpgradedRating = the sum of the three upgraded stats; returns it.
  static int GetUpgradedRating(Car& car);
};
