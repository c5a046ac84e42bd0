#pragma once
// One level row of the season pass: the level number, a shadow while the level is not reached, and its
// free and premium cells.
#include <functional>

#include "core/config/SeasonPassConfig.h"
#include "engine/base/Object.h"
#include "engine/scene/Component.h"
#include "progression/seasonpass/SeasonPassStatesTracker.h"

class SeasonPassRewardData;

namespace engine {
class GameObject;
class Text;
}  // namespace engine

class SeasonPassRewardPair : public engine::Component {
 public:
  engine::Ptr<SeasonPassRewardData> _freeReward, _premiumReward;
  engine::Ptr<engine::GameObject> _freeMark, _premMark;
  engine::Ptr<engine::Text> _neededMedalsText;
  engine::Ptr<engine::GameObject> _shadow;
  SeasonPassRewardGroup _rewardGroup;
  int level = 0;

  void Init(int index, SeasonPassStatesTracker::States states, const SeasonPassRewardGroup& group, int gainedMedals,
            std::function<void()> onGather);

  // Either cell is ready.
  bool HasNonGatheredRewardsPrem() const;
  int GetLevelNeededMedals() const { return _rewardGroup.NeededMedals; }
  int GetLevel() const { return level; }
  // Nothing when the level has no premium reward.
  const SeasonPassReward* GetPremiumReward() const;
};
