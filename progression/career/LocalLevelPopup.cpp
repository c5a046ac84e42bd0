/*
 * Runs the career level popup from the tile's click to the launch of the run. OpenWindow stores
 * the cup and level first, because the car pick, the labels and the runs routine all work from
 * them. The car it picks stays merely selected in the garage until LoadTrack applies it, then the
 * level goes to TrackDataBus and the loading screen opens the scene. SelectCar leaves for the
 * garage in pick mode, and OpenWindowInitialized comes back with the stored level. CloseWindow
 * undoes what opening changed, so it also serves as the way out when no car is found.
 */
#include "progression/career/LocalLevelPopup.h"

#include <algorithm>
#include <array>

#include "core/config/CarsContainer.h"
#include "core/config/ConfigContainer.h"
#include "core/localization/Localize.h"
#include "core/startup/LoadingScreen.h"
#include "core/ui/MessagePanel.h"
#include "engine/base/Error.h"
#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Unicode.h"
#include "garage/CarCategorySwitcher.h"
#include "garage/CarFinder.h"
#include "garage/CarIcon.h"
#include "garage/CarIconsListSwitcher.h"
#include "garage/CarsGarageLoader.h"
#include "progression/career/CareerLevelsContainer.h"
#include "progression/career/CareerWidgets.h"
#include "progression/career/NamesRetriever.h"
#include "progression/menu/MenuSwitcher.h"
#include "race/records/SaveLoadSystem.h"
#include "race/run/TrackDataBus.h"
#include "race/screens/EntryRolesChanger.h"
#include "race/screens/ResultRows.h"

engine::Ptr<LocalLevelPopup> LocalLevelPopup::Instance;

namespace {
// Slot 0 is the track file, whose name is the level's title, and slot 1 the medal file. Without
// the levels config both are null, so callers test a slot before using it.
std::array<const TextRef*, 2> filesOf(int trackID) {
  const auto* levels = ConfigContainer::GetConfigFile<LocalLevelsContainer>();
  return levels ? levels->GetTrackFiles(trackID) : std::array<const TextRef*, 2>{};
}
}  // namespace

// A button that is not assigned is skipped, so the popup works with part of its widgets.
void LocalLevelPopup::awake() {
  Instance = this;
  if (auto* play = _playButton.get()) play->onClick().subscribe(*this, [this] { LoadTrack(); });
  if (auto* close = _closeButton.get()) close->onClick().subscribe(*this, [this] { CloseWindow(); });
  if (auto* select = _selectCarButton.get()) select->onClick().subscribe(*this, [this] { SelectCar(); });
}

void LocalLevelPopup::OpenWindow(const LevelsList& cup, const LocalLevel& level, bool selectCar) {
  _currLevelList = cup;
  _currLevel = level;
  // Must follow the two assignments above, since the pick reads _currLevel. On failure CloseWindow
  // also gives the garage its last car back, because the attempt has already unapplied it.
  if (!ShowCarData(selectCar)) {
    CloseWindow();
    return;
  }
  if (auto* window = _window.get()) window->setActive(true);
  ShowLevelData();
  // A routine still waiting for an earlier level's medals would otherwise add its rows to this
  // level's table.
  _runs.stop();
  const TextRef* medals = filesOf(level.TrackID)[1];
  _runs = startRoutine(ShowLevelRuns(this, level, medals ? medals->name() : std::string()), "ShowLevelRuns");
}

// Leaves _currCar null and returns false when there is no garage or no car fits. With selectCar
// false an applied car is taken whatever its letter, since the player has just chosen it.
bool LocalLevelPopup::ShowCarData(bool selectCar) {
  _currCar = nullptr;
  CarsGarageLoader* garage = CarsGarageLoader::Instance.get();
  if (!garage) {
    engine::Log::error("LocalLevelPopup: no garage to take the car from");
    return false;
  }
  // Read before UnapplyCar, which clears AppliedCar; the comparison below still needs the old car.
  Car* applied = garage->AppliedCar;
  if (!selectCar && applied) {
    _currCar = applied;
  } else {
    // Without an applied car (back from the garage without one, too) a car is sought as for a level of
    // another letter.
    garage->UnapplyCar();
    // Just the letter counts here: an applied S car stays on an S Muscle level even if it is a
    // Supercar. A level of letter ALL matches no car's letter, so it goes to the finder.
    if (applied && applied->RatingLetter == ToString(_currLevel.CarRating)) {
      _currCar = applied;  // it stays the garage's shown car
    } else {
      // A category takes precedence over the letter. With a C car applied, an S Muscle level
      // searches for Muscle and may get an A car.
      const bool byCategory = _currLevel.CarCategory != CarClass::ALL;
      Car* found = byCategory ? CarFinder::FindCar(_currLevel.CarCategory) : CarFinder::FindCar(_currLevel.CarRating);
      if (!found) {
        if (MessagePanel* panel = MessagePanel::Instance.get())
          panel->Open(byCategory ? MessagePanel::MessageType::NoCarOfThisCategory
                                 : MessagePanel::MessageType::NoCarOfThisClass,
                      "continue");
        return false;
      }
      _currCar = found;
      // Selecting does not apply: AppliedCar stays null until LoadTrack.
      garage->SelectAndShowCar(found->ID);
    }
  }
  // Every path that gets here has set _currCar, so it can be dereferenced.
  ShowCarCard(*_currCar, _currCar->UpgradedRating,
              {_carIcon.get(), _carName.get(), _carClass.get(), _carRating.get(), &_carClassColors});
  return true;
}

