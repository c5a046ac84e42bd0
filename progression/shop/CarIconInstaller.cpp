#include "progression/shop/CarIconInstaller.h"

#include "core/config/CarsContainer.h"
#include "engine/ui/Graphic.h"
#include "garage/CarIcon.h"

void CarIconInstaller::InstallIcon(const Car& car, bool origRating) {
  _car = &car;
  ShowCarCard(car, origRating ? car.Rating : car.UpgradedRating,
              {_carIcon.get(), _carName.get(), _carClass.get(), _carRating.get(), &_carClassColors, &_rarityMainColors,
               &_raritySecondaryColors});
}

CarRatingLetter CarIconInstaller::GetCarClass() const {
  return _car ? ParseCarRatingLetter(_car->RatingLetter).value_or(CarRatingLetter::C) : CarRatingLetter::C;
}
