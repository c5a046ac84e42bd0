#include "garage/GarageCustomization.h"

#include "garage/CarRuntimeUploader.h"
#include "garage/CarsGarageLoader.h"
#include "race/run/TrackDataBus.h"

engine::Ptr<GarageCustomization> GarageCustomization::Instance;

void GarageCustomization::ApplyCustomizationAll() {
  CarsGarageLoader* garage = CarsGarageLoader::Instance.get();
  if (!garage || !garage->CurrentCar || garage->CurrentCar != garage->AppliedCar) return;
  CarRuntimeUploader::WriteLook(*garage->CurrentCar, TrackDataBus::Instance().Data.CarBus);
}

void GarageCustomization::SafeSaveCustomizationAll() {
  CarsGarageLoader* garage = CarsGarageLoader::Instance.get();
  if (!garage || !garage->AppliedCar) return;
  CarRuntimeUploader::WriteLook(*garage->AppliedCar, TrackDataBus::Instance().Data.CarBus);
}

void GarageCustomization::onDestroy() {
  if (Instance.get() == this) Instance = nullptr;
}
