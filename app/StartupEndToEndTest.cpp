// The headless game against the gameserver executable on loopback, through the frame loop.
#include "app/AppTestSupport.h"
#include "core/platform/PlatformMobile.h"
#include "core/server/ServerPrefs.h"
#include "core/server/ServerScript.h"
#include "core/server/Session.h"
#include "core/startup/LoadingScreen.h"
#include "engine/web/CurlTransport.h"
#include "engine/web/Signing.h"
#include "race/run/TrackDataBus.h"
#include "server/testing/GameServerProcess.h"

namespace {

class StartupEndToEndTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    ASSERT_TRUE(server.start());
  }
  std::string config(const std::string& device, const std::string& name) {
    return writeConfig(server.baseUrl(), server.phrasePath, device, {}, name);
  }
  // A login of that device from elsewhere: the server hands out a new token, so the game's is stale.
  void loginElsewhere(const std::string& uid) {
    engine::CurlTransport curl;
    auto form = engine::signForm({{"requestCode", "1"}, {"uid", uid}, {"v", "1.4.2.77"}, {"pt", "11"}},
                                 engine::phraseDigest(server.phrase));
    auto transfer = curl.start(engine::WebRequest::post(server.baseUrl() + "mainScript.php", form.fields));
    for (int i = 0; i < 1000 && !transfer->done(); ++i) {
      curl.poll();
      ::usleep(5000);
    }
    ASSERT_TRUE(transfer->succeeded());
    ASSERT_NE(transfer->text().find("\"token\""), std::string::npos);
  }

  server::testing::GameServerProcess server{GAMESERVER_PATH};
};

}  // namespace

TEST_F(StartupEndToEndTest, NewDeviceGoesToTheTutorialAndAKnownOneToTheMenuAcrossASessionReset) {
  // A new device: its login id, the login, its profile sent, the tutorial's start.
  boot(config("e2e-device", "new.json"), "device", true);
  app->Start();
  ASSERT_TRUE(runUntil([&] { return app->player().Done(); })) << "the start-up did not end";
  EXPECT_TRUE(app->player().StartedTutorial());
  const int playerId = ServerScript::PlayerID;
  EXPECT_GT(playerId, 0);
  EXPECT_EQ(count("Server fiels are empty. Sending default data"), 1);
  EXPECT_EQ(TrackDataBus::Instance().Data.TrackListName, "TUTORIAL");
  const std::string uid = ServerScript::PlayerUID;
  EXPECT_EQ(uid, PlatformMobile::DeviceLoginId("TestPhone", "e2e-device"));
  ASSERT_TRUE(runUntil([] { return !GameApp::RequestsPending(); })) << "the whole profile reaches the server";

  // The same device again, once its player finished the tutorial (the run comes with its own issue).
  app.reset();
  ProcessState::Reset();
  boot(config("e2e-device", "known.json"), "device", true);
  engine::KeyValueStore::global().setInt("tutorial_finished", 1);
  logs.clear();
  app->Start();
  ASSERT_TRUE(runUntil([&] { return app->player().Done(); }));
  EXPECT_TRUE(app->player().ReachedMenu());
  EXPECT_EQ(ServerScript::PlayerID, playerId) << "the server knows the device";
  EXPECT_EQ(count("Need to send prefs to the server: False"), 1);
  ASSERT_TRUE(runUntil([] { return !GameApp::RequestsPending(); }));
  EXPECT_EQ(count("Nickname sent to server"), 1) << "the menu asked for a nickname and the player typed one";
  EXPECT_EQ(engine::KeyValueStore::global().getString("nickname"), "Driver");

  // The session ends on the server; the watchdog's next check finds out and the game starts again.
  loginElsewhere(uid);
  ASSERT_TRUE(runUntil([&] { return app->player().SessionResets() == 1; }));
  ASSERT_TRUE(runUntil([&] { return app->player().Done(); }));
  EXPECT_TRUE(app->player().ReachedMenu());
  EXPECT_EQ(ServerScript::PlayerID, playerId);
  EXPECT_EQ(live<ServerScript>(), 1);
  EXPECT_EQ(live<LoadingScreen>(), 1);
  EXPECT_EQ(live<Session>(), 1);
  EXPECT_EQ(live<PlatformMobile>(), 1);
  EXPECT_EQ(count("Your player id: "), 2) << "one login before the reset and one after";
  EXPECT_EQ(count("Nickname sent to server"), 1) << "the nickname is not asked again";
}
