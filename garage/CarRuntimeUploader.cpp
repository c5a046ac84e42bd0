#include "garage/CarRuntimeUploader.h"

#include "core/config/CarParts.h"
#include "core/config/CarsContainer.h"
#include "core/config/ConfigContainer.h"
#include "core/profile/PlayerInventory.h"
#include "race/run/TrackDataBus.h"

namespace {
// A saved choice, with "never chosen" (-1) read as the first option.
int choiceOrFirst(const Car& car, TuneType type) {
  int index = PlayerInventory::GetCarTune(car.ID, type);
  return index < 0 ? 0 : index;
}
}  // namespace

const CarColorPaint* CarRuntimeUploader::GetPaint(const Car& car) {
  auto* paints = ConfigContainer::GetConfigFile<PaintsContainer>();
  if (!paints) return nullptr;
  int index = PlayerInventory::GetCarTune(car.ID, TuneType::Color);
  if (index == -1) index = car.DefaultColor ? paints->GetPartsIndexByName(car.DefaultColor.name) : 0;
  return paints->GetPartsInfoByIndex<CarColorPaint>(index);
}

const CarLight* CarRuntimeUploader::GetNeon(const Car& car) {
  auto* lights = ConfigContainer::GetConfigFile<LightsContainer>();
  return lights ? lights->GetPartsInfoByIndex<CarLight>(choiceOrFirst(car, TuneType::Neon)) : nullptr;
}

const CarPaint* CarRuntimeUploader::GetDecal(const Car& car) {
  auto* decals = ConfigContainer::GetConfigFile<ColorsContainer>();
  if (!decals) return nullptr;
  int choice = PlayerInventory::GetCarTune(car.ID, TuneType::Decal);
  if (choice >= 0 && choice < static_cast<int>(decals->CommonPaints.size())) {
    const std::string& name = decals->CommonPaints[static_cast<size_t>(choice)].name;
    for (size_t i = 0; i < car.Paints.size(); ++i)
      if (car.Paints[i].name == name) return CarPaintOf(car, static_cast<int>(i), *decals);
  }
  return CarPaintOf(car, 0, *decals);
}

const CarWheel* CarRuntimeUploader::GetWheels(const Car& car) {
  auto* wheels = ConfigContainer::GetConfigFile<WheelsContainer>();
  return wheels ? wheels->GetPartsInfoByIndex<CarWheel>(choiceOrFirst(car, TuneType::Wheels)) : nullptr;
}

const CarSign* CarRuntimeUploader::GetSign(const Car& car) {
  auto* signs = ConfigContainer::GetConfigFile<SignsContainer>();
  return signs ? signs->GetPartsInfoByIndex<CarSign>(choiceOrFirst(car, TuneType::Sign)) : nullptr;
}

void CarRuntimeUploader::UploadCarToBus(const Car& car, bool save) {
  CarBus bus;
  bus.Name = car.Name;
  bus.CarPrefab = car.PlayablePrefab;
  bus.CarRating = car.UpgradedRating;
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
  TrackDataBus::Instance().Data.CarBus = std::move(bus);
  if (save) PlayerInventory::SetLastCar(car.ID);
}
