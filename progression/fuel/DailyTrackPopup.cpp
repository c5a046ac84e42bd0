/*
 * Shows the applied car and launches a fast race or drift with it. `awake` ties the three buttons
 * to `Close`, `PickCar` and `LaunchTrack`, and both the card and the launch read the garage's
 * `AppliedCar`, so a car picked there is the one that runs. `LaunchTrack` makes its checks first
 * and then fills the shared `TrackDataBus`, which carries the choice to the run, before it takes
 * the fuel and loads the scene.
 */
#include "progression/fuel/DailyTrackPopup.h"

#include "core/config/CarsContainer.h"
#include "core/config/ConfigContainer.h"
#include "core/config/LocalLevelsContainer.h"
#include "core/startup/LoadingScreen.h"
#include "core/ui/MessagePanel.h"
#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Selectable.h"
#include "garage/CarsGarageLoader.h"
#include "progression/career/NamesRetriever.h"
#include "progression/fuel/FuelRechargeWindow.h"
#include "progression/shop/CarIconInstaller.h"
#include "race/run/TrackDataBus.h"

namespace {
// Tells the player why no run starts; without a panel the reason goes to the log only.
void message(MessagePanel::MessageType type) {
  if (MessagePanel* panel = MessagePanel::Instance.get())
    panel->Open(type, "continue");
  else
    engine::Log::error("DailyTrackPopup: no message panel to say why the run does not start");
}
}  // namespace

void DailyTrackPopup::awake() {
  if (auto* b = _closeButton.get()) b->onClick().subscribe(*this, [this] { Close(); });
  if (auto* b = _pickCar.get()) b->onClick().subscribe(*this, [this] { PickCar(); });
  if (auto* b = _launchTrack.get()) b->onClick().subscribe(*this, [this] { LaunchTrack(); });
}

void DailyTrackPopup::Open() {
  if (auto* window = _window.get()) window->setActive(true);
  CarIconInstaller* card = _carIconInstaller.get();
  // The window is already up at this point, so a missing card costs only the car's picture.
  if (!card) {
    engine::Log::error("DailyTrackPopup: no car card to show the car on");
    return;
  }
  CarsGarageLoader* garage = CarsGarageLoader::Instance.get();
  if (garage && garage->AppliedCar) card->InstallIcon(*garage->AppliedCar, false);
}

void DailyTrackPopup::Close() {
  if (auto* window = _window.get()) window->setActive(false);
}

// Closes first, so the popup does not stay over the garage. Any type other than drift picks a car
// for a race.
void DailyTrackPopup::PickCar() {
  Close();
  if (CarsGarageLoader* garage = CarsGarageLoader::Instance.get())
    garage->StartPicking(_trackType == TrackType::Drift ? SelectingCarFor::FastDriftTrack : SelectingCarFor::FastRaceTrack);
}

// The button uses the global generator; a caller can pass its own to make the chosen track
// repeatable.
void DailyTrackPopup::LaunchTrack(engine::Random& random) {
  // Checked before the car and the levels, so a player without fuel gets the fuel dialog whatever
  // else is missing.
  if (!FuelRechargeWindow::IsEnoughFuel()) {
    message(MessagePanel::MessageType::NotEnoughFuel);
    return;
  }
  CarsGarageLoader* garage = CarsGarageLoader::Instance.get();
  const Car* car = garage ? garage->AppliedCar : nullptr;
  const auto* levels = ConfigContainer::GetConfigFile<LocalLevelsContainer>();
  if (!car || !levels) {
    engine::Log::error("DailyTrackPopup: no applied car or no levels to launch a fast race with");
    return;
  }
  // A letter that does not read has no pool, as a popup of neither type has none.
  const std::optional<CarRatingLetter> letter = ParseCarRatingLetter(car->RatingLetter);
  // -1 means no track. It stays for an unreadable letter or a type that is neither race nor drift,
  // and every such case ends in the one error dialog below.
  int id = -1;
  if (!letter)
    engine::Log::error("DailyTrackPopup: the applied car's letter '" + car->RatingLetter + "' is no class letter");
  else if (_trackType == TrackType::Drift)
    id = levels->RandomDriftTrackID(*letter, random);
  else if (_trackType == TrackType::Race)
    id = levels->RandomRaceTrackID(*letter, random);
  if (id == -1) {
    message(MessagePanel::MessageType::ErrorUploadingTrack);
    return;
  }

  TrackDataBus& bus = TrackDataBus::Instance();
  bus.AddPlayedTrack(id);
  const LocalLevel level = levels->GetLevelByTrackID(id);
  // A reference into the shared bus, so each assignment below changes what the run will read.
  TrackData& data = bus.Data;
  data.TrackClass = level.CarRating;
  data.TrackID = level.TrackID;
  data.TrackListName = kTrackListName;
  data.CustomData.BiomeType = level.BiomeType;
  data.CustomData.TrackType = level.TrackType;
  data.TrackMenuCaller = MenuCaller::Carrier;
  data.TrackLoaderCaller = TrackLoaderCaller::Daily;
  // The id's own files, even when no cup holds it (the level above is then the first cup's first).
  const auto files = levels->GetTrackFiles(id);
  // A missing file is written as an empty value rather than skipped, or the bus would keep the
  // previous run's medal file and track name.
  data.MedalRequirmentsFile = files[1] ? *files[1] : TextRef{};
  data.TrackName = files[0] ? files[0]->name() : std::string();

  // Comes after every early return, so a launch refused for fuel, car, levels or track costs
  // nothing.
  FuelRechargeWindow::TakeFuel(1);
  if (LoadingScreen* screen = LoadingScreen::Instance.get())
    screen->LoadTrackHere(NamesRetriever::GetBiomeSceneName(level.BiomeType));
  else
    engine::Log::error("DailyTrackPopup: no loading screen to open the run");
}
