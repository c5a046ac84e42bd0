#pragma once
// The car for a required letter or class: the one remembered for it when the player last launched a
// career level of that letter or class (stored under the letter's or class's name), else the last
// available car of it.
#include <string>
#include <vector>

#include "core/config/ConfigEnums.h"

struct Car;
class CarsContainer;

class CarFinder {
 public:
  // Nothing when no car fits.
  static Car* FindCar(CarRatingLetter trackClass);
  static Car* FindCar(CarClass ctg);

  // Nothing remembered: the last car available for a run, walking the whole list for ALL, else the
  // candidates.
  static Car* SelectUnsavedCar(CarRatingLetter trackClass, CarsContainer& cc, const std::vector<Car*>& candidates);
  // Remembered: the last car of that Name, available or not, walking as above.
  static Car* SelectSavedCar(CarRatingLetter trackClass, CarsContainer& cc, const std::vector<Car*>& candidates,
                             const std::string& savedName);
  static Car* SelectUnsavedCtgCar(CarClass ctg, CarsContainer& cc, const std::vector<Car*>& candidates);
  static Car* SelectSavedCtgCar(CarClass ctg, CarsContainer& cc, const std::vector<Car*>& candidates,
                                const std::string& savedName);
};
