// The game's economy against the gameserver executable on loopback: a fuel write and the timer the
// server answers with, which the game keeps; a quest claim, a season-pass currency cell and a car cell, each sent twice (as a
// resend carries it) and granted once; a login on the same device with an empty store finds the fuel,
// the quest and season-pass states and the balances again.
#include <string>

#include "app/LoopbackAppTest.h"
#include "core/config/CarsContainer.h"
#include "core/config/ConfigContainer.h"
#include "core/config/MiscConfig.h"
#include "core/config/QuestConfig.h"
#include "core/config/SeasonPassConfig.h"
#include "core/profile/PlayerInventory.h"
#include "core/profile/PlayerWallet.h"
#include "core/server/ServerPrefs.h"
#include "engine/codecs/Json.h"
#include "engine/runtime/Time.h"
#include "engine/storage/KeyValueStore.h"
#include "progression/fuel/FuelRechargeWindow.h"
#include "progression/fuel/FuelWriter.h"
#include "progression/quests/QuestManager.h"
#include "progression/seasonpass/SeasonPassManager.h"
#include "progression/seasonpass/SeasonPassRewardItem.h"
#include "progression/seasonpass/SeasonPassRewardPair.h"

namespace {

class EconomyLoopbackTest : public LoopbackAppTest {
 protected:
  // A request sent as the game sends it (signed, through the queue); the server's reply text.
  std::string send(int code, ServerFields fields) {
    std::optional<std::string> reply;
    ServerScript::Instance->Request(code, std::move(fields), ServerCallback([&](const std::string& r) { reply = r; }));
    EXPECT_TRUE(runUntil([&] { return reply.has_value(); })) << "no reply to request " << code;
    return reply.value_or("");
  }
  static std::string local(const char* key) { return engine::KeyValueStore::global().getString(key, ""); }
  int storedInt(const std::string& key) { return std::stoi(stored(key).value_or("0")); }
  int gold() const { return PlayerWallet::Instance ? PlayerWallet::Instance->GetGold() : -1; }

  // The unit a fast-race launch takes from a full tank; the server's timer, as the game then keeps it.
  std::string spendFromAFullTank() {
    EXPECT_EQ(FuelWriter::StoredAmount(), FuelWriter::kFullTank);
    FuelRechargeWindow::TakeFuel(1);
    settle();
    return local("fuel_free_saved_timer");
  }

  const QuestData& quest(const std::string& id) {
    const QuestManager* quests = QuestManager::Instance.get();
    if (quests && quests->questConfig)
      for (const QuestData& q : quests->questConfig->allQuests)
        if (q.questID == id) return q;
    ADD_FAILURE() << "no quest " << id;
    static const QuestData none;
    return none;
  }
  // The quest done by entering the game, claimed as its row's button claims it. The day's first check
  // (the menu's start) begins a new day after counting the entry, so the window's own check, opened
  // more than its 2 s later, finds the quest done.
  void claimEnterQuest() {
    QuestManager* quests = QuestManager::Instance.get();
    ASSERT_TRUE(quests);
    const float from = engine::Time::time();
    for (int i = 0; i < 1000 && engine::Time::time() < from + QuestManager::kResetCheckInterval + 0.5f; ++i) app->RunFrame();
    quests->Open();
    settle();
    ASSERT_EQ(quests->GetQuestState("q_enter"), 1) << "entering the game did the quest: " << local("quests_states");
    quests->ClaimQuestReward(quest("q_enter").Rewards, "q_enter");
    settle();
  }

