#include "garage/CarRuntimeUploader.h"

#include <string>

#include "core/config/CarParts.h"
#include "core/config/CarsContainer.h"
#include "core/config/ConfigContainer.h"
#include "core/profile/PlayerInventory.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "garage/CarFinder.h"
#include "garage/CarsGarageLoader.h"
#include "race/run/TrackDataBus.h"

namespace {

// A saved choice inside a list of `amount` options; never chosen (-1) or outside the list gives
// `fallback`, the miss logged once per lookup.
int choiceIn(const Car& car, TuneType type, int amount, int fallback, const char* kind) {
  const int index = PlayerInventory::GetCarTune(car.ID, type);
  if (index == -1) return fallback;
  if (index < 0 || index >= amount) {
    engine::Log::warning(engine::text::format("The saved {0} {1} of car {2} is not in its list of {3}; the default instead",
                                              kind, index, car.ID, amount));
    return fallback;
  }
  return index;
}

template <class T, class List>
const T* optionOf(const Car& car, TuneType type, const char* kind) {
  auto* list = ConfigContainer::GetConfigFile<List>();
  if (!list) return nullptr;
  return list->template GetPartsInfoByIndex<T>(choiceIn(car, type, list->GetPartsAmount(), 0, kind));
}

}  // namespace

const CarColorPaint* CarRuntimeUploader::GetPaint(const Car& car) {
  auto* paints = ConfigContainer::GetConfigFile<PaintsContainer>();
  if (!paints) return nullptr;
  const int byDefault = car.DefaultColor ? paints->GetPartsIndexByName(car.DefaultColor.name) : 0;
  return paints->GetPartsInfoByIndex<CarColorPaint>(
      choiceIn(car, TuneType::Color, paints->GetPartsAmount(), byDefault, "body colour"));
}

const CarLight* CarRuntimeUploader::GetNeon(const Car& car) {
  return optionOf<CarLight, LightsContainer>(car, TuneType::Neon, "neon");
}

const CarPaint* CarRuntimeUploader::GetDecal(const Car& car) {
  auto* decals = ConfigContainer::GetConfigFile<ColorsContainer>();
  if (!decals) return nullptr;
  const int choice = choiceIn(car, TuneType::Decal, static_cast<int>(decals->CommonPaints.size()), -1, "decal");
  if (choice >= 0) {
    // A decal the car does not carry gives its first one.
    const std::string& name = decals->CommonPaints[static_cast<std::size_t>(choice)].name;
    for (std::size_t i = 0; i < car.Paints.size(); ++i)
      if (car.Paints[i].name == name) return CarPaintOf(car, static_cast<int>(i), *decals);
  }
  return CarPaintOf(car, 0, *decals);
}

const CarWheel* CarRuntimeUploader::GetWheels(const Car& car) {
  return optionOf<CarWheel, WheelsContainer>(car, TuneType::Wheels, "wheels");
}

const CarSign* CarRuntimeUploader::GetSign(const Car& car) {
  return optionOf<CarSign, SignsContainer>(car, TuneType::Sign, "sign");
}

void CarRuntimeUploader::WriteLook(const Car& car, CarBus& bus) {
  if (const CarWheel* w = GetWheels(car)) {
    bus.RightWheel = w->RightWheel;
    bus.LeftWheel = w->LeftWheel;
  }
  if (const CarColorPaint* p = GetPaint(car)) {
    bus.CarColor = p->Color;
    bus.CarSpecularColor = p->SpecularColor;
    bus.CarRimColor = p->RimColor;
  }
  if (const CarPaint* d = GetDecal(car)) bus.CarMaterial = d->Material;
  if (const CarLight* l = GetNeon(car)) bus.Shadow = l->LightMaterial;
  if (const CarSign* s = GetSign(car)) bus.Sign = s->SignPrefab;
}

void CarRuntimeUploader::UploadCarToBus(const Car& car, bool save) {
  CarBus bus;
  bus.Name = car.Name;
  bus.CarPrefab = car.PlayablePrefab;
  bus.CarRating = car.UpgradedRating;
  WriteLook(car, bus);
  TrackDataBus::Instance().Data.CarBus = std::move(bus);
  if (save) PlayerInventory::SetLastCar(car.ID);
}

Car* CarRuntimeUploader::UploadCarOfClassToBus(CarRatingLetter cls) {
  CarsGarageLoader* garage = CarsGarageLoader::Instance.get();
  Car* car = garage ? garage->AppliedCar : nullptr;
  // An empty applied car (pick mode, or no garage) fits no letter.
  if (cls != CarRatingLetter::ALL && (!car || car->RatingLetter != ToString(cls))) car = CarFinder::FindCar(cls);
  if (!car) {
    engine::Log::warning("Cant upload null car");
    return nullptr;
  }
  UploadCarToBus(*car, true);
  return car;
}
