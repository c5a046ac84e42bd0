#pragma once
// The car for a required letter or class: the one remembered for it when the player last launched a
// career level of that letter or class, else the last available car of it.
#include "core/config/ConfigEnums.h"

struct Car;

class CarFinder {
 public:
  // Nothing when no car fits.
  static Car* FindCar(CarRatingLetter trackClass);
  static Car* FindCar(CarClass ctg);
};
