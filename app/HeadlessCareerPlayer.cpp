#include "app/HeadlessCareerPlayer.h"

#include "app/Scenes.h"
#include "core/config/CarsContainer.h"
#include "core/config/ConfigContainer.h"
#include "core/config/LocalLevelsContainer.h"
#include "core/profile/PlayerInventory.h"
#include "core/profile/PlayerWallet.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiDriver.h"
#include "garage/CarsGarageLoader.h"
#include "progression/career/CareerCompletitionCalculator.h"
#include "progression/career/CareerLevelsContainer.h"
#include "progression/career/LocalLevelPopup.h"
#include "race/run/TrackDataBus.h"

namespace {

const char* currencyName(Currency c) { return c == Currency::Gold ? "Gold" : c == Currency::Bucks ? "Bucks" : "Nuts"; }

std::string levelName(const LocalLevel& level) {
  auto* levels = ConfigContainer::GetConfigFile<LocalLevelsContainer>();
  auto files = levels ? levels->GetTrackFiles(level.TrackID) : std::array<const TextRef*, 2>{};
  return files[0] ? files[0]->name() : "level " + std::to_string(level.TrackID);
}

// The career section's cup buttons, "Cup" + the cup's ListID.
constexpr const char* kCups = "MenuCanvas/Sections/Career/CareerLevels/CupList/Cups";

std::string tileOf(const LocalLevel& level) { return std::string(Scenes::kCareerTiles) + "/" + levelName(level); }

bool popupShown() {
  LocalLevelPopup* popup = LocalLevelPopup::Instance.get();
  return popup && popup->_window && popup->_window->activeInHierarchy();
}

}  // namespace

HeadlessCareerPlayer::HeadlessCareerPlayer(std::vector<int> tracks, Note note)
    : tracks_(std::move(tracks)), note_(std::move(note)) {}

int HeadlessCareerPlayer::NextTrack() const {
  return tookNextTrack_ || next_ >= tracks_.size() ? -1 : tracks_[next_];
}

void HeadlessCareerPlayer::TookNextTrack() {
  tookNextTrack_ = true;
  ++next_;
}

void HeadlessCareerPlayer::go(Step next) {
  step_ = next;
  frames_ = 0;
}

void HeadlessCareerPlayer::giveUp(const std::string& why) {
  note_("gave up in the career: " + why);
  gaveUp_ = true;
  go(kDone);
}

std::pair<const LevelsList*, const LocalLevel*> HeadlessCareerPlayer::level() const {
  auto* levels = ConfigContainer::GetConfigFile<LocalLevelsContainer>();
  if (!levels || next_ >= tracks_.size()) return {};
  for (const LevelsList& cup : levels->LevelsLists)
    for (const LocalLevel& level : cup.Levels)
      if (level.TrackID == tracks_[next_]) return {&cup, &level};
  return {};
}

const Car* HeadlessCareerPlayer::carFor(const LocalLevel& level) const {
  auto* cars = ConfigContainer::GetConfigFile<CarsContainer>();
  PlayerWallet* wallet = PlayerWallet::Instance.get();
  if (!cars) return nullptr;
  auto fits = [&](const Car& car) {
    return !car.Hidden && car.Class == level.CarCategory &&
           (level.CarRating == CarRatingLetter::ALL || car.RatingLetter == ToString(level.CarRating));
  };
  for (const Car& car : cars->Cars)
    if (fits(car) && PlayerInventory::IsCarBought(car.ID)) return &car;
  for (const Car& car : cars->Cars)
    if (fits(car) && wallet && wallet->IsEnoughMoney(car.Currency, car.Price)) return &car;
  return nullptr;
}

