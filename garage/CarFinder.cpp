#include "garage/CarFinder.h"

#include <string>

#include "core/config/CarsContainer.h"
#include "core/config/ConfigContainer.h"
#include "core/profile/PlayerInventory.h"
#include "engine/storage/KeyValueStore.h"

namespace {

// Walks every car (the key "ALL") or those that fit; the remembered name wins, else the last available.
template <class Fits>
Car* find(const std::string& key, bool all, Fits fits) {
  auto* cars = ConfigContainer::GetConfigFile<CarsContainer>();
  if (!cars) return nullptr;
  const std::string saved = engine::KeyValueStore::global().getString(key, "");
  Car* found = nullptr;
  for (Car& car : cars->Cars) {
    if (!all && !fits(car)) continue;
    if (saved.empty() ? PlayerInventory::IsCarAvaliable(car) : car.Name == saved) found = &car;
  }
  return found;
}

}  // namespace

Car* CarFinder::FindCar(CarRatingLetter trackClass) {
  const std::string letter = ToString(trackClass);
  return find(letter, trackClass == CarRatingLetter::ALL, [&](const Car& car) { return car.RatingLetter == letter; });
}

Car* CarFinder::FindCar(CarClass ctg) {
  return find(ToString(ctg), ctg == CarClass::ALL, [&](const Car& car) { return car.Class == ctg; });
}
