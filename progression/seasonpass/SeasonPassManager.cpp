/*
 * Builds the season-pass window in two stages. Init loads the configurations and the saved states
 * and places the featured icons at once; a routine then waits for the career medal count before it
 * makes the level rows, derives the level from them and draws the progress. Medals are read from
 * the counter on each call, while the level is worked out once and kept.
 */
#include "progression/seasonpass/SeasonPassManager.h"

#include <algorithm>

#include "core/config/ConfigContainer.h"
#include "core/config/RewardsContainer.h"
#include "core/config/SeasonPassConfig.h"
#include "engine/base/Log.h"
#include "engine/base/Math.h"
#include "engine/base/Text.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Graphic.h"
#include "progression/career/TotalCareerCompletitionCounter.h"
#include "progression/seasonpass/SeasonPassRewardPair.h"
#include "progression/seasonpass/SeasonPassStatesTracker.h"
#include "progression/shop/CarTuneIconInstaller.h"

engine::Ptr<SeasonPassManager> SeasonPassManager::Instance;

void SeasonPassManager::Init(engine::Component& sender) {
  Instance = this;
  _passConfig = ConfigContainer::GetConfigFile<SeasonPassConfig>();
  _rewardsConfig = ConfigContainer::GetConfigFile<RewardsContainer>();
  // The saved states have to be in the tracker before SetRewards runs, since it asks for the state
  // of each row.
  SeasonPassStatesTracker::LoadRewardsData(engine::KeyValueStore::global().getString(SeasonPassStatesTracker::kStatesKey, ""));
  SetUpPreviewRewardsIcons();
  // The routine is started on the sender, not on this object, so it may still be running when this
  // object is gone; that is why it takes a handle and checks it after the wait.
  sender.startRoutine(SetUpRoutine(this), "SeasonPass");
}

void SeasonPassManager::Open() {
  if (auto* window = _window.get()) window->setActive(true);
}

void SeasonPassManager::Close() {
  if (auto* window = _window.get()) window->setActive(false);
}

void SeasonPassManager::SetOnGather(const engine::Object& owner, std::function<void()> callback) {
  // Keeping a life token instead of the owner itself lets this function outlive the owner: a
  // gathering reply that comes later finds the token expired and does nothing.
  OnGather = [life = owner.lifeToken(), callback = std::move(callback)] {
    if (!life.expired() && callback) callback();
  };
}

void SeasonPassManager::SetUpPreviewRewardsIcons() {
  engine::GameObject* container = _previewRewardsContainer.get();
  if (!_passConfig || !container) return;
  const std::size_t shown = std::min<std::size_t>(3, _passConfig->PromoRewards.size());
  for (std::size_t i = 0; i < shown; ++i) {
    const PromoRewards& promo = _passConfig->PromoRewards[i];
    const std::string* path = nullptr;
    // The three tuning kinds share one template and differ only in the type passed to the icon's
    // Init. Another kind leaves path null and is skipped, yet it still uses up one of the three
    // places.
    switch (promo.RewardType) {
      case RewardType::Car: path = &_carIcon; break;
      case RewardType::Wheels:
      case RewardType::Sign:
      case RewardType::Paint: path = &_tuneIcon; break;
      default: break;
    }
    if (!path) continue;
    engine::GameObject* go = engine::Templates::instantiate(*path, &container->transform());
    if (CarTuneIconInstaller* icon = go ? go->getComponent<CarTuneIconInstaller>() : nullptr)
      icon->Init(promo.ID, promo.RewardType);
    else
      engine::Log::error("SeasonPassManager: the featured reward template \"" + *path + "\" made no icon");
  }
}

engine::Routine SeasonPassManager::SetUpRoutine(engine::Ptr<SeasonPassManager> self) {
  // The wait reads the handle this routine keeps: a capture of a copy inside the co_await would be
  // destroyed twice by this compiler.
  const engine::Ptr<SeasonPassManager>* handle = &self;
  co_await engine::waitUntil([handle] {
    const SeasonPassManager* manager = handle->get();
    const TotalCareerCompletitionCounter* counter = manager ? manager->_medalsCounter.get() : nullptr;
    // A missing counter ends the wait as well, so that the check below can log it; otherwise the
    // routine would wait forever without a word.
    return !manager || !counter || counter->HasCounted;
  });
  SeasonPassManager* manager = self.get();
  if (!manager) co_return;
  if (!manager->_medalsCounter.get()) {
    engine::Log::error("SeasonPassManager: no career medal counter; the pass stays empty");
    co_return;
  }
  if (!manager->_passConfig) {
    engine::Log::error("SeasonPassManager: no SeasonPassConfig; the pass stays empty");
    co_return;
  }
  // The order matters: the level is counted from the rows, and the progress needs both.
  // Initialized comes last so that the waiting SeasonPassButton does not read a level that is
  // still 0. The early exits above leave it false, and that button then stays undrawn.
  manager->SetRewards();
  manager->CalculateCurrentLvl();
  manager->ShowProgress();
  manager->Initialized = true;
}