void LocalLevelPopup::ShowLevelData() {
  // A failed name lookup throws before the assignment, so the old title stays and the rest of the
  // level data is still filled in.
  try {
    if (auto* text = _listName.get())
      text->text = engine::ui::toUpper(Localize::T(CupNamesHolder::GetLocalizedCupName(_currLevelList.Name)));
  } catch (const std::exception& e) {
    engine::Log::warning(std::string("LocalLevelPopup: the cup's name is kept: ") + e.what());
  }
  const TextRef* file = filesOf(_currLevel.TrackID)[0];
  if (auto* text = _levelName.get()) text->text = file ? engine::ui::toUpper(file->name()) : std::string();
  if (auto* text = _levelClass.get()) text->text = ToString(_currLevel.CarRating);
  // There is no else branch: the letter badge is the resting state, and CloseWindow restores it
  // for the next level.
  if (_currLevel.CarCategory != CarClass::ALL) {
    CareerWidgets::SetActive(_classGO, false);
    CareerWidgets::SetActive(_ctgGO, true);
    if (auto* text = _ctgText.get()) text->text = ToString(_currLevel.CarCategory);
  }
  // The popup's badge takes the type's third colour.
  CareerWidgets::ShowTrackType(_trackTypeIcon.get(), _trackTypeColors, _currLevel.TrackType, {2});
  CareerWidgets::TintByClass(_levelClassColors, _currLevel.CarRating);
  // Both branches set texture and colour, so neither a picture nor the default colour of the
  // previous level is left behind.
  if (engine::RawImage* map = _mapIcon.get()) {
    engine::RawImage* tile = Icon.get();
    if (tile && tile->texture()) {
      map->setTexture(tile->texture());
      map->color = engine::Color::white();
    } else {
      map->setTexture(nullptr);
      map->color = _defaultIconColor;
    }
  }
}

std::vector<TrackSaveRun> LocalLevelPopup::OrderRuns(std::vector<TrackSaveRun> runs, TrackType type) {
  std::erase_if(runs, [](const TrackSaveRun& r) { return r.Record == 0; });
  std::stable_sort(runs.begin(), runs.end(), [](const TrackSaveRun& a, const TrackSaveRun& b) { return a.Record < b.Record; });
  // Rising records 1000, 2000, 2500, 3000 become 3000, 2500, 2000, 1000. Runs with equal records
  // swap their incoming order here.
  if (type == TrackType::Drift) std::reverse(runs.begin(), runs.end());
  return runs;
}

// The level and file name are taken by value because the routine outlives the call that starts it;
// references to OpenWindow's arguments could dangle after the wait.
engine::Routine LocalLevelPopup::ShowLevelRuns(LocalLevelPopup* self, LocalLevel level, std::string medalFile) {
  std::vector<TrackSaveRun> runs;
  // The callback may write to runs by reference since the routine's own frame holds it during the
  // wait. If no medals come, the list stays empty and the best run can still be shown.
  co_await SaveLoadSystem::GetMedalsRequirmentsFromName(
      medalFile, [&runs](std::array<TrackSaveRun, 3> medals) { runs.assign(medals.begin(), medals.end()); });
  if (auto best = SaveLoadSystem::GetTrackSavedRunByLevelName(std::to_string(level.TrackID)))
    runs.push_back(std::move(*best));
  runs = OrderRuns(std::move(runs), level.TrackType);
  engine::GameObject* container = self->_itemsContainer.get();
  if (!container) co_return;
  for (std::size_t i = 0; i < runs.size(); ++i) {
    engine::GameObject* row = engine::Templates::instantiate(self->_playerItemPrefab, &container->transform());
    PlayerFinishItem* item = row ? row->getComponent<PlayerFinishItem>() : nullptr;
    // The rows share one template, so after one failure the next would fail as well.
    if (!item) co_return;  // logged by the templates
    EntryRolesChanger::ApplyEntryRole(*item, runs[i].EntryRole, static_cast<int>(i), "");
    EntryRolesChanger::ApplyEntryData(*item, runs[i], level);
  }
}