  // The menu's season pass once its rows are built; null, with a failure, when there is none.
  SeasonPassManager* pass() {
    SeasonPassManager* pass = SeasonPassManager::Instance.get();
    if (pass && runUntil([&] { return pass->Initialized; }) && !pass->_rewardItems.empty()) return pass;
    ADD_FAILURE() << "no season pass with rows in the menu";
    return nullptr;
  }
  // A cell gathered as its gather button gathers it.
  void gather(SeasonPassRewardData& cell) {
    cell.GatherReward(cell._index, {}, {});
    settle();
  }
  // The first level's free cell; null when there is none.
  SeasonPassRewardData* firstFree() {
    SeasonPassManager* p = pass();
    return p ? p->_rewardItems.front()->_freeReward.get() : nullptr;
  }
};

TEST_F(EconomyLoopbackTest, AFuelWriteKeepsTheServersTimerAndARefillSentTwiceIsChargedOnce) {
  toMenu("fuel-device", "game.json", "data");
  if (HasFatalFailure()) return;
  const std::string timer = spendFromAFullTank();
  EXPECT_EQ(FuelWriter::StoredAmount(), 19);
  EXPECT_EQ(stored("fuel"), "19");
  EXPECT_FALSE(timer.empty());
  EXPECT_EQ(stored("fuelTimer"), timer);

  // The refill for Gold from the fuel window, of a tank below full, is charged its price once; the same
  // write sent again finds the tank full and costs nothing.
  ASSERT_TRUE(PlayerWallet::Instance);
  PlayerWallet::Instance->SetGoldNoRequest(100);
  ServerPrefs::SendProfile({{"money3", "100"}, {"reason", ServerPrefs::ToString(ServerPrefs::GoldSendingReason::finish)}});
  settle();
  const auto windows = engine::findObjectsOfType<FuelRechargeWindow>(true);
  ASSERT_EQ(windows.size(), 1u);
  windows.front()->BuyFuel();
  settle();
  EXPECT_EQ(FuelWriter::StoredAmount(), FuelWriter::kFullTank);
  EXPECT_EQ(stored("fuel"), "20");
  // The window's label and the server's charge are the designer data's price.
  const auto* settings = ConfigContainer::GetConfigFile<FuelSettings>();
  ASSERT_TRUE(settings);
  EXPECT_EQ(gold(), 100 - settings->RefillPrice);
  EXPECT_EQ(storedInt("money3"), 100 - settings->RefillPrice);
  FuelWriter::WriteFuel(FuelWriter::kFullTank, false, RechargeReason::full_recharge);
  settle();
  EXPECT_EQ(stored("fuel"), "20");
  EXPECT_EQ(storedInt("money3"), 100 - settings->RefillPrice) << "sent again, charged once";
}

TEST_F(EconomyLoopbackTest, AQuestClaimSentTwiceIsGrantedOnce) {
  toMenu("quest-device", "game.json", "data");
  if (HasFatalFailure()) return;
  const int before = storedInt("money3");
  const QuestRewards rewards = quest("q_enter").Rewards;
  ASSERT_GT(rewards.Gold, 0);
  claimEnterQuest();
  if (HasFatalFailure()) return;
  EXPECT_EQ(QuestManager::Instance->GetQuestState("q_enter"), 2);
  EXPECT_EQ(gold(), before + rewards.Gold);
  EXPECT_EQ(storedInt("money3"), before + rewards.Gold);
  EXPECT_EQ(stored("questCompl"), local("quests_states"));

  // The same claim again, as a resend carries it: the totals, no second grant.
  const std::string again = send(702, {{"questCompl", local("quests_states")}, {"bucks", std::to_string(rewards.Bucks)},
                                       {"gold", std::to_string(rewards.Gold)}, {"nuts", std::to_string(rewards.Nuts)},
                                       {"nitro", std::to_string(rewards.Nitro)}, {"rewinds", std::to_string(rewards.Rewind)}});
  auto reply = engine::parseJson(again, "702 reply");
  ASSERT_TRUE(reply && reply->is_object()) << again;
  EXPECT_EQ((*reply)["gold"], before + rewards.Gold) << again;
  EXPECT_EQ(storedInt("money3"), before + rewards.Gold);
  EXPECT_EQ(stored("questCompl"), local("quests_states"));
}

TEST_F(EconomyLoopbackTest, ASeasonPassCurrencyCellAndCarCellEachSentTwiceAreGrantedOnce) {
  toMenu("pass-device", "game.json", "data");
  if (HasFatalFailure()) return;
  SeasonPassRewardData* first = firstFree();
  ASSERT_TRUE(first);
  SeasonPassRewardData& free = *first;
  ASSERT_EQ(free._reward.RewardType, RewardType::Gold);
  const int amount = std::stoi(free._reward.Info);
  const int before = storedInt("money3");
  for (int i = 0; i < 2; ++i) {
    gather(free);
    EXPECT_EQ(gold(), before + amount) << "send " << i + 1;
    EXPECT_EQ(storedInt("money3"), before + amount) << "send " << i + 1;
  }
  EXPECT_EQ(local("season_pass_reward_states").rfind("r0;2;", 0), 0u) << local("season_pass_reward_states");
  EXPECT_EQ(stored("seasonPass1"), local("season_pass_reward_states"));

  // The first car cell: the car owned, recorded once on the server, the balances untouched.
  SeasonPassRewardData* car = nullptr;
  std::pair<int, int> cell;
  SeasonPassManager* rows = pass();
  ASSERT_TRUE(rows);
  for (std::size_t row = 0; row < rows->_rewardItems.size() && !car; ++row) {
    SeasonPassRewardPair& pair = *rows->_rewardItems[row];
    for (int position = 0; position < 2 && !car; ++position) {
      SeasonPassRewardData* c = (position ? pair._premiumReward : pair._freeReward).get();
      if (c && c->_reward.RewardType == RewardType::Car) {
        car = c;
        cell = {static_cast<int>(row), position};
      }
    }
  }
  ASSERT_TRUE(car && car->_car) << "the season pass has no car cell";
  const int carId = car->_car->ID;
  for (int i = 0; i < 2; ++i) {
    gather(*car);
    EXPECT_TRUE(PlayerInventory::IsCarBought(carId));
    EXPECT_EQ(storedInt("money3"), before + amount) << "send " << i + 1;
  }
  server::Store db(server.dbPath);
  const std::set<std::pair<int, int>> granted = db.passGrants(ServerScript::PlayerID);
  EXPECT_EQ(granted, (std::set<std::pair<int, int>>{{0, 0}, cell}));
  EXPECT_EQ(stored("seasonPass1"), local("season_pass_reward_states"));
}

TEST_F(EconomyLoopbackTest, ALoginWithAnEmptyStoreRestoresTheFuelTheStatesAndTheBalances) {
  toMenu("restore-device", "game.json", "data");
  if (HasFatalFailure()) return;
  spendFromAFullTank();
  claimEnterQuest();
  if (HasFatalFailure()) return;
  SeasonPassRewardData* first = firstFree();
  ASSERT_TRUE(first);
  gather(*first);
  const std::string fuelTimer = local("fuel_free_saved_timer");
  const std::string quests = local("quests_states");
  const std::string states = local("season_pass_reward_states");
  ASSERT_FALSE(quests.empty());
  ASSERT_FALSE(states.empty());
  ASSERT_TRUE(PlayerWallet::Instance);
  const int goldHeld = gold();
  const int bucks = PlayerWallet::Instance->GetBucks();

  // The same device, a new install: an empty store of its own.
  app.reset();
  ProcessState::Reset();
  toMenu("restore-device", "second.json", "device2");
  if (HasFatalFailure()) return;
  EXPECT_EQ(FuelWriter::StoredAmount(), 19);
  EXPECT_EQ(local("fuel_free_saved_timer"), fuelTimer);
  EXPECT_EQ(local("quests_states"), quests);
  ASSERT_TRUE(QuestManager::Instance);
  EXPECT_EQ(QuestManager::Instance->GetQuestState("q_enter"), 2) << "claimed stays claimed";
  EXPECT_EQ(local("season_pass_reward_states"), states);
  SeasonPassRewardData* again = firstFree();
  ASSERT_TRUE(again);
  EXPECT_EQ(again->_state, 2) << "gathered stays gathered";
  ASSERT_TRUE(PlayerWallet::Instance);
  EXPECT_EQ(gold(), goldHeld);
  EXPECT_EQ(PlayerWallet::Instance->GetBucks(), bucks);
}

}  // namespace
