/*
 * Fills a car card through ShowCarCard, then points the opener on the same object at the car. The
 * decal form does the plain fill first and replaces the picture afterwards, so its two calls must
 * keep their order.
 */
#include "progression/shop/CarIconInstaller.h"

#include "core/config/CarParts.h"
#include "core/config/CarsContainer.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "garage/CarIcon.h"
#include "progression/shop/CarPreviewOpener.h"

void CarIconInstaller::InstallIcon(const Car& car, bool origRating) {
  // Only the address is kept, so the car must outlive its use here; GetCarClass reads the letter
  // anew at each call.
  _car = &car;
  ShowCarCard(car, origRating ? car.Rating : car.UpgradedRating,
              {_carIcon.get(), _carName.get(), _carClass.get(), _carRating.get(), &_carClassColors, &_rarityMainColors,
               &_raritySecondaryColors});
  // The card opens the preview of the car it shows.
  if (CarPreviewOpener* opener = gameObject().getComponent<CarPreviewOpener>()) opener->SetCarIndex(car.ID);
}

void CarIconInstaller::InstallIconDecal(const Car& car, const CarPaint& paint, bool origRating) {
  InstallIcon(car, origRating);
  ShowCardIcon(_carIcon.get(), paint.Icon);
}

CarRatingLetter CarIconInstaller::GetCarClass() const {
  return _car ? ParseCarRatingLetter(_car->RatingLetter).value_or(CarRatingLetter::C) : CarRatingLetter::C;
}
