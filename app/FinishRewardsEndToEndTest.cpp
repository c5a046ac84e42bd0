// The finish screen's rewards against the reference server on loopback: a career finish deals its cards,
// reports the Gold balance with the reason "finish", again after the cards are doubled by an ad, and the
// server's wallet ends equal to the game's.
#include <optional>
#include <string>

#include "app/LoopbackAppTest.h"
#include "core/profile/PlayerWallet.h"
#include "core/server/ServerScript.h"
#include "server/Store.h"

namespace {

class FinishRewardsEndToEndTest : public LoopbackAppTest {
 protected:
  int finishReports() {
    server::Store db(server.dbPath);
    int n = 0;
    for (const auto& [k, v] : db.changes(ServerScript::PlayerID)) n += k == "reason" && v == "finish";
    return n;
  }
};

}  // namespace

TEST_F(FinishRewardsEndToEndTest, ACareerFinishReportsGoldBeforeAndAfterTheDoublingAndTheWalletsAgree) {
  GameOptions options;
  options.headless = true;
  options.mainRoad = true;
  options.careerTracks = {1};
  boot(writeConfig(server.baseUrl(), server.phrasePath, "finish-device", {}), "data", false, options);
  engine::KeyValueStore::global().setInt("tutorial_finished", 1);
  engine::KeyValueStore::global().setString("nickname", "Ace");
  app->Start();
  auto story = [&] {
    std::string text;
    for (const std::string& line : app->player().Story()) text += line + "\n";
    return text;
  };
  ASSERT_TRUE(runUntil([&] { return app->player().Done(); }, 300)) << story();
  ASSERT_FALSE(app->player().GaveUp()) << story();
  settle();
  const std::string text = story();
  EXPECT_NE(text.find("opened the cards"), std::string::npos) << text;
  EXPECT_NE(text.find("doubled the cards by an ad"), std::string::npos) << text;
  EXPECT_EQ(finishReports(), 2) << "once at the deal, once after the doubling";
  PlayerWallet* wallet = PlayerWallet::Instance.get();
  ASSERT_TRUE(wallet);
  EXPECT_EQ(stored("money3"), std::to_string(wallet->GetGold()));
  EXPECT_EQ(stored("money1"), std::to_string(wallet->GetBucks()));
  EXPECT_EQ(stored("nuts"), std::to_string(wallet->GetNuts()));
}