bool HeadlessCareerPlayer::InMenu() {
  if (step_ == kDone) return true;
  static const char* steps[] = {"opening the career", "opening the level's cup", "opening the level's popup",
                                "choosing a car in the garage", "pressing Play"};
  if (++frames_ > kPatience) {
    giveUp(std::string("stuck at ") + steps[step_]);
    return true;
  }
  LocalLevelPopup* popup = LocalLevelPopup::Instance.get();
  const auto [cup, found] = level();
  if (step_ != kDone && next_ < tracks_.size() && !found && ConfigContainer::GetConfigFile<LocalLevelsContainer>()) {
    note_("no career level " + std::to_string(tracks_[next_]));
    ++next_;
    go(kOpenCareer);
    return false;
  }
  switch (step_) {
    case kOpenCareer:
      if (next_ >= tracks_.size()) {
        go(kDone);
        return true;
      }
      // The career section first: runs launched from there are career runs.
      if (!engine::ui::findObject(std::string(Scenes::kSections) + "/Career") ||
          TrackDataBus::Instance().Data.TrackMenuCaller != MenuCaller::Carrier) {
        if (engine::ui::click(Scenes::kCareerTab)) note_("opened the career");
        return false;
      }
      go(kOpenCup);
      return false;
    case kOpenCup:
      if (found && openCup(*cup, *found)) go(kOpenPopup);
      return false;
    case kOpenPopup: {
      if (!popup || !found || !openPopup(*found)) return false;
      const Car* car = popup->CurrentCar();
      // A level asking for a car category the popup's car lacks: the player chooses one in the garage.
      if (!choseInGarage_ && found->CarCategory != CarClass::ALL && car->Class != found->CarCategory) {
        garageCar_ = carFor(*found);
        if (garageCar_ && engine::ui::click(Scenes::kCareerSelectCar)) {
          note_("pressed select-car on the popup of " + levelName(*found) + " (letter " + ToString(found->CarRating) +
                ", category " + ToString(found->CarCategory) + "; the popup's car " + car->Name + " is " +
                ToString(car->Class) + ")");
          go(kPickInGarage);
          return false;
        }
      }
      go(kPlay);
      return false;
    }
    case kPickInGarage:
      if (pickInGarage()) go(kPlay);
      return false;
    case kPlay: {
      if (!popup || !popupShown()) return false;
      const std::string carName = popup->CurrentCar() ? popup->CurrentCar()->Name : std::string();
      if (engine::ui::click(Scenes::kCareerPlay)) {
        note_("played the career level " + TrackDataBus::Instance().Data.TrackName + " with the car " + carName);
        ++next_;
        go(kOpenCareer);
      }
      return false;
    }
    case kDone:
      break;
  }
  return true;
}

bool HeadlessCareerPlayer::openCup(const LevelsList& cup, const LocalLevel& level) {
  if (engine::ui::findObject(tileOf(level))) return true;
  // The cup buttons and the tiles' locks read the career's count: a player waits for it.
  if (const auto* count = CareerCompletitionCalculator::Instance.get(); count && !count->GainedMedalsAmountLoaded) return false;
  // Another cup's level list: back to the cups.
  if (engine::ui::findObject(Scenes::kCareerLevelList)) {
    engine::ui::click(Scenes::kCareerLevelListBack);
    return false;
  }
  const std::string button = std::string(kCups) + "/Cup" + std::to_string(cup.ListID);
  if (engine::ui::findObject(button)) {
    if (engine::ui::click(button)) note_("opened the cup " + cup.Name);
    return false;
  }
  // A cup without a button (the tutorial's): its level list as the button would open it.
  auto* levels = ConfigContainer::GetConfigFile<LocalLevelsContainer>();
  CareerLevelsContainer* container = CareerLevelsContainer::Instance.get();
  if (!levels || !container) return false;
  const int index = levels->GetLevelListIndexByName(cup.Name);
  if (index < 0) return false;
  container->LoadCareerTracks(index);
  note_("opened the level list of " + cup.Name + ", which has no cup button");
  return false;
}

bool HeadlessCareerPlayer::openPopup(const LocalLevel& level) {
  if (popupShown()) return true;
  const std::string tile = tileOf(level);
  auto* button = engine::ui::findWidget<engine::Button>(tile);
  if (!button) {
    go(kOpenCup);  // the level list went away
    return false;
  }
  if (!button->interactable()) {
    note_("the tile of " + levelName(level) + " is locked: skipped");
    ++next_;
    go(kOpenCareer);
    return false;
  }
  // The tile opens the popup, which picks the car; without one of the level's letter or category it
  // says so and stays shut.
  engine::ui::click(tile);
  if (popupShown() && LocalLevelPopup::Instance->CurrentCar()) return true;
  note_("no car of its class for the career level " + std::to_string(level.TrackID));
  ++next_;
  go(kOpenCareer);
  return false;
}

bool HeadlessCareerPlayer::pickInGarage() {
  const Car& car = *garageCar_;
  CarsGarageLoader* garage = CarsGarageLoader::Instance.get();
  if (!garage || !engine::ui::findObject(Scenes::kGaragePage)) return false;
  const std::string icon = std::string(Scenes::kGarageGrid) + "/" + car.Name;
  if (!PlayerInventory::IsCarBought(car.ID)) {
    if (engine::ui::click(icon) && engine::ui::click(Scenes::kGarageBuy) && PlayerInventory::IsCarBought(car.ID))
      note_("bought " + car.Name + " for " + std::to_string(car.Price) + " " + currencyName(car.Currency) +
            " in the garage's list held to the level's letter and category");
    return false;
  }
  if (garage->CurrentCar != &car) {
    engine::ui::click(icon);
    return false;
  }
  // Applying in pick mode takes the garage back to the career, which reopens the popup with the car.
  if (!popupShown()) engine::ui::click(Scenes::kGarageApply);
  LocalLevelPopup* popup = LocalLevelPopup::Instance.get();
  if (!popupShown() || !popup || popup->CurrentCar() != &car) return false;
  note_("applied " + car.Name + ": the garage went back to the career and reopened the popup of " +
        levelName(popup->CurrentLevel()) + " with it");
  choseInGarage_ = true;
  return true;
}
