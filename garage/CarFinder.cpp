/*
 * Answers a request for a letter or a class with a pointer to one car out of the CarsContainer
 * config. Both FindCar overloads feed a shared template, which gathers the fitting cars, looks up
 * the name stored for the request and hands over to a saved or an unsaved selector. The selectors
 * scan to the end, so the last match in list order wins. The result points into the config's own
 * list, and is null when the config is missing or nothing matches.
 */
#include "garage/CarFinder.h"

#include "core/config/CarsContainer.h"
#include "core/config/ConfigContainer.h"
#include "core/profile/PlayerInventory.h"
#include "engine/storage/KeyValueStore.h"

namespace {

// The pointers refer to the elements of cc.Cars themselves, so they hold only as long as that list
// is not resized.
std::vector<Car*> everyCar(CarsContainer& cc) {
  std::vector<Car*> all;
  all.reserve(cc.Cars.size());
  for (Car& car : cc.Cars) all.push_back(&car);
  return all;
}

Car* lastAvailable(const std::vector<Car*>& walk) {
  Car* found = nullptr;
  for (Car* car : walk)
    if (PlayerInventory::IsCarAvaliable(*car)) found = car;
  return found;
}

Car* lastNamed(const std::vector<Car*>& walk, const std::string& name) {
  Car* found = nullptr;
  for (Car* car : walk)
    if (car->Name == name) found = car;
  return found;
}

// The selectors are passed in because the letter and class versions differ only in the type of
// their first parameter.
template <class Value, class Fits, class Unsaved, class Saved>
Car* find(Value value, bool all, Fits fits, Unsaved unsaved, Saved saved) {
  auto* cc = ConfigContainer::GetConfigFile<CarsContainer>();
  if (!cc) return nullptr;
  std::vector<Car*> candidates;
  // For ALL the candidates stay empty, since the selectors then walk the whole container instead.
  if (!all)
    for (Car& car : cc->Cars)
      if (fits(car)) candidates.push_back(&car);
  // The enum's text is the storage key, and an empty string counts as nothing remembered.
  const std::string remembered = engine::KeyValueStore::global().getString(ToString(value), "");
  // A remembered car is not tested for availability, and there is no second search when it is not
  // among the candidates.
  return remembered.empty() ? unsaved(value, *cc, candidates) : saved(value, *cc, candidates, remembered);
}

}  // namespace

Car* CarFinder::SelectUnsavedCar(CarRatingLetter trackClass, CarsContainer& cc, const std::vector<Car*>& candidates) {
  return lastAvailable(trackClass == CarRatingLetter::ALL ? everyCar(cc) : candidates);
}

Car* CarFinder::SelectSavedCar(CarRatingLetter trackClass, CarsContainer& cc, const std::vector<Car*>& candidates,
                               const std::string& savedName) {
  return lastNamed(trackClass == CarRatingLetter::ALL ? everyCar(cc) : candidates, savedName);
}

Car* CarFinder::SelectUnsavedCtgCar(CarClass ctg, CarsContainer& cc, const std::vector<Car*>& candidates) {
  return lastAvailable(ctg == CarClass::ALL ? everyCar(cc) : candidates);
}

Car* CarFinder::SelectSavedCtgCar(CarClass ctg, CarsContainer& cc, const std::vector<Car*>& candidates,
                                  const std::string& savedName) {
  return lastNamed(ctg == CarClass::ALL ? everyCar(cc) : candidates, savedName);
}

Car* CarFinder::FindCar(CarRatingLetter trackClass) {
  // RatingLetter is text, so the letter is converted once here; the lambda borrows it by
  // reference, which works because find finishes before it goes out of scope.
  const std::string letter = ToString(trackClass);
  return find(trackClass, trackClass == CarRatingLetter::ALL, [&](const Car& car) { return car.RatingLetter == letter; },
              &SelectUnsavedCar, &SelectSavedCar);
}

Car* CarFinder::FindCar(CarClass ctg) {
  return find(ctg, ctg == CarClass::ALL, [&](const Car& car) { return car.Class == ctg; }, &SelectUnsavedCtgCar,
              &SelectSavedCtgCar);
}
