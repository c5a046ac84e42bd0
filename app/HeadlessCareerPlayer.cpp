/*
 * Plays a list of career levels by pressing the menu's own widgets, a small move per call of
 * InMenu(), and tells what it did through note_. A state machine keeps the place: step_ says what
 * is being tried, frames_ for how long, next_ which track is due. A track leads from the career
 * section to its cup, the popup, at times the garage, and Play; after the last one come the opened
 * cups, a reward and quick play. A helper that returns false leaves the rest to a later frame, and
 * some helpers move step_ themselves.
 */
#include "app/HeadlessCareerPlayer.h"

#include <algorithm>
#include <cstdlib>

#include "app/HeadlessPlayer.h"
#include "app/Scenes.h"
#include "core/config/CarsContainer.h"
#include "core/config/ConfigContainer.h"
#include "core/config/LocalLevelsContainer.h"
#include "core/profile/PlayerInventory.h"
#include "core/profile/PlayerWallet.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiDriver.h"
#include "garage/CarsGarageLoader.h"
#include "progression/career/CareerCompletitionCalculator.h"
#include "progression/career/CareerLevelsContainer.h"
#include "progression/career/LocalLevelPopup.h"
#include "progression/career/RewardItem.h"
#include "race/run/TrackDataBus.h"

namespace {

const char* currencyName(Currency c) { return c == Currency::Gold ? "Gold" : c == Currency::Bucks ? "Bucks" : "Nuts"; }

// Takes the name of the level's first track file, or "level 4" for track 4 when there is none.
// tileOf() builds the tile's path from the same name, so a change here also changes which object
// is pressed.
std::string levelName(const LocalLevel& level) {
  auto* levels = ConfigContainer::GetConfigFile<LocalLevelsContainer>();
  auto files = levels ? levels->GetTrackFiles(level.TrackID) : std::array<const TextRef*, 2>{};
  return files[0] ? files[0]->name() : "level " + std::to_string(level.TrackID);
}

std::string cupButton(const LevelsList& cup) { return std::string(Scenes::kCupButtons) + "/Cup" + std::to_string(cup.ListID); }

// What Info holds depends on the type: an amount for the currencies, an index into Cars for a car.
// "3" becomes the name of Cars[3]; an index outside the list is printed as it stands, as in "car
// 99".
std::string rewardText(const RewardMedalsPair& reward) {
  switch (reward.RewardType) {
    case RewardType::Bucks: return reward.Info + " Bucks";
    case RewardType::Gold: return reward.Info + " Gold";
    case RewardType::Nuts: return reward.Info + " Nuts";
    case RewardType::Car: {
      auto* cars = ConfigContainer::GetConfigFile<CarsContainer>();
      const int i = std::atoi(reward.Info.c_str());
      if (cars && i >= 0 && i < static_cast<int>(cars->Cars.size())) return "the car " + cars->Cars[static_cast<std::size_t>(i)].Name;
      return "car " + reward.Info;
    }
    case RewardType::Wheels: return "wheels " + reward.Info;
    case RewardType::Sign: return "sign " + reward.Info;
    case RewardType::Paint: return "paint " + reward.Info;
    default: return "reward " + reward.Info;
  }
}

std::string listText(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
  return text.empty() ? "none" : text;
}

// The career section shows; a tap on its tab otherwise.
bool inCareer() {
  // Reports the state found on entry: when it has to press the tab it still returns false, and the
  // caller looks again on the next frame.
  if (engine::ui::findObject(std::string(Scenes::kSections) + "/Career")) return true;
  engine::ui::click(Scenes::kCareerTab);
  return false;
}

// The home section's quick-play panel: the cup it names and that cup's completion; empty without one.
constexpr const char* kQuickPlayPanel = "MenuCanvas/Sections/Home/QuickPlay";

std::string quickPlayText() {
  auto text = [](const std::string& path) -> std::string {
    engine::GameObject* go = engine::ui::findObject(path);
    const engine::Text* label = go ? go->getComponentInChildren<engine::Text>() : nullptr;
    return label ? label->text : std::string();
  };
  const std::string name = text(std::string(kQuickPlayPanel) + "/CupName");
  if (name.empty()) return {};
  const std::string percent = text(std::string(kQuickPlayPanel) + "/Percents");
  return name + (percent.empty() ? std::string() : " (" + percent + ")");
}

// With no calculator there is nothing to wait for, so that counts as done; otherwise the steps
// that wait on it would run out of patience.
bool counted() {
  const auto* count = CareerCompletitionCalculator::Instance.get();
  return !count || count->GainedMedalsAmountLoaded;
}

std::string tileOf(const LocalLevel& level) { return std::string(Scenes::kCareerTiles) + "/" + levelName(level); }

bool popupShown() {
  LocalLevelPopup* popup = LocalLevelPopup::Instance.get();
  return popup && popup->_window && popup->_window->activeInHierarchy();
}

}  // namespace

