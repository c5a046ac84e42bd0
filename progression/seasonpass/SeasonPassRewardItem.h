#pragma once
// One cell of a season-pass level row (free or premium): it draws its reward kind, shows itself ready
// once the career medals meet the level, and when gathered tells the server with request 703, then
// grants what the reply allows. Replies reach the cell only through a handle checked when they arrive:
// a reply after the menu is gone still grants and stores the states.
#include <functional>
#include <string>
#include <vector>

#include "core/config/SeasonPassConfig.h"
#include "core/server/ServerScript.h"
#include "engine/base/Object.h"
#include "engine/codecs/Json.h"
#include "engine/scene/Component.h"

struct Car;
class SeasonPassRewardIcon;

namespace engine {
class GameObject;
}

struct RewardTypeIconPair {
  ::RewardType RewardType = ::RewardType::Bucks;
  engine::Ptr<SeasonPassRewardIcon> Icon;
};

class SeasonPassRewardItem : public engine::Component {
 public:
  // What a reply grants; it may throw to refuse the reply.
  using ReplyAction = std::function<void(const engine::Json& reply)>;
  static constexpr int kRequestGather = 703;
  static constexpr const char* kFailedGrant = "Failed to give season pass rewards.";

  bool _isPremium = false;  // the cell keeps its state at position 1
  std::vector<RewardTypeIconPair> Icons;
  SeasonPassReward _reward;
  engine::Ptr<SeasonPassRewardIcon> _icon;
  int _state = 0;
  int _index = 0;
  std::function<void()> _onGather;
  int _gainedMedals = 0;
  int _neededMedals = 0;

  void Init(int state, int index, int gainedMedals, int neededMedals, const SeasonPassReward& reward,
            engine::Ptr<engine::GameObject> mark, std::function<void()> onGather);
  void UnlockOrLock(int state, int gainedMedals, int neededMedals);

  virtual void ChangeIcon() {}
  virtual void RewardUnlocked() {}
  // Marks the cell gathered, sends request 703 with `fields` and the states, and on a reply that
  // carries "states" runs `replyAction`, the callback, stores the states and draws the cell gathered.
  virtual void GatherReward(int index, ServerFields fields, ReplyAction replyAction);

 private:
  static void OnReply(engine::Ptr<SeasonPassRewardItem> self, const std::string& reply, const ReplyAction& grant,
                      const std::function<void()>& onGather);
};

class SeasonPassRewardData : public SeasonPassRewardItem {
 public:
  const Car* _car = nullptr;
  int _carIndex = -1;
  std::string _tuneID;       // "{kind}_{index}"; empty when the reward names no item
  int _currencyAmount = 0;

  void ChangeIcon() override;
  void GatherReward(int index, ServerFields fields, ReplyAction replyAction) override;

  // The field of request 703 a currency kind sends ("bucks", "gold", "nuts", "nitro", "rewind"); nullptr
  // for the other kinds.
  static const char* CurrencyField(RewardType type);
};