int SeasonPassManager::GetCurrentMedals() const {
  const TotalCareerCompletitionCounter* counter = _medalsCounter.get();
  return counter ? counter->GetTotalGainedMedals() : 0;
}

int SeasonPassManager::LevelsCount() const { return _passConfig ? static_cast<int>(_passConfig->Rewards.size()) : 0; }

void SeasonPassManager::SetRewards() {
  engine::GameObject* content = _rewardsContent.get();
  const GORef* row = _rewardsConfig ? &_rewardsConfig->SeasonPassReward : nullptr;
  if (!content || !row) {
    engine::Log::error("SeasonPassManager: no row template or no place for the rows");
    return;
  }
  // The total is read once, so all rows are judged against the same number.
  const int medals = GetCurrentMedals();
  for (int i = 0; i < LevelsCount(); ++i) {
    engine::GameObject* go = engine::Templates::instantiate(row->path, &content->transform());
    SeasonPassRewardPair* pair = go ? go->getComponent<SeasonPassRewardPair>() : nullptr;
    if (!pair) {
      engine::Log::error("SeasonPassManager: the row template \"" + row->path + "\" made no level row");
      // Rows made before the failure stay in the list, and the level is then counted from those
      // alone.
      return;
    }
    go->setName("Row" + std::to_string(i));
    _rewardItems.push_back(pair);
    // The saved state is looked up by row position, so inserting or reordering levels in the
    // configuration would pair saved states with other levels.
    pair->Init(i, SeasonPassStatesTracker::GetRewardItemState(i), _passConfig->Rewards[static_cast<std::size_t>(i)],
               medals, OnGather);
  }
}

void SeasonPassManager::CalculateCurrentLvl() {
  const int medals = GetCurrentMedals();
  for (const auto& item : _rewardItems) {
    const SeasonPassRewardPair* pair = item.get();
    // The count stops at the first row that is gone or not yet met, so it relies on rising medal
    // needs. With needs of 10, 25 and 45 and 30 medals, the third row stops it and the level is
    // the one the second row reports. Below 10 medals the level stays 0.
    if (!pair || medals < pair->GetLevelNeededMedals()) break;
    _currentLevel = pair->GetLevel();
  }
  if (auto* text = _levelText.get()) text->text = std::to_string(_currentLevel);
}

void SeasonPassManager::ShowProgress() {
  const int levels = static_cast<int>(_rewardItems.size());
  const SeasonPassRewardPair* last = levels > 0 ? _rewardItems.back().get() : nullptr;
  // Once the last row's level is reached there is no next goal, so the progress objects are hidden
  // and the text and bar below are left alone.
  if (last && last->GetLevel() == _currentLevel)
    for (const auto& go : _progressItems)
      if (auto* o = go.get()) o->setActive(false);
  if (_currentLevel < levels) {
    const int medals = GetCurrentMedals();
    const int needed = GetNextLvlMedals();
    if (auto* text = _gainedMedalsText.get()) text->text = engine::text::format("{0}/{1}", medals, needed);
    // The bar measures the career total, not the medals gained since the previous level: 30 medals
    // with 45 needed gives 30/45 and a bar two thirds full.
    if (auto* fill = _fill.get()) fill->setFillAmount(needed > 0 ? static_cast<float>(medals) / static_cast<float>(needed) : 1.0f);
  }
}

bool SeasonPassManager::HasNonGatheredRewards() const {
  // Before the rows are built the list is empty and the answer is false; a row that no longer
  // exists counts as having nothing to gather.
  return std::any_of(_rewardItems.begin(), _rewardItems.end(), [](const auto& item) {
    const SeasonPassRewardPair* pair = item.get();
    return pair && pair->HasNonGatheredRewardsPrem();
  });
}

int SeasonPassManager::GetNextLvlMedals() const {
  if (_rewardItems.empty()) return 0;
  // The level doubles as the index of the next row, which holds as long as rows number their
  // levels from 1: at level 2, index 2 is the third row. At level 3 of 3 the min keeps the index
  // on the last row.
  const std::size_t at = std::min(static_cast<std::size_t>(std::max(_currentLevel, 0)), _rewardItems.size() - 1);
  const SeasonPassRewardPair* pair = _rewardItems[at].get();
  return pair ? pair->GetLevelNeededMedals() : 0;
}

int SeasonPassManager::GetPercentage() const {
  const int levels = LevelsCount();
  if (levels == 0) return 0;
  // Writing 100.0 makes the division a floating-point one. Level 1 of 8 is 12.5 and gives 12,
  // while level 3 of 8 is 37.5 and gives 38.
  return static_cast<int>(engine::math::roundHalfEven(100.0 * _currentLevel / levels));
}