// The order matters: apply the car, remember it, fill the bus, then ask for the scene, which must
// find the data complete. Without a garage nothing is stored or launched.
void LocalLevelPopup::LoadTrack() {
  CarsGarageLoader* garage = CarsGarageLoader::Instance.get();
  if (!garage) {
    engine::Log::error("LocalLevelPopup: no garage to apply the car in");
    return;
  }
  garage->SafeApplyCar(true);
  const Car* applied = garage->AppliedCar;
  // A car found by category may miss the letter: an A car on an S Muscle level is driven but not
  // remembered. On a B level without a category, the car's name goes under "B" and "ALL".
  if (applied && (applied->RatingLetter == ToString(_currLevel.CarRating) || _currLevel.CarRating == CarRatingLetter::ALL)) {
    engine::KeyValueStore::global().setString(ToString(_currLevel.CarRating), applied->Name);
    engine::KeyValueStore::global().setString(ToString(_currLevel.CarCategory), applied->Name);
  }
  auto* levels = ConfigContainer::GetConfigFile<LocalLevelsContainer>();
  // The value is the cup's position in the config, or -1 for a name that is not there.
  if (levels) engine::KeyValueStore::global().setInt("last_cup", levels->GetLevelListIndexByName(_currLevelList.Name));

  TrackData& data = TrackDataBus::Instance().Data;
  data.TrackLoaderCaller = TrackLoaderCaller::Menu;
  const auto files = filesOf(_currLevel.TrackID);
  data.MedalRequirmentsFile = files[1] ? *files[1] : TextRef{};
  data.TrackName = files[0] ? files[0]->name() : std::string();
  data.TrackID = _currLevel.TrackID;
  data.TrackListName = _currLevelList.Name;
  data.CustomData.BiomeType = _currLevel.BiomeType;
  data.CustomData.TrackType = _currLevel.TrackType;
  if (LoadingScreen* screen = LoadingScreen::Instance.get())
    screen->LoadTrackHere(NamesRetriever::GetBiomeSceneName(_currLevel.BiomeType));
  else
    engine::Log::error("LocalLevelPopup: no loading screen to open the run");
}

void LocalLevelPopup::ClearRuns() {
  // Stopped first, or the routine could add rows after the container was emptied.
  _runs.stop();
  if (auto* container = _itemsContainer.get())
    for (engine::Transform* child : container->transform().children())
      if (!child->gameObject().destroyPending()) engine::GameObject::destroy(&child->gameObject());
}

void LocalLevelPopup::CloseWindow() {
  CarsGarageLoader* garage = CarsGarageLoader::Instance.get();
  // In Career pick mode the last car is not restored, as the player is about to choose another
  // one.
  if (garage && garage->SelectingCarForEnum != SelectingCarFor::Career) garage->SelectLastCar();
  if (auto* window = _window.get()) window->setActive(false);
  CareerWidgets::SetActive(_classGO, true);
  CareerWidgets::SetActive(_ctgGO, false);
  ClearRuns();
}

void LocalLevelPopup::SelectCar() {
  CarsGarageLoader* garage = CarsGarageLoader::Instance.get();
  // Set before CloseWindow, which checks this mode to decide whether to restore the last car.
  if (garage) garage->SelectingCarForEnum = SelectingCarFor::Career;
  CloseWindow();
  if (MenuSwitcher* menu = MenuSwitcher::Instance.get()) menu->SwitchSection(4);
  CarIconsListSwitcher* letters = CarIconsListSwitcher::Instance.get();
  CarCategorySwitcher* categories = _carCtgSwitcher.get();
  // An ALL letter or category leaves its filter where it is. An S Muscle level sets both, and the
  // locks come last so that these changes get through.
  if (_currLevel.CarRating != CarRatingLetter::ALL && letters) letters->ChangeToggle(ToString(_currLevel.CarRating));
  if (_currLevel.CarCategory != CarClass::ALL && categories) categories->ChangeToggle(_currLevel.CarCategory);
  // The player chooses within the level's letter or category.
  if (letters) letters->BlockedToggleChange(true);
  if (categories) categories->BlockedToggleChange(true);
}

void LocalLevelPopup::OpenWindowInitialized() {
  // Copies, because OpenWindow takes references and writes to these very members, and the level
  // list is reloaded in between.
  const LevelsList cup = _currLevelList;
  const LocalLevel level = _currLevel;
  if (CareerLevelsContainer* career = CareerLevelsContainer::Instance.get()) career->LoadCareerTrackList(cup);
  OpenWindow(cup, level, false);
}
