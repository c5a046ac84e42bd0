/*
 * Sets up one level row and hands its two rewards to the free and premium cells, which then run on
 * their own. The row keeps the reward group for later queries, while readiness is read live from
 * the cells.
 */
#include "progression/seasonpass/SeasonPassRewardPair.h"

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "progression/seasonpass/SeasonPassRewardItem.h"

void SeasonPassRewardPair::Init(int index, SeasonPassStatesTracker::States states, const SeasonPassRewardGroup& group,
                                int gainedMedals, std::function<void()> onGather) {
  // Index 0 is level 1, and this number, not the medal requirement, goes on the label.
  level = index + 1;
  _rewardGroup = group;
  if (auto* text = _neededMedalsText.get()) text->text = std::to_string(level);
  // Medals equal to the requirement already lift the shadow, matching the cells' own test.
  if (auto* shadow = _shadow.get()) shadow->setActive(gainedMedals < group.NeededMedals);
  if (group.Rewards.size() < 2)
    engine::Log::error("SeasonPassRewardPair: level " + std::to_string(level) + " has " +
                       std::to_string(group.Rewards.size()) + " rewards, not a free and a premium one");
  // A group with one reward still draws its free cell; the premium cell is then left untouched.
  if (SeasonPassRewardData* cell = _freeReward.get(); cell && group.Rewards.size() > 0)
    cell->Init(states[0], index, gainedMedals, group.NeededMedals, group.Rewards[0], _freeMark, onGather);
  if (SeasonPassRewardData* cell = _premiumReward.get(); cell && group.Rewards.size() > 1)
    cell->Init(states[1], index, gainedMedals, group.NeededMedals, group.Rewards[1], _premMark, onGather);
}

// Covers both cells despite its name; state 1 means ready and not yet gathered.
bool SeasonPassRewardPair::HasNonGatheredRewardsPrem() const {
  for (const auto* cell : {_freeReward.get(), _premiumReward.get()})
    if (cell && cell->_state == 1) return true;
  return false;
}

// The pointer leads into this row's stored group, so it must not be kept beyond the next Init or
// the row's life.
const SeasonPassReward* SeasonPassRewardPair::GetPremiumReward() const {
  return _rewardGroup.Rewards.size() > 1 ? &_rewardGroup.Rewards[1] : nullptr;
}
