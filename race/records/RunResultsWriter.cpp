#include "race/records/RunResultsWriter.h"

#include <algorithm>

#include "core/config/CarsContainer.h"
#include "core/config/ConfigContainer.h"
#include "core/profile/PlayerInventory.h"
#include "core/server/DefaultValues.h"
#include "engine/base/Log.h"
#include "engine/storage/KeyValueStore.h"

void RunResultsWriter::WriteCar(TrackSaveRun& run, const GORef& carPrefab) {
  auto* cars = ConfigContainer::GetConfigFile<CarsContainer>();
  const Car* car = nullptr;
  if (cars && !carPrefab.path.empty())
    for (const Car& c : cars->Cars)
      if (c.PlayablePrefab.path == carPrefab.path) car = &c;  // the last match wins
  if (!car)
    engine::Log::warning("RunResultsWriter: no car of the list drives with '" + carPrefab.path + "'; the run keeps a plain look");

  const int carID = engine::KeyValueStore::global().getInt("car", DefaultValues::LAST_CAR);
  CarSkin skin;
  skin.CarID = carID;

  // The decal is kept as its place in the car's own list, found by its name in the common list.
  if (car) {
    const int tune = PlayerInventory::GetCarTune(car->ID, TuneType::Decal);
    auto* decals = ConfigContainer::GetConfigFile<ColorsContainer>();
    if (tune >= 0 && decals) {
      if (tune < static_cast<int>(decals->CommonPaints.size())) {
        const std::string& name = decals->CommonPaints[static_cast<std::size_t>(tune)].name;
        auto it = std::find_if(car->Paints.begin(), car->Paints.end(), [&](const PartLink& p) { return p.name == name; });
        if (it != car->Paints.end()) skin.MatID = static_cast<int>(it - car->Paints.begin());
      } else {
        engine::Log::warning("RunResultsWriter: the stored decal " + std::to_string(tune) + " is in no list");
      }
    }
  }

  const int colour = PlayerInventory::GetCarTune(carID, TuneType::Color);
  if (colour != -1) {
    skin.ColorID = colour;
  } else if (auto* paints = ConfigContainer::GetConfigFile<PaintsContainer>(); paints && car) {
    if (const CarColorPaint* c = DefaultColorOf(*car, *paints))
      skin.ColorID = static_cast<int>(c - paints->ColorPaints.data());
  }
  skin.WheelID = std::max(0, PlayerInventory::GetCarTune(carID, TuneType::Wheels));
  skin.SignID = std::max(0, PlayerInventory::GetCarTune(carID, TuneType::Sign));
  skin.NeonID = std::max(0, PlayerInventory::GetCarTune(carID, TuneType::Neon));
  run.CarSkin = skin;
  if (car) run.CarRating = car->UpgradedRating;
}
