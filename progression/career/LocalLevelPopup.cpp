#include "progression/career/LocalLevelPopup.h"

#include "core/config/CarsContainer.h"
#include "core/config/ConfigContainer.h"
#include "core/startup/LoadingScreen.h"
#include "core/ui/MessagePanel.h"
#include "editor/game/ExampleGame_Editor.h"
#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Selectable.h"
#include "garage/CarCategorySwitcher.h"
#include "garage/CarFinder.h"
#include "garage/CarIconsListSwitcher.h"
#include "garage/CarsGarageLoader.h"
#include "progression/menu/MenuSwitcher.h"
#include "race/run/TrackDataBus.h"

engine::Ptr<LocalLevelPopup> LocalLevelPopup::Instance;

void LocalLevelPopup::awake() {
  Instance = this;
  if (auto* play = _playButton.get()) play->onClick().subscribe([this] { LoadTrack(); });
  if (auto* close = _closeButton.get()) close->onClick().subscribe([this] { CloseWindow(); });
  if (auto* select = _selectCarButton.get()) select->onClick().subscribe(*this, [this] { SelectCar(); });
}

void LocalLevelPopup::OpenWindow(const LevelsList& cup, const LocalLevel& level, bool selectCar) {
  _currLevelList = cup;
  _currLevel = level;
  if (!ShowCarData(selectCar)) {
    CloseWindow();
    return;
  }
  if (auto* window = _window.get()) window->setActive(true);
}

bool LocalLevelPopup::ShowCarData(bool selectCar) {
  _currCar = nullptr;
  CarsGarageLoader* garage = CarsGarageLoader::Instance.get();
  if (!garage) {
    engine::Log::error("LocalLevelPopup: no garage to take the car from");
    return false;
  }
  if (!selectCar) {
    _currCar = garage->AppliedCar;
    return _currCar != nullptr;
  }
  Car* applied = garage->AppliedCar;
  garage->UnapplyCar();
  if (applied && applied->RatingLetter == ToString(_currLevel.CarRating)) {
    _currCar = applied;  // it stays the garage's shown car
    return true;
  }
  const bool byClass = _currLevel.CarCategory != CarClass::ALL;
  Car* found = byClass ? CarFinder::FindCar(_currLevel.CarCategory) : CarFinder::FindCar(_currLevel.CarRating);
  if (!found) {
    if (MessagePanel* panel = MessagePanel::Instance.get())
      panel->Open(byClass ? MessagePanel::MessageType::NoCarOfThisCategory : MessagePanel::MessageType::NoCarOfThisClass,
                  "continue");
    return false;
  }
  _currCar = found;
  garage->SelectAndShowCar(found->ID);
  return true;
}

void LocalLevelPopup::LoadTrack() {
  CarsGarageLoader* garage = CarsGarageLoader::Instance.get();
  if (!garage) return;
  garage->SafeApplyCar(true);
  const Car* applied = garage->AppliedCar;
  if (applied && (applied->RatingLetter == ToString(_currLevel.CarRating) || _currLevel.CarRating == CarRatingLetter::ALL)) {
    engine::KeyValueStore::global().setString(ToString(_currLevel.CarRating), applied->Name);
    engine::KeyValueStore::global().setString(ToString(_currLevel.CarCategory), applied->Name);
  }
  auto* levels = ConfigContainer::GetConfigFile<LocalLevelsContainer>();
  if (levels) engine::KeyValueStore::global().setInt("last_cup", levels->GetLevelListIndexByName(_currLevelList.Name));

  TrackData& data = TrackDataBus::Instance().Data;
  data.TrackLoaderCaller = TrackLoaderCaller::Menu;
  auto files = levels ? levels->GetTrackFiles(_currLevel.TrackID) : std::array<const TextRef*, 2>{};
  data.MedalRequirmentsFile = files[1] ? *files[1] : TextRef{};
  data.TrackName = files[0] ? files[0]->name() : std::string();
  data.TrackID = _currLevel.TrackID;
  data.TrackListName = _currLevelList.Name;
  data.CustomData.BiomeType = _currLevel.BiomeType;
  data.CustomData.TrackType = _currLevel.TrackType;
  if (LoadingScreen* screen = LoadingScreen::Instance.get())
    screen->LoadTrackHere(ExampleGame_Editor::GetTrackName(_currLevel.BiomeType));
  else
    engine::Log::error("LocalLevelPopup: no loading screen to open the run");
}

void LocalLevelPopup::CloseWindow() {
  CarsGarageLoader* garage = CarsGarageLoader::Instance.get();
  if (garage && garage->SelectingCarForEnum != SelectingCarFor::Career) garage->SelectLastCar();
  if (auto* window = _window.get()) window->setActive(false);
}

void LocalLevelPopup::SelectCar() {
  CarsGarageLoader* garage = CarsGarageLoader::Instance.get();
  if (garage) garage->SelectingCarForEnum = SelectingCarFor::Career;
  CloseWindow();
  if (MenuSwitcher* menu = MenuSwitcher::Instance.get()) menu->SwitchSection(4);
  CarIconsListSwitcher* letters = CarIconsListSwitcher::Instance.get();
  CarCategorySwitcher* classes = _carCtgSwitcher.get();
  if (_currLevel.CarRating != CarRatingLetter::ALL && letters) letters->ChangeToggle(ToString(_currLevel.CarRating));
  if (_currLevel.CarCategory != CarClass::ALL && classes) classes->ChangeToggle(_currLevel.CarCategory);
  // The player chooses within the level's letter or class.
  if (letters) letters->BlockedToggleChange(true);
  if (classes) classes->BlockedToggleChange(true);
}

void LocalLevelPopup::OpenWindowInitialized() {
  // The career track list is rebuilt here once the career screens exist.
  const LevelsList cup = _currLevelList;
  const LocalLevel level = _currLevel;
  OpenWindow(cup, level, false);
}