HeadlessCareerPlayer::HeadlessCareerPlayer(std::vector<int> tracks, Note note)
    : tracks_(std::move(tracks)), note_(std::move(note)) {}

// Gives -1 once TookNextTrack() has been called or the list is used up. With tracks {4, 7} it
// first gives 4; TookNextTrack() then moves next_ to 1, so this gives -1 and track 7 is left to
// InMenu().
int HeadlessCareerPlayer::NextTrack() const {
  return tookNextTrack_ || next_ >= tracks_.size() ? -1 : tracks_[next_];
}

void HeadlessCareerPlayer::TookNextTrack() {
  tookNextTrack_ = true;
  ++next_;
}

// Restarting the count gives the new step its full patience, so steps should change through here
// rather than by setting step_ alone.
void HeadlessCareerPlayer::go(Step next) {
  step_ = next;
  frames_ = 0;
}

// Ends in kDone, so InMenu() returns true from then on and the caller doesn't keep waiting;
// gaveUp_ tells this end from a normal one.
void HeadlessCareerPlayer::giveUp(const std::string& why) {
  note_("gave up in the career: " + why);
  gaveUp_ = true;
  go(kDone);
}

// Both pointers are null when the configuration is absent, the list is used up or no cup holds the
// track. If several cups hold it, the first in list order wins. The pointers lead into the
// configuration's own lists.
std::pair<const LevelsList*, const LocalLevel*> HeadlessCareerPlayer::level() const {
  auto* levels = ConfigContainer::GetConfigFile<LocalLevelsContainer>();
  if (!levels || next_ >= tracks_.size()) return {};
  for (const LevelsList& cup : levels->LevelsLists)
    for (const LocalLevel& level : cup.Levels)
      if (level.TrackID == tracks_[next_]) return {&cup, &level};
  return {};
}

