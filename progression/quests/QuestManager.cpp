/*
 * Moves each quest through a stored number, 0 open, 1 done and 2 claimed, with the main reward as
 * one more entry of the same list. A reset check counts the game entry, reloads from storage and
 * asks the server; a readable reply may wipe states and counters, and then reloads again. A reload
 * has to load first and compare the action counters afterwards, since the comparison works on the
 * loaded states. Completing and claiming end in SaveQuests, which stores, notifies and sends.
 */
#include "progression/quests/QuestManager.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

#include "core/config/ConfigContainer.h"
#include "core/profile/PlayerInventory.h"
#include "core/profile/PlayerWallet.h"
#include "core/server/ServerScript.h"
#include "core/startup/LoadingScreen.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/codecs/Json.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/storage/KeyValueStore.h"
#include "progression/quests/QuestProgressTracker.h"
#include "progression/quests/QuestsHolder.h"

engine::Ptr<QuestManager> QuestManager::Instance;

namespace {

engine::KeyValueStore& store() { return engine::KeyValueStore::global(); }

// The failure lines put the reply and the error on lines of their own, indented.
constexpr const char* kIndent = "\r\n                    ";

void updateServerClock(std::int64_t t) {
  LoadingScreen* screen = LoadingScreen::Instance.get();
  if (screen && screen->UTG) screen->UTG->UpdateDeltaUnix(t);
}

}  // namespace

void QuestManager::Init(engine::Component&) {
  // The copy leaves before it touches Instance or starts a check, so the live manager keeps its
  // states and the entry is not counted twice.
  if (QuestManager* live = Instance.get(); live && live != this) {
    engine::GameObject::destroy(&gameObject());
    return;
  }
  Instance = this;
  engine::Engine::current().scenes().dontDestroyOnLoad(gameObject());
  // Must come before the check, whose reload compares the counters with the configured quests.
  questConfig = ConfigContainer::GetConfigFile<QuestConfigSO>();
  CheckDailyReset();
}

void QuestManager::onDestroy() {
  // A copy that removes itself also ends here, and must not clear the pointer to the live manager.
  if (Instance.get() == this) Instance = nullptr;
}

void QuestManager::Open() {
  engine::GameObject* window = _window.get();
  if (window && window->activeInHierarchy()) return;  // already shown: it is not enabled again
  if (window) window->setActive(true);
  CheckDailyReset();
}

void QuestManager::Close() {
  RaiseUpdateStates();
  if (engine::GameObject* window = _window.get()) window->setActive(false);
}

void QuestManager::CheckDailyReset() {
  const float now = engine::Time::time();
  // The start value -2 lets the first check through even at time 0: 0 < -2 + 2 is false. A check
  // at 3 s then blocks further ones until 5 s.
  if (now < _lastTimeCheck + kResetCheckInterval) return;
  _lastTimeCheck = now;
  // Counted before the reload, so that a quest for entering the game can be done at once.
  QuestProgressTracker::RecordAction(QuestAction::enter_game);
  Init();  // what is known shows at once
  ServerScript* client = ServerScript::Instance.get();
  if (!client) {
    engine::Log::warning("No server client: the daily quests' reset is not checked");
    return;
  }
  // The reply may come after this object is destroyed, so the callback holds an engine pointer
  // that is tested before use, not `this`.
  engine::Ptr<QuestManager> self = this;
  client->Request(kResetRequest, std::nullopt, [self](const std::string& reply) { OnResetReply(self, reply); });
}

