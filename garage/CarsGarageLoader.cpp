#include "garage/CarsGarageLoader.h"

#include "core/config/CarsContainer.h"
#include "core/config/ConfigContainer.h"
#include "core/config/UpgradesContainer.h"
#include "core/profile/PlayerInventory.h"
#include "engine/base/Log.h"
#include "engine/storage/KeyValueStore.h"
#include "garage/CarRuntimeUploader.h"
#include "garage/UpgradeSystem.h"

engine::Ptr<CarsGarageLoader> CarsGarageLoader::Instance;

std::string CarsGarageLoader::RatingLetterText(int upgradedRating) {
  const CarRatingLetter letter = RatingLetterOf(upgradedRating);
  return letter == CarRatingLetter::ALL ? std::string() : std::string(ToString(letter));
}

void CarsGarageLoader::Init() {
  if (auto* cars = ConfigContainer::GetConfigFile<CarsContainer>())
    for (Car& car : cars->Cars) {
      UpgradeSystem::GetUpgradedImprovements(car);
      UpgradeSystem::GetUpgradedRating(car);
      car.RatingLetter = RatingLetterText(car.UpgradedRating);
    }
  SelectLastCar();
}

void CarsGarageLoader::SelectAndShowCar(int index) {
  auto* cars = ConfigContainer::GetConfigFile<CarsContainer>();
  if (!cars || index < 0 || index >= static_cast<int>(cars->Cars.size())) {
    engine::Log::error("CarsGarageLoader: there is no car " + std::to_string(index));
    return;
  }
  _currentCarIndex = index;
  CurrentCar = &cars->Cars[static_cast<std::size_t>(index)];
}

void CarsGarageLoader::SelectLastCar() {
  int index = engine::KeyValueStore::global().getInt("car", kDefaultLastCar);
  auto* cars = ConfigContainer::GetConfigFile<CarsContainer>();
  if (cars && (index < 0 || index >= static_cast<int>(cars->Cars.size()))) {
    // The stored value also comes from the server's profile: one the list does not have gives the default.
    engine::Log::warning("CarsGarageLoader: the last car " + std::to_string(index) + " is not in the car list; car " +
                         std::to_string(kDefaultLastCar) + " instead");
    index = kDefaultLastCar;
  }
  SelectAndShowCar(index);
  ApplyCar();
}

void CarsGarageLoader::ApplyCar() {
  if (!CurrentCar) return;
  AppliedCar = CurrentCar;
  CarRuntimeUploader::UploadCarToBus(*AppliedCar, false);
  PlayerInventory::SetLastCar(_currentCarIndex);
}

void CarsGarageLoader::SafeApplyCar(bool saveCarAsLast) {
  if (!CurrentCar) return;
  AppliedCar = CurrentCar;
  // The car's five saved choices go into the run's car record with it.
  CarRuntimeUploader::UploadCarToBus(*AppliedCar, false);
  if (saveCarAsLast) PlayerInventory::SetLastCar(_currentCarIndex);
}
