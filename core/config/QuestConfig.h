#pragma once
// The daily quests' designer data: each quest's counted action, the count it needs and its reward, and
// the main reward for finishing the whole set. The list order is the order the quest window shows.
#include <string>
#include <vector>

#include "core/config/ConfigAsset.h"
#include "core/config/ConfigEnums.h"

// What a claim grants (amounts; 0 or less grants nothing of that kind).
struct QuestRewards {
  int Nitro = 0;
  int Rewind = 0;
  int Gold = 0;
  int Bucks = 0;
  int Nuts = 0;
  bool operator==(const QuestRewards&) const = default;
  template <class V> void fields(V& v) {
    v("Nitro", Nitro); v("Rewind", Rewind); v("Gold", Gold); v("Bucks", Bucks); v("Nuts", Nuts);
  }
};

struct QuestData {
  std::string questID;      // the quest's key in the stored states
  std::string description;  // text key of its description
  QuestRewards Rewards;
  QuestAction action = QuestAction::None;
  int requiredAmount = 1;   // the count of `action` that completes it
  template <class V> void fields(V& v) {
    v("questID", questID); v("description", description); v("Rewards", Rewards); v("action", action);
    v("requiredAmount", requiredAmount);
  }
};

struct MainRewardsDailyQuests {
  std::string RewardID;  // the designers' name for it; the game never reads it
  QuestRewards Rewards;
  template <class V> void fields(V& v) { v("RewardID", RewardID); v("Rewards", Rewards); }
};

class QuestConfigSO : public ConfigAsset {
 public:
  std::vector<QuestData> allQuests;
  MainRewardsDailyQuests MainRewardForDailyQuests;
  template <class V> void fields(V& v) {
    v("allQuests", allQuests); v("MainRewardForDailyQuests", MainRewardForDailyQuests);
  }
};
