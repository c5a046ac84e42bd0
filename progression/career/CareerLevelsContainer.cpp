/*
 * Fills and empties the level list of one cup and switches between it and the cup list. Opening by
 * record looks up the cup's index and goes through LoadCareerTracks(), which shows the panel,
 * builds the reward row from the calculator's medal count and then makes one tile per level from a
 * template. BackButton() undoes this. The medal count is read at the moment of opening, so a cup
 * opened before the calculator has counted it shows 0 medals.
 */
#include "progression/career/CareerLevelsContainer.h"

#include "core/config/ConfigContainer.h"
#include "core/config/LocalLevelsContainer.h"
#include "core/config/RewardsContainer.h"
#include "engine/base/Error.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "progression/career/CareerCompletitionCalculator.h"
#include "progression/career/CareerWidgets.h"
#include "progression/career/CupIcon.h"
#include "progression/career/LevelObjectData.h"
#include "progression/career/LocalLevelPopup.h"
#include "progression/career/RewardItem.h"

engine::Ptr<CareerLevelsContainer> CareerLevelsContainer::Instance;

namespace {
// A destroyed child can stay in the list until a later frame; the pending check keeps it from
// being destroyed twice.
void destroyChildren(engine::GameObject* parent) {
  if (!parent) return;
  for (engine::Transform* child : parent->transform().children())
    if (!child->gameObject().destroyPending()) engine::GameObject::destroy(&child->gameObject());
}
}  // namespace

void CareerLevelsContainer::awake() {
  Instance = this;
  _localLevelsContainer = ConfigContainer::GetConfigFile<LocalLevelsContainer>();
  CareerWidgets::SetActive(_testTracksIcon, false);
}

void CareerLevelsContainer::onDestroy() {
  // Cleared only if it still points here, so that a newer container keeps its place.
  if (Instance.get() == this) Instance = nullptr;
}

const LocalLevelsContainer* CareerLevelsContainer::Levels() {
  // Tries again on each use until the configuration is there, in case it was not yet loaded in
  // awake().
  if (!_localLevelsContainer) _localLevelsContainer = ConfigContainer::GetConfigFile<LocalLevelsContainer>();
  return _localLevelsContainer;
}

std::vector<CupIcon*> CareerLevelsContainer::SortByConfig(const std::vector<CupIcon*>& icons) {
  const auto* levels = ConfigContainer::GetConfigFile<LocalLevelsContainer>();
  if (!levels) return {};
  // One slot per configured cup, so the slot number carries the order. For cups 1, 2, 3 and
  // buttons 3, 1 the slots are {1, empty, 3}, and the second pass closes the gap to {1, 3}.
  std::vector<CupIcon*> slots(levels->LevelsLists.size(), nullptr);
  for (CupIcon* icon : icons) {
    if (!icon || icon->CupID == 0) continue;
    for (std::size_t i = 0; i < levels->LevelsLists.size(); ++i)
      if (levels->LevelsLists[i].ListID == icon->CupID) {
        slots[i] = icon;
        break;
      }
  }
  std::vector<CupIcon*> sorted;
  for (CupIcon* icon : slots)
    if (icon) sorted.push_back(icon);
  return sorted;
}

