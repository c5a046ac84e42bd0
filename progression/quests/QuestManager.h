#pragma once
// The daily quests of the main menu: the quest states (stored as "quests_states" and sent with every
// change), the daily reset the server decides (request 701), saving and claiming (request 702, whose
// reply carries the new absolute balances). Persistent: a second one, made by a menu reload, removes its
// own object. Its window object is `_window`; opening it runs the reset check.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/config/QuestConfig.h"
#include "engine/base/Object.h"
#include "engine/scene/Component.h"
#include "progression/menu/IMenuInitializie.h"
#include "progression/quests/QuestStates.h"
#include "progression/quests/ResponseCurrencies.h"

class QuestsHolder;
namespace engine {
class GameObject;
}

class QuestManager : public engine::Component, public IMenuInitializie {
 public:
  static constexpr const char* MAIN_REWARD_ID = "m";
  static constexpr const char* kStatesKey = "quests_states";
  static constexpr int kResetRequest = 701;
  static constexpr int kSaveRequest = 702;
  static constexpr float kResetCheckInterval = 2;  // seconds of game time between two reset checks

  engine::Ptr<QuestsHolder> _questsHolder;
  engine::Ptr<engine::GameObject> _window;  // what Open shows and Close hides
  const QuestConfigSO* questConfig = nullptr;
  QuestStates questStates;
  std::int64_t _lastResetTime = 0;  // unix seconds of the day's start the server last told; 0 until then
  std::function<void()> OnUpdateStates;  // one listener: raised at every save, reload and close
  float _lastTimeCheck = -2;  // game time of the last reset check

  static engine::Ptr<QuestManager> Instance;

  void Init(engine::Component& sender) override;
  // Reloads the states from storage, syncs the counters into them and redraws.
  void Init();
  void Open();
  void Close();
  void CheckDailyReset();

  void CompleteQuest(const std::string& questID);
  void ClaimQuestReward(const QuestRewards& rewards, const std::string& questID);
  void ClaimMainReward();
  void CompleteAllQuests();

  int GetQuestState(const std::string& questID) const { return questStates.get(questID); }
  int GetQuestProgress(const std::string& questID) const;
  std::vector<const QuestData*> GetActiveQuests() const;
  bool HasCompletedRewards() const;
  int GetCompletedGatheredRewards() const;
  int GetTotalRewards() const { return static_cast<int>(questStates.size()) - 1; }

  // The reply steps, apart so they can be driven with any text. A reply that comes after the manager
  // is gone (`self` null) changes only stored values and balances.
  static void OnResetReply(engine::Ptr<QuestManager> self, const std::string& reply);
  static void OnSaveReply(const std::string& reply);

  void onDestroy() override;

 private:
  void LoadPlayerData();
  void InitEmptyStates();
  void SyncProgressWithQuests();
  void CheckMainRewardCompletion();
  void SaveQuests(const QuestRewards& rewards);
  void RaiseUpdateStates();
};
