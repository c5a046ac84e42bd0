// The economy after a short career against the gameserver executable on loopback, played by the
// headless player through the menu's widgets: a fast race launched from its popup (the server then
// holds the fuel less one), played to its results and back; the quest done by entering the game claimed; the season
// pass's first free cell gathered; the shop's first pack bought with the Gold of those two. The server's
// profile (balances, fuel, quest and season-pass states) ends equal to the game's.
#include <cstdlib>
#include <string>
#include <vector>

#include "app/LoopbackAppTest.h"
#include "core/profile/PlayerWallet.h"
#include "engine/storage/KeyValueStore.h"
#include "progression/fuel/FuelWriter.h"

namespace {

class EconomyEndToEndTest : public LoopbackAppTest {
 protected:
  // The story's line that begins so; empty when there is none.
  std::string line(const std::string& start) const {
    for (const std::string& l : app->player().Story())
      if (l.rfind(start, 0) == 0) return l;
    return {};
  }
  // The Gold of a line's first "wallet ... -> G gold" (after the arrow) or "wallet G gold" (`after` false).
  static int goldIn(const std::string& text, bool after) {
    std::size_t at = text.find("wallet ");
    if (at == std::string::npos) return -1;
    at += 7;
    if (after) {
      const std::size_t arrow = text.find(" -> ", at);
      if (arrow == std::string::npos) return -1;
      at = arrow + 4;
    }
    return std::atoi(text.c_str() + at);
  }
};

TEST_F(EconomyEndToEndTest, AFastRaceAQuestASeasonPassCellAndAPackBoughtWithTheirGold) {
  // Three career levels: three finished tracks show the season pass, their medals reach its first level.
  GameOptions economy;
  economy.economy = true;
  playRoad("economy-device", {1, 2, 4}, economy);
  if (HasFatalFailure()) return;
  std::printf("%s", story().c_str());

  // The fast race: launched from a full tank, its run played to the results and back in the menu; the
  // unit is spent once the server took the write, which holds 19 and the timer it answered with.
  const std::string launched = line("launched a fast race from the popup: ");
  EXPECT_NE(launched.find("(a fast race, "), std::string::npos) << story();
  EXPECT_NE(launched.find("in \"Fast Race\""), std::string::npos) << launched;
  EXPECT_NE(launched.find("with fuel 20 before"), std::string::npos) << launched;
  const auto& runs = app->player().Runs();
  ASSERT_EQ(runs.size(), 4u) << story();
  EXPECT_NE(line("back from the fast race on " + runs.back().track + " ("), "") << story();
  EXPECT_EQ(FuelWriter::StoredAmount(), 19);
  EXPECT_EQ(stored("fuel"), "19");
  const std::string timer = engine::KeyValueStore::global().getString("fuel_free_saved_timer", "");
  EXPECT_FALSE(timer.empty());
  EXPECT_EQ(stored("fuelTimer"), timer) << "a full tank that starts to empty takes the server's timer";

  // The quest done by entering the game: 30 Gold from the server's totals, its state claimed there too.
  const std::string claimed = line("claimed the quest q_enter: ");
  EXPECT_EQ(goldIn(claimed, true) - goldIn(claimed, false), 30) << claimed;
  const std::string quests = engine::KeyValueStore::global().getString("quests_states", "");
  EXPECT_NE((";" + quests + ";").find(";q_enter;2;"), std::string::npos) << quests;
  EXPECT_EQ(stored("questCompl"), quests);

  // The season pass's first free cell: 20 Gold; the server keeps the states it answered with.
  const std::string gathered = line("gathered the season pass's first free cell: ");
  EXPECT_EQ(goldIn(gathered, true) - goldIn(gathered, false), 20) << gathered;
  const std::string states = engine::KeyValueStore::global().getString("season_pass_reward_states", "");
  EXPECT_EQ(states.rfind("r0;2;", 0), 0u) << states;
  EXPECT_EQ(stored("seasonPass1"), states);

  // The pack of 50 Gold, paid with those two: its car and currencies granted, bought for good.
  const std::string bought = line("bought the pack 1 in the shop: ");
  EXPECT_EQ(goldIn(bought, false) - goldIn(bought, true), 50) << bought;
  EXPECT_EQ(bought.find("new cars: none"), std::string::npos) << bought;
  EXPECT_NE(bought.find("pack_currency_1.pack 1; the pack's widget is gone"), std::string::npos) << bought;
  EXPECT_EQ(engine::KeyValueStore::global().getInt("pack_currency_1.pack", 0), 1);

  // The server's balances are the game's.
  ASSERT_TRUE(PlayerWallet::Instance);
  EXPECT_EQ(stored("money3"), std::to_string(PlayerWallet::Instance->GetGold()));
  EXPECT_EQ(stored("money1"), std::to_string(PlayerWallet::Instance->GetBucks()));
  EXPECT_EQ(activeScene(), "MenuScene") << "the story ends back in the menu";
}

}  // namespace