// Two passes, so an owned car wins over one that has to be bought, wherever they stand in the
// list; within a pass the first that fits is taken, not the cheapest. A car fits when it isn't
// hidden, its class equals the level's category and its letter matches, with ALL accepting every
// letter. Returns null if none fits.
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
  // Indexed by step_, so the order must follow the Step enum; kDone has no entry because it
  // returns above.
  static const char* steps[] = {"looking at quick play",   "opening the career",  "opening the level's cup",
                                "opening the level's popup", "choosing a car in the garage", "pressing Play",
                                "looking at the cups",     "gathering a reward",  "going home",
                                "looking at quick play"};
  // frames_ is raised before the test, so a step gets kPatience calls and the one after them gives
  // up.
  if (++frames_ > kPatience) {
    giveUp(std::string("stuck at ") + steps[step_]);
    return true;
  }
  LocalLevelPopup* popup = LocalLevelPopup::Instance.get();
  const auto [cup, found] = level();
  // Skips a track the configuration doesn't know. Without a configuration the lookup fails for
  // every track, so nothing is skipped then and the step waits instead.
  if (step_ != kDone && next_ < tracks_.size() && !found && ConfigContainer::GetConfigFile<LocalLevelsContainer>()) {
    note_("no career level " + std::to_string(tracks_[next_]));
    ++next_;
    go(kOpenCareer);
    return false;
  }
  switch (step_) {
    case kQuickPlay:
      // The home section the menu opens on: quick play names its cup once the career is counted (a
      // few frames for the panel to take it).
      if (!counted() || frames_ < 3) return false;
      // The career opens from its tab, so that the cup list is seen before the road.
      if (const std::string shown = quickPlayText(); !shown.empty()) note_("quick play names " + shown);
      go(kOpenCareer);
      return false;
    case kOpenCareer:
      if (next_ >= tracks_.size()) {
        // lastCup_ is set when a level is played, so without one there is no cup to look back at
        // and the road ends here.
        go(lastCup_ ? kCupsAfter : kDone);
        return step_ == kDone;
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
      // openPopup() may already have moved step_, by skipping the level or going back to the cup,
      // so the step must not be set again after a false.
      if (!popup || !found || !openPopup(*found)) return false;
      const Car* car = popup->CurrentCar();
      // A level asking for a car category the popup's car lacks: the player chooses one in the garage.
      if (!choseInGarage_ && found->CarCategory != CarClass::ALL && car->Class != found->CarCategory) {
        // With no fitting car, or if the press isn't taken, control falls through to Play with the
        // car the popup picked. Once a garage visit has succeeded, choseInGarage_ makes later
        // levels skip it.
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
        // Set right after the press, so that the next call in the menu goes on with the next
        // track. lastCup_ ends up as the cup of the last level played, the one whose reward is
        // gathered.
        lastCup_ = cup;
        ++next_;
        go(kOpenCareer);
      }
      return false;
    }
    case kCupsAfter: {
      // The cups the road's medals opened: the cup list once the menu has counted them again.
      if (!inCareer() || !counted()) return false;
      if (engine::ui::findObject(Scenes::kCareerLevelList)) {
        engine::ui::click(Scenes::kCareerLevelListBack);
        return false;
      }
      if (!engine::ui::findObject(Scenes::kCupButtons)) return false;
      // Opened by the road means open now and absent from cupsBefore_: with A before and A, B now,
      // the result is B.
      cupsOpened_.clear();
      for (const std::string& name : openCups())
        if (std::find(cupsBefore_.begin(), cupsBefore_.end(), name) == cupsBefore_.end()) cupsOpened_.push_back(name);
      note_("the cups open now: " + listText(openCups()) + "; opened by the road: " + listText(cupsOpened_));
      go(kGather);
      return false;
    }
    case kGather:
      if (gather()) go(kHome);
      return false;
    case kHome:
      if (engine::ui::click(Scenes::kHomeTab)) go(kHomeQuickPlay);
      return false;
    case kHomeQuickPlay: {
      // Quick play takes its cup anew each time the home section shows.
      if (const std::string shown = quickPlayText(); !shown.empty()) {
        quickPlay_ = shown;
        note_("quick play names " + shown);
      }
      const auto* count = CareerCompletitionCalculator::Instance.get();
      const int medals = count && lastCup_ ? count->GetGainedMedalsInTrackList(*lastCup_) : 0;
      note_("the career after the road: " + (lastCup_ ? lastCup_->Name : std::string("no cup")) + " holds " +
            std::to_string(medals) + " medals; reward gathered: " + (gathered_.empty() ? std::string("none") : gathered_) +
            "; cups opened: " + listText(cupsOpened_) + "; quick play names " + (quickPlay_.empty() ? std::string("nothing (no quick-play panel)") : quickPlay_));
      go(kDone);
      return true;
    }
    case kDone:
      break;
  }
  return true;
}

std::vector<std::string> HeadlessCareerPlayer::openCups() const {
  std::vector<std::string> open;
  for (const LevelsList* cup : CareerCompletitionCalculator::CareerCups()) {
    const std::string button = cupButton(*cup);
    auto* b = engine::ui::findWidget<engine::Button>(button);
    if (b && b->interactable() && !engine::ui::findObject(button + "/Lock")) open.push_back(cup->Name);
  }
  return open;
}