// Takes effect key by key: the clock, then the day's start, then the reset. A bad key stops the
// rest but does not undo what came before, and the error path skips the reload.
void QuestManager::OnResetReply(engine::Ptr<QuestManager> self, const std::string& reply) {
  try {
    auto json = engine::parseJson(reply, "quest reset reply");
    if (!json || !json->is_object()) throw std::runtime_error("the reply is no JSON object");
    updateServerClock(engine::jsonRequiredWholeNumber(*json, "t"));
    const std::int64_t dayStart = engine::jsonRequiredWholeNumber(*json, "qt");
    if (QuestManager* m = self.get()) m->_lastResetTime = dayStart;
    const engine::Json& reset = engine::jsonRequired(*json, "reset");
    if (!reset.is_boolean()) throw std::runtime_error("\"reset\" is no boolean");
    if (reset.get<bool>()) {
      engine::Log::info("Reseting daily quests");
      QuestProgressTracker::ResetAllProgress();
      // With the text gone the reload below builds a new set at 0. That reload counts no game
      // entry, so enter_game stays at 0 until the next check.
      store().deleteKey(kStatesKey);
    } else {
      engine::Log::info("Not reseting daily quests, 24 h. not passed");
    }
  } catch (const std::exception& e) {
    engine::Log::error(std::string("Failed check of daily quests reset.") + kIndent + "Response: " + reply + kIndent +
                       "Exception: " + e.what());
    return;
  }
  if (QuestManager* m = self.get()) m->Init();
}

void QuestManager::Init() {
  LoadPlayerData();
  SyncProgressWithQuests();
  if (QuestsHolder* holder = _questsHolder.get()) {
    holder->RefreshQuests();
    holder->SetMainReward(_lastResetTime);
  }
  RaiseUpdateStates();
}

// Neither a new set nor added quests are stored here; they reach storage with the next save.
void QuestManager::LoadPlayerData() {
  const std::string text = store().getString(kStatesKey, "");
  if (text.empty()) {
    InitEmptyStates();
    return;
  }
  if (const int skipped = questStates.Read(text))
    engine::Log::warning("Quest states: " + std::to_string(skipped) + " stored entries with no number skipped");
  if (!questConfig) return;
  for (const QuestData& q : questConfig->allQuests)
    if (!questStates.contains(q.questID)) {
      engine::Log::info("Adding missing quest: " + q.questID);
      questStates.set(q.questID, 0);
    }
}

void QuestManager::InitEmptyStates() {
  questStates.clear();
  if (questConfig) {
    // The order only changes the stored text's order; the list shows the configuration's.
    std::vector<std::pair<std::uint32_t, const QuestData*>> shuffled;
    for (const QuestData& q : questConfig->allQuests) shuffled.emplace_back(engine::Random::global().nextUInt(), &q);
    std::stable_sort(shuffled.begin(), shuffled.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [k, q] : shuffled) questStates.set(q->questID, 0);
  }
  questStates.set(MAIN_REWARD_ID, 0);
}

// Only lifts quests from 0 to 1. Done and claimed ones are left alone even when their counter is
// below the required amount.
void QuestManager::SyncProgressWithQuests() {
  if (!questConfig) return;
  for (const QuestData& q : questConfig->allQuests)
    if (GetQuestState(q.questID) == 0 && QuestProgressTracker::GetActionCount(q.action) >= q.requiredAmount)
      CompleteQuest(q.questID);
}

void QuestManager::CompleteQuest(const std::string& questID) {
  if (GetQuestState(questID) != 0) return;
  questStates.set(questID, 1);
  // Runs after the state is set, or this quest would still hold the main reward back. If it was
  // the last one, the check saves by itself and the save below sends the same text again.
  CheckMainRewardCompletion();
  SaveQuests({});
}

void QuestManager::CheckMainRewardCompletion() {
  // Without its configuration there is no main reward to grant.
  if (!questConfig || GetQuestState(MAIN_REWARD_ID) != 0) return;
  // Goes through the stored entries, not the configuration, so an id that is no longer configured
  // counts too: A;2;B;1;C;1;m;0 makes m 1, while a further old;0 keeps it at 0.
  for (const auto& [id, state] : questStates.entries())
    if (id != MAIN_REWARD_ID && state <= 0) return;
  questStates.set(MAIN_REWARD_ID, 1);
  SaveQuests({});
}

