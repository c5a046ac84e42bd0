// The stored values the garage reads come back from the server at login: outside data. Any bytes as
// the last car, the owned cars, the upgrade steps, the saved looks and the cars remembered for a letter
// or class must load into the inventory and the garage without a crash, show every car, and leave a car
// applied and written into the run's car record; the car for every letter and class must be found or
// refused cleanly. The owned parts ("bought_tunes") and tune ids as rewards name them go through the
// customization screen: every tab of every car lists, and the look reaches the run's car record.
#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "app/Scenes.h"
#include "core/config/CarsContainer.h"
#include "core/config/ConfigContainer.h"
#include "core/config/ConfigTypes.h"
#include "core/profile/PlayerInventory.h"
#include "core/server/ServerScript.h"
#include "engine/base/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/storage/Files.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/web/FakeTransport.h"
#include "engine/web/WebModule.h"
#include "garage/CarFinder.h"
#include "garage/CarRuntimeUploader.h"
#include "garage/CarsGarageLoader.h"
#include "garage/CustomizationIcon.h"
#include "garage/GarageCustomization.h"
#include "garage/GarageTemplates.h"
#include "race/run/TrackDataBus.h"

namespace {

struct World {
  engine::Engine engine;
  CarsContainer* cars = nullptr;
  World() {
    engine::Log::setEcho(false);
    engine::KeyValueStore::setGlobal(std::make_unique<engine::MemoryKeyValueStore>());
    engine::WebModule::current().setTransport(std::make_shared<engine::FakeTransport>());
    engine::TextResources::setRoot(std::string(GAME_SOURCE_DIR) + "/assets");
    RegisterConfigAssetTypes();
    GarageTemplates::RegisterCarIcon();
    GarageTemplates::RegisterCustomizationIcons();
    GarageTemplates::RegisterDecalMaterials(std::string(GAME_SOURCE_DIR) + "/assets/config/ColorsContainer.json");
    {
      engine::ConstructionScope scope;
      // Requests are dropped: what the stored values do is what is looked at.
      engine::GameObject::create("ServerScript").addComponent<ServerScript>().workWithoutInternet = true;
      engine::GameObject::create("ConfigContainer").addComponent<ConfigContainer>();
    }
    engine.runFrame();  // the shipped config loads
    cars = ConfigContainer::GetConfigFile<CarsContainer>();
    if (!cars || cars->Cars.size() <= CarsGarageLoader::kDefaultLastCar) __builtin_trap();
  }
};

// The next line of the input (the rest of it after the last line break).
std::string_view nextLine(std::string_view& text) {
  std::size_t end = text.find('\n');
  std::string_view line = text.substr(0, end);
  text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
  return line;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static World world;
  auto& store = engine::KeyValueStore::global();
  store.deleteAll();
  std::string_view text(reinterpret_cast<const char*>(data), size);

  // Line 1 is the last car as a number (the login stores it as an integer), then the stored texts,
  // then a car name remembered under each letter and class.
  long long car = 0;
  const std::string_view first = nextLine(text);
  if (std::from_chars(first.data(), first.data() + first.size(), car).ec == std::errc()) store.setInt("car", static_cast<int>(car));
  for (const char* key : {"bought_cars", "cars_improvements", "cars_customizations"}) store.setString(key, std::string(nextLine(text)));
  for (int letter = 0; letter <= static_cast<int>(CarRatingLetter::ALL); ++letter)
    if (!text.empty()) store.setString(ToString(static_cast<CarRatingLetter>(letter)), std::string(nextLine(text)));
  for (int ctg = 0; ctg <= static_cast<int>(CarClass::Rally); ++ctg)
    if (!text.empty()) store.setString(ToString(static_cast<CarClass>(ctg)), std::string(nextLine(text)));
  // Then the owned parts, and tune ids a reward may name, joined by ",".
  if (!text.empty()) store.setString("bought_tunes", std::string(nextLine(text)));
  const std::string tuneIds(nextLine(text));
  PlayerInventory::InitPrefs();

  engine::GameObject *canvas = nullptr, *systems = nullptr;
  CarsGarageLoader* garage = nullptr;
  {
    engine::ConstructionScope scope;
    canvas = &engine::GameObject::create("MenuCanvas");
    auto& section = engine::GameObject::createChild(*canvas, "Garage");
    systems = &engine::GameObject::create("MenuSystems");
    garage = &Scenes::BuildGarageSection({*canvas, section, *systems});
  }
  garage->Init();
  if (!garage->AppliedCar || garage->Icons().size() != world.cars->Cars.size()) __builtin_trap();
  if (TrackDataBus::Instance().Data.CarBus.CarRating != garage->AppliedCar->UpgradedRating) __builtin_trap();
  GarageCustomization* custom = GarageCustomization::Instance.get();
  if (!custom || custom->Icons().empty()) __builtin_trap();
  // Every car's look loads with it; the decal tab is the one that differs from car to car.
  for (std::size_t i = 0; i < world.cars->Cars.size(); ++i) {
    garage->SelectAndShowCar(static_cast<int>(i));
    custom->SwitchToggle(1);
  }
  for (int tab = 0; tab < 5; ++tab) custom->SwitchToggle(tab);
  for (std::size_t at = 0; at <= tuneIds.size();) {
    const std::size_t cut = std::min(tuneIds.find(',', at), tuneIds.size());
    if (CustomizationIcon* icon = custom->GetCustomizationIcon(tuneIds.substr(at, cut - at))) custom->UnlockIconIfFreeOrBought(*icon);
    at = cut + 1;
  }
  custom->ResetLocks();
  garage->SelectLastCar();
  if (!garage->AppliedCar->Paints.empty() && TrackDataBus::Instance().Data.CarBus.CarMaterial.path.empty()) __builtin_trap();

  for (int letter = 0; letter <= static_cast<int>(CarRatingLetter::ALL); ++letter) {
    CarFinder::FindCar(static_cast<CarRatingLetter>(letter));
    CarRuntimeUploader::UploadCarOfClassToBus(static_cast<CarRatingLetter>(letter));
  }
  for (int ctg = 0; ctg <= static_cast<int>(CarClass::Rally); ++ctg) CarFinder::FindCar(static_cast<CarClass>(ctg));
  for (const Car& c : world.cars->Cars) CarRuntimeUploader::UploadCarToBus(c, false);
  // Pick mode: no applied car while a popup waits.
  garage->UnapplyCar();
  for (int letter = 0; letter <= static_cast<int>(CarRatingLetter::ALL); ++letter)
    CarRuntimeUploader::UploadCarOfClassToBus(static_cast<CarRatingLetter>(letter));
  engine::GameObject::destroy(*systems);
  engine::GameObject::destroy(garage->gameObject());
  engine::GameObject::destroy(*canvas);
  world.engine.runFrame();
  return 0;
}