bool HeadlessCareerPlayer::gather() {
  const LevelsList& cup = *lastCup_;
  // The cup's level list, its reward row with it.
  if (!cup.Levels.empty() && !engine::ui::findObject(tileOf(cup.Levels.front()))) {
    if (engine::ui::findObject(Scenes::kCareerLevelList)) engine::ui::click(Scenes::kCareerLevelListBack);
    else engine::ui::click(cupButton(cup));
    return false;
  }
  engine::GameObject* row = engine::ui::findObject(std::string(Scenes::kCareerLevelList) + "/Rewards");
  if (!row) return false;
  const std::vector<RewardItem*> cells = row->getComponentsInChildren<RewardItem>();
  // The cell's position doubles as the reward's number in the inventory, so the order of the cells
  // must match it. The loop returns at the first reward gathered, so one is taken even if several
  // are ready.
  for (std::size_t i = 0; i < cells.size(); ++i) {
    RewardLinks* links = cells[i]->_rewardLinks.get();
    if (!links || !links->CanGatherGO || !links->CanGatherGO->activeInHierarchy() || !links->GatherButton) continue;
    const std::string before = HeadlessPlayer::WalletText();
    if (!links->GatherButton->click()) return false;
    const bool kept = PlayerInventory::IsRewardOpened(cup.ListID, static_cast<int>(i));
    const bool marked = links->GatheredMark && links->GatheredMark->activeInHierarchy();
    gathered_ = rewardText(cells[i]->_reward) + " at " + std::to_string(cells[i]->_reward.NeededMedals) + " medals of " + cup.Name;
    note_("gathered the milestone reward " + gathered_ + ": " + (marked ? "marked gathered" : "NOT marked gathered") +
          (kept ? ", kept in the inventory" : ", NOT kept in the inventory") + "; wallet " + before + " -> " + HeadlessPlayer::WalletText());
    return true;
  }
  note_("no milestone reward of " + cup.Name + " to gather (" + std::to_string(cells.size()) + " cells)");
  return true;
}

bool HeadlessCareerPlayer::openCup(const LevelsList& cup, const LocalLevel& level) {
  // The tile being there is the goal, whatever brought it up; the paths below make at most one
  // press and return false, leaving this check to the next call.
  if (engine::ui::findObject(tileOf(level))) return true;
  // The cup buttons and the tiles' locks read the career's count: a player waits for it.
  if (!counted()) return false;
  // Another cup's level list: back to the cups.
  if (engine::ui::findObject(Scenes::kCareerLevelList)) {
    engine::ui::click(Scenes::kCareerLevelListBack);
    return false;
  }
  if (!lookedAtCups_ && engine::ui::findObject(Scenes::kCupButtons)) {
    // Noted once, on the first look at the cup list, as the state that the later list is compared
    // with.
    lookedAtCups_ = true;
    cupsBefore_ = openCups();
    note_("the cups open: " + listText(cupsBefore_));
  }
  const std::string button = cupButton(cup);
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
    // Skipping a level has two halves: next_ moves past it, and kOpenCareer starts the next one or
    // handles the end of the list. Without the first, the same locked tile would come up again.
    ++next_;
    go(kOpenCareer);
    return false;
  }
  // The tile opens the popup, which picks the car; without one of the level's letter or category it
  // says so and stays shut.
  engine::ui::click(tile);
  // The popup is expected within the press itself: if it isn't shown with a car by now, the level
  // is skipped, not tried again.
  if (popupShown() && LocalLevelPopup::Instance->CurrentCar()) {
    note_("the tile of " + levelName(level) + " opened its popup, which picked the car " + LocalLevelPopup::Instance->CurrentCar()->Name);
    return true;
  }
  note_("no car of its class for the career level " + std::to_string(level.TrackID));
  ++next_;
  go(kOpenCareer);
  return false;
}

// Buys, selects and applies garageCar_ in stages over several calls; kOpenPopup sets that pointer
// before it enters this step.
bool HeadlessCareerPlayer::pickInGarage() {
  const Car& car = *garageCar_;
  CarsGarageLoader* garage = CarsGarageLoader::Instance.get();
  if (!garage || !engine::ui::findObject(Scenes::kGaragePage)) return false;
  const std::string icon = std::string(Scenes::kGarageGrid) + "/" + car.Name;
  if (!PlayerInventory::IsCarBought(car.ID)) {
    // A purchase counts once the inventory has it; returning false lets the next call find the car
    // owned and go on to selecting it.
    if (engine::ui::click(icon) && engine::ui::click(Scenes::kGarageBuy) && PlayerInventory::IsCarBought(car.ID))
      note_("bought " + car.Name + " for " + std::to_string(car.Price) + " " + currencyName(car.Currency) +
            " in the garage's list held to the level's letter and category");
    return false;
  }
  // Compares addresses, so the garage and carFor() must point into the same Cars list; an equal
  // copy would not match, and the icon would be pressed until patience ran out.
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
