// The menu's services against the gameserver executable on loopback: the rewarded-ad icons bind once
// the server reset their uses, a watched ad's uses and Gold reach the server, and the identity label.
#include "app/AppTestSupport.h"
#include "app/Scenes.h"
#include "core/profile/PlayerWallet.h"
#include "core/server/ServerScript.h"
#include "core/services/AdIcon.h"
#include "core/services/RateApp.h"
#include "core/services/RewardedIconsResetter.h"
#include "core/startup/LoadingScreen.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiDriver.h"
#include "server/testing/GameServerProcess.h"

namespace {

class MenuServicesEndToEndTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    ASSERT_TRUE(server.start());
  }
  // The device's player, past the tutorial, in the menu with nothing pending; `localGold` replaces the
  // stored balance before the start.
  void toMenu(const std::string& name, std::optional<int> localGold = std::nullopt) {
    boot(writeConfig(server.baseUrl(), server.phrasePath, "menu-device", {}, name), "device", true);
    engine::KeyValueStore::global().setInt("tutorial_finished", 1);
    if (localGold) engine::KeyValueStore::global().setInt("cur_gold", *localGold);
    app->Start();
    ASSERT_TRUE(runUntil([&] { return app->player().Done(); }));
    ASSERT_TRUE(app->player().ReachedMenu());
    ASSERT_TRUE(runUntil([] { return !GameApp::RequestsPending() && RewardedIconsResetter::Initialized; }));
    // Frames outrun the server's replies (a fixed step each), so the icons of the first menu visit may
    // give up waiting for the uses; those of the next visit bind at once.
    LoadingScreen::Instance->LoadMenuHere();
    ASSERT_TRUE(runUntil([] { return !LoadingScreen::Instance->IsLoadingScreenActive() && !GameApp::RequestsPending(); }));
  }
  AdIcon* icon(const std::string& name) {
    return engine::ui::findWidget<AdIcon>(std::string(Scenes::kRewardedIcons) + "/" + name);
  }
  server::testing::GameServerProcess server{GAMESERVER_PATH};
};

}  // namespace

TEST_F(MenuServicesEndToEndTest, IconsBindAfterTheResetAndAWatchedAdReachesTheServer) {
  toMenu("first.json");
  EXPECT_EQ(RewardedIconsResetter::UsesComb, RewardedIconsResetter::DEF_USESCOMB) << "the day's first reset";
  for (const char* name : {"Rewind", "Nitro", "Gold"}) {
    ASSERT_TRUE(icon(name)) << name;
    EXPECT_TRUE(icon(name)->Bound()) << name;
    EXPECT_EQ(icon(name)->_uses, 2) << name;
  }
  auto* label = engine::ui::findWidget<engine::Text>("MenuCanvas/PlayerWidget/GameData");
  ASSERT_TRUE(label);
  EXPECT_TRUE(label->text.starts_with("v1.4.2.77     ID: ")) << label->text;
  ASSERT_TRUE(RateApp::Instance);
  EXPECT_FALSE(RateApp::Instance->IsShown());

  const int gold = PlayerWallet::Instance->GetGold();
  ASSERT_TRUE(engine::ui::click(std::string(Scenes::kRewardedIcons) + "/Gold"));
  ASSERT_TRUE(runUntil([&] { return PlayerWallet::Instance->GetGold() == gold + 5 && !GameApp::RequestsPending(); }));
  EXPECT_EQ(RewardedIconsResetter::UsesComb, 0x010202);
  EXPECT_EQ(count("Sending reward uses to server. Resp: ok"), 1);

  // The next start: the server keeps that day's uses and the Gold.
  app.reset();
  ProcessState::Reset();
  logs.clear();
  toMenu("second.json", 0);
  EXPECT_EQ(RewardedIconsResetter::UsesComb, 0x010202);
  ASSERT_TRUE(icon("Gold")->Bound());
  EXPECT_EQ(icon("Gold")->_uses, 1);
  EXPECT_EQ(PlayerWallet::Instance->GetGold(), gold + 5) << "the server's balance holds the Gold of the ad";
}
