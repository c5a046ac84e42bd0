/*
 * Puts a car into the run record with the look the player chose for it. SavedChoice turns a stored
 * number into a list index or a default, the Get functions turn that index into the option,
 * WriteLook copies the options into a CarBus, and UploadCarToBus replaces the run's car record
 * with it. Choices are looked up at each call and not kept here, so a newly saved one counts from
 * the next upload on.
 */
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
  // -1 is a normal state and stays out of the log; another number outside the list, such as 5 in a
  // list of 5, is logged below.
  if (index == -1) return fallback;
  if (index < 0 || index >= amount) {
    engine::Log::warning(engine::text::format("The saved {0} {1} of car {2} is not in its list of {3}; the default instead",
                                              kind, index, car.ID, amount));
    return fallback;
  }
  return index;
}

}  // namespace

int CarRuntimeUploader::SavedChoice(const Car& car, TuneType type) {
  switch (type) {
    case TuneType::Color: {
      auto* paints = ConfigContainer::GetConfigFile<PaintsContainer>();
      if (!paints) return 0;
      // The saved number counts in the shared paint list, so the car's own default colour has to
      // be found there by name.
      const int byDefault = car.DefaultColor ? paints->GetPartsIndexByName(car.DefaultColor.name) : 0;
      return choiceIn(car, type, paints->GetPartsAmount(), byDefault, "body colour");
    }
    case TuneType::Decal: {
      auto* decals = ConfigContainer::GetConfigFile<ColorsContainer>();
      if (!decals) return 0;
      // Two lists are involved: the saved number counts in the shared CommonPaints, the result in
      // the car's own Paints, and the name links them. A saved 4 whose name is third on the car
      // gives 2. The fallback is -1 because 0 would be a real entry of CommonPaints.
      const int choice = choiceIn(car, type, static_cast<int>(decals->CommonPaints.size()), -1, "decal");
      if (choice < 0) return 0;
      const std::string& name = decals->CommonPaints[static_cast<std::size_t>(choice)].name;
      for (std::size_t i = 0; i < car.Paints.size(); ++i)
        if (car.Paints[i].name == name) return static_cast<int>(i);
      return 0;
    }
    case TuneType::Neon: {
      auto* list = ConfigContainer::GetConfigFile<LightsContainer>();
      return list ? choiceIn(car, type, list->GetPartsAmount(), 0, "neon") : 0;
    }
    case TuneType::Wheels: {
      auto* list = ConfigContainer::GetConfigFile<WheelsContainer>();
      return list ? choiceIn(car, type, list->GetPartsAmount(), 0, "wheels") : 0;
    }
    case TuneType::Sign: {
      auto* list = ConfigContainer::GetConfigFile<SignsContainer>();
      return list ? choiceIn(car, type, list->GetPartsAmount(), 0, "sign") : 0;
    }
  }
  return 0;
}

const CarColorPaint* CarRuntimeUploader::GetPaint(const Car& car) {
  auto* paints = ConfigContainer::GetConfigFile<PaintsContainer>();
  return paints ? paints->GetPartsInfoByIndex<CarColorPaint>(SavedChoice(car, TuneType::Color)) : nullptr;
}

const CarLight* CarRuntimeUploader::GetNeon(const Car& car) {
  auto* list = ConfigContainer::GetConfigFile<LightsContainer>();
  return list ? list->GetPartsInfoByIndex<CarLight>(SavedChoice(car, TuneType::Neon)) : nullptr;
}

const CarPaint* CarRuntimeUploader::GetDecal(const Car& car) {
  auto* decals = ConfigContainer::GetConfigFile<ColorsContainer>();
  // The index counts in the car's own Paints, so the car is passed along, unlike for the other
  // kinds.
  return decals ? CarPaintOf(car, SavedChoice(car, TuneType::Decal), *decals) : nullptr;
}

const CarWheel* CarRuntimeUploader::GetWheels(const Car& car) {
  auto* list = ConfigContainer::GetConfigFile<WheelsContainer>();
  return list ? list->GetPartsInfoByIndex<CarWheel>(SavedChoice(car, TuneType::Wheels)) : nullptr;
}

const CarSign* CarRuntimeUploader::GetSign(const Car& car) {
  auto* list = ConfigContainer::GetConfigFile<SignsContainer>();
  return list ? list->GetPartsInfoByIndex<CarSign>(SavedChoice(car, TuneType::Sign)) : nullptr;
}

// A kind without an option leaves its fields in the record as they were; the three colours are
// written together or not at all.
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
  // Starting from a new record keeps the previous car's parts out where this one has no option.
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
  // The car is null when FindCar has none for the letter, or when cls is ALL and no car is
  // applied, since ALL never starts a search. The run record and the last car then stay as they
  // were.
  if (!car) {
    engine::Log::warning("Cant upload null car");
    return nullptr;
  }
  UploadCarToBus(*car, true);
  return car;
}