// The index is checked before any panel changes, so a bad one leaves the screen as it was.
void CareerLevelsContainer::LoadCareerTracks(int tracksListIndex) {
  const LocalLevelsContainer* levels = Levels();
  const LevelsList* found = levels ? engine::checkedAt(levels->LevelsLists, tracksListIndex) : nullptr;
  if (!found) {
    engine::Log::error("CareerLevelsContainer: no cup at index " + std::to_string(tracksListIndex));
    return;
  }
  const LevelsList cup = *found;  // the tiles keep their own copies
  CareerWidgets::SetActive(_playEpisodesMenu, true);
  SetRewards(cup);
  engine::GameObject* container = _tracksIconsContainer.get();
  for (const LocalLevel& level : cup.Levels) {
    engine::GameObject* go =
        container ? engine::Templates::instantiate(_trackIconPrefab, &container->transform()) : nullptr;
    LevelObjectData* tile = go ? go->getComponent<LevelObjectData>() : nullptr;
    if (tile) {
      const TextRef* file = levels->GetTrackFiles(level.TrackID)[0];
      if (file) go->setName(file->name());  // a tile is found by its track's name
    }
    // A missing container ends up here too, as no tile can be made without a parent. The template
    // is the same for all levels, so the loop stops at the first failure; the cup list is still
    // hidden below, and the level list stays open.
    if (!tile) {
      engine::Log::error("CareerLevelsContainer: the level tile template \"" + _trackIconPrefab + "\" made no tile");
      break;
    }
    // The click handler outlives this call, so it holds the popup as a Ptr and looks again at the
    // click; if the popup is gone, the click opens nothing.
    engine::Ptr<LocalLevelPopup> popup = _localLevelPopup;
    tile->Init(level, cup, popup, [popup, cup, level] {
      if (LocalLevelPopup* p = popup.get()) p->OpenWindow(cup, level, true);
    });
  }
  CareerWidgets::SetActive(_playMenu, false);
}

// Compares whole records, so a cup that differs in one field from the configured one is not found,
// and no panel changes.
void CareerLevelsContainer::LoadCareerTrackList(const LevelsList& cup) {
  const LocalLevelsContainer* levels = Levels();
  if (levels)
    for (std::size_t i = 0; i < levels->LevelsLists.size(); ++i)
      if (levels->LevelsLists[i] == cup) return LoadCareerTracks(static_cast<int>(i));
  engine::Log::warning("CareerLevelsContainer: the cup \"" + cup.Name + "\" is not one of the configured cups");
}

void CareerLevelsContainer::SetRewards(const LevelsList& cup) {
  const CareerCompletitionCalculator* calculator = CareerCompletitionCalculator::Instance.get();
  const int medals = calculator ? calculator->GetGainedMedalsInTrackList(cup) : 0;
  // Written before the checks below, so the medal count shows even when the reward row can't be
  // built.
  if (auto* text = _gainedMedals.get()) text->text = engine::text::toString(medals);
  const auto* rewards = ConfigContainer::GetConfigFile<RewardsContainer>();
  engine::GameObject* container = _rewardsContainer.get();
  if (!rewards || !container) return;
  for (std::size_t i = 0; i < cup.Rewards.size(); ++i) {
    const RewardMedalsPair& reward = cup.Rewards[i];
    const GORef* cell = rewards->GetRewardByType(reward.RewardType);
    engine::GameObject* go = cell ? engine::Templates::instantiate(cell->path, &container->transform()) : nullptr;
    RewardItem* item = go ? go->getComponent<RewardItem>() : nullptr;
    if (!item) {
      engine::Log::warning("CareerLevelsContainer: no reward cell for reward type " +
                           std::to_string(static_cast<int>(reward.RewardType)));
      continue;
    }
    // Read from the cup's list and not from the last cell made, so a milestone whose cell was left
    // out still counts. With milestones 2, 5 and 8 the third cell starts at 5 even if the second
    // has no cell.
    const int previousNeeded = i == 0 ? 0 : cup.Rewards[i - 1].NeededMedals;
    item->Init(static_cast<int>(i), reward, medals, previousNeeded, cup.ListID);
  }
}

void CareerLevelsContainer::BackButton() {
  ClearLoadedTracksIcons();
  ClearRewards();
  CareerWidgets::SetActive(_playMenu, true);
}

void CareerLevelsContainer::ClearLoadedTracksIcons() {
  engine::GameObject* container = _tracksIconsContainer.get();
  destroyChildren(container);
  // The tiles' parent is moved by scrolling; without this the next cup would open at the old
  // scroll position.
  if (auto* rect = container ? container->getComponent<engine::RectTransform>() : nullptr) rect->anchoredPosition = {0, 0};
  CareerWidgets::SetActive(_playEpisodesMenu, false);
}

void CareerLevelsContainer::ClearRewards() { destroyChildren(_rewardsContainer.get()); }