void QuestManager::ClaimQuestReward(const QuestRewards& rewards, const std::string& questID) {
  if (GetQuestState(questID) != 1) return;
  // Set before the save, so a second click finds 2 and sends no second reward.
  questStates.set(questID, 2);
  SaveQuests(rewards);
}

void QuestManager::ClaimMainReward() {
  if (!questConfig || GetQuestState(MAIN_REWARD_ID) != 1) return;
  questStates.set(MAIN_REWARD_ID, 2);
  SaveQuests(questConfig->MainRewardForDailyQuests.Rewards);
}

void QuestManager::CompleteAllQuests() {
  // Covers the main reward's entry as well, and one save carries all the changes.
  for (auto& [id, state] : questStates.entries())
    if (state == 0) state = 1;
  SaveQuests({});
}

void QuestManager::SaveQuests(const QuestRewards& rewards) {
  const std::string text = questStates.ToText();
  store().setString(kStatesKey, text);
  RaiseUpdateStates();
  ServerScript* client = ServerScript::Instance.get();
  if (!client) {
    engine::Log::warning("No server client: the quest states are kept here only");
    return;
  }
  ServerFields fields{{"questCompl", text},
                      {"bucks", std::to_string(rewards.Bucks)},
                      {"gold", std::to_string(rewards.Gold)},
                      {"nuts", std::to_string(rewards.Nuts)},
                      {"nitro", std::to_string(rewards.Nitro)},
                      {"rewinds", std::to_string(rewards.Rewind)}};
  client->Request(kSaveRequest, std::move(fields), [](const std::string& reply) { OnSaveReply(reply); });
}

void QuestManager::OnSaveReply(const std::string& reply) {
  ResponseCurrencies totals;
  try {
    auto json = engine::parseJson(reply, "quest save reply");
    if (!json || !json->is_object()) throw std::runtime_error("the reply is no JSON object");
    engine::Log::info("Succesfully saved new states");
    updateServerClock(engine::jsonRequiredWholeNumber(*json, "t"));
    totals = ServerTotals::Read(*json);
  } catch (const std::exception& e) {
    engine::Log::error(std::string("Failed to get rewards.") + kIndent + "Response: " + reply + "," + kIndent +
                       "Exception: " + e.what());
    return;
  }
  // Totals of zero mean that there is nothing to apply, not that the balances are empty.
  if (ServerTotals::AllZero(totals)) return;
  engine::Log::info("Getting rewards succesful");
  ServerTotals::Apply(totals);
}

// The raw counter, which can be above the required amount; 0 for an id that is not configured.
int QuestManager::GetQuestProgress(const std::string& questID) const {
  if (!questConfig) return 0;
  for (const QuestData& q : questConfig->allQuests)
    if (q.questID == questID) return QuestProgressTracker::GetActionCount(q.action);
  return 0;
}

std::vector<const QuestData*> QuestManager::GetActiveQuests() const {
  std::vector<const QuestData*> out;
  if (!questConfig) return out;
  for (const QuestData& q : questConfig->allQuests)
    if (questStates.contains(q.questID)) out.push_back(&q);
  return out;
}

bool QuestManager::HasCompletedRewards() const {
  const auto& e = questStates.entries();
  return std::any_of(e.begin(), e.end(), [](const auto& p) { return p.second == 1; });
}

// Counts done and claimed entries, the main reward among them: with three quests and the main
// reward all done it gives 4, while GetTotalRewards gives 3.
int QuestManager::GetCompletedGatheredRewards() const {
  const auto& e = questStates.entries();
  return static_cast<int>(std::count_if(e.begin(), e.end(), [](const auto& p) { return p.second > 0; }));
}

void QuestManager::RaiseUpdateStates() {
  if (OnUpdateStates) OnUpdateStates();
}
