// The whole start-up through the frame loop, on the fake web transport.
#include "app/AppTestSupport.h"
#include "app/Scenes.h"
#include "core/config/ConfigContainer.h"
#include "core/diagnostics/GUIConsole.h"
#include "core/input/CommonNewInput.h"
#include "core/platform/PlatformGlobals.h"
#include "core/platform/PlatformMobile.h"
#include "core/profile/PlayerWallet.h"
#include "core/server/ServerPrefs.h"
#include "core/server/ServerScript.h"
#include "core/server/Session.h"
#include "core/services/AdsManager.h"
#include "core/services/AnalyticsManager.h"
#include "core/services/ObjectsHolderScript.h"
#include "core/startup/LoadingScreen.h"
#include "core/ui/MessagePanel.h"
#include "core/ui/MessageYesNoPanel.h"
#include "engine/services/Services.h"
#include "progression/Tutorial.h"
#include "race/run/TrackDataBus.h"

namespace {

// Runs the start-up frame by frame on scripted web replies and checks where it ends: in the
// tutorial, in the menu or with the player giving up. Tests on the fake transport prepare
// everything between bootOnFake and Start: stored keys such as tutorial_finished and nickname
// steer the path taken, and replies lists the answers for each request code. Afterwards they read
// the player's story, the request counts and the game's global objects.
class StartupTest : public AppTest {
 protected:
  // The persistent objects of the start-up scene, one each.
  void expectOneOfEach() {
    // A count of 0 means the object was not made. A count of 2 means that another pass through the
    // start-up scene added a second one beside the survivor, which is what the session reset test
    // looks for.
    EXPECT_EQ(live<ServerScript>(), 1);
    EXPECT_EQ(live<LoadingScreen>(), 1);
    EXPECT_EQ(live<Session>(), 1);
    EXPECT_EQ(live<PlayerWallet>(), 1);
    EXPECT_EQ(live<PlatformMobile>(), 1);
    EXPECT_EQ(live<AdsManager>(), 1);
    EXPECT_EQ(live<AnalyticsManager>(), 1);
    EXPECT_EQ(live<MessagePanel>(), 1);
    EXPECT_EQ(live<MessageYesNoPanel>(), 1);
    EXPECT_EQ(live<ConfigContainer>(), 1);
    EXPECT_EQ(live<CommonNewInput>(), 1);
    EXPECT_EQ(live<GUIConsole>(), 1);
    EXPECT_EQ(live<Tutorial>(), 1);
    EXPECT_EQ(live<ObjectsHolderScript>(), 1);
  }
};

}  // namespace

TEST_F(StartupTest, FromTheEntrySceneThroughConsentAndLoginToTheTutorial) {
  bootOnFake();
  replies["1"] = {R"({"id":"31","token":"tok","need_prefs":true,"t":1800000000})"};
  // The order in which the start-up's milestones first hold.
  std::vector<std::string> order;
  // A name is recorded once, at the first frame where its condition holds. Milestones that first
  // hold in the same frame are recorded in the order of the calls below, so those calls stand in
  // the expected order.
  auto milestone = [&](const std::string& name, bool holds) {
    if (holds && std::find(order.begin(), order.end(), name) == order.end()) order.push_back(name);
  };
  app->Start();
  // The loop is written out because the milestones must be sampled after every frame; the limit of
  // 2000 ends a start-up that hangs.
  for (int i = 0; i < 2000 && !app->player().Done(); ++i) {
    app->RunFrame();
    milestone("entry scene", activeScene() == Scenes::kFirstScene);
    milestone("start-up scene", activeScene() == Scenes::kStartupScene);
    milestone("platform", PlatformGlobals::SN != nullptr);
    milestone("consent", AdsManager::Ready());
    milestone("login id", PlatformGlobals::SN && PlatformGlobals::SN->initialized());
    milestone("login", requests["1"] > 0);
    milestone("profile", ServerPrefs::PrefsLoaded);
    milestone("tutorial", Tutorial::Instance && Tutorial::Instance->TutorialActive);
  }
  EXPECT_EQ(order, (std::vector<std::string>{"entry scene", "start-up scene", "platform", "consent", "login id", "login",
                                             "profile", "tutorial"}));
  EXPECT_TRUE(app->player().StartedTutorial());
  EXPECT_EQ(ServerScript::PlayerID, 31);
  EXPECT_EQ(TrackDataBus::Instance().Data.TrackListName, "TUTORIAL");
  EXPECT_EQ(requests["1"], 1);
  EXPECT_EQ(app->player().Story().front(), "accepted the terms") << "a first start asks for the terms";
  expectOneOfEach();
}

TEST_F(StartupTest, SessionResetGoesBackToAFreshLoginWithNothingDuplicated) {
  bootOnFake();
  engine::KeyValueStore::global().setInt("tutorial_finished", 1);
  engine::KeyValueStore::global().setString("nickname", "Ace");
  // The two logins get the same player id but different tokens, so the token at the end tells
  // which login is in force.
  replies["1"] = {R"({"id":"31","token":"one"})", R"({"id":"31","token":"two"})"};
  // Answers are used in order: state 1 keeps the session at the first check, state 0 ends it at
  // the second.
  replies["600"] = {R"({"state":1})", R"({"state":0})"};
  app->Start();
  ASSERT_TRUE(runUntilDone(2000));
  ASSERT_TRUE(app->player().ReachedMenu());
  EXPECT_EQ(requests["1"], 1);
  expectOneOfEach();

  // The watchdog: the first check keeps the session, the second finds it gone.
  const int frames = 2 * 60 * 50 + 50;
  // The limit comes to 2 * 60 * 50 + 50 = 6050 frames, but the loop leaves at the first frame that
  // shows a reset, so the counts below are taken right then.
  for (int i = 0; i < frames && app->player().SessionResets() == 0; ++i) app->RunFrame();
  ASSERT_EQ(app->player().SessionResets(), 1);
  EXPECT_EQ(requests["600"], 2);
  EXPECT_EQ(ServerScript::PlayerID, 31) << "the player id survives the reset";
  EXPECT_TRUE(ServerPrefs::PrefsLoaded);

  // The start-up runs again: the surviving platform hands its login to the new scene 5 s later.
  ASSERT_TRUE(runUntilDone(2000));
  EXPECT_TRUE(app->player().ReachedMenu());
  // The counter runs on across the reset: one login before it and one after make 2.
  EXPECT_EQ(requests["1"], 2) << "one fresh login";
  EXPECT_EQ(ServerScript::Instance->secret_token, "two");
  expectOneOfEach();
}

TEST_F(StartupTest, WithoutInternetTheMenuOpensAtOnce) {
  ASSERT_TRUE(bootOfflineToMenu());
  EXPECT_TRUE(requests.empty()) << "no request at all";
  EXPECT_FALSE(ServerPrefs::PrefsLoaded);
  EXPECT_TRUE(PlayerWallet::Instance->IsLoaded()) << "the wallet loads from the local profile";
}

TEST_F(StartupTest, ThePlayerGivesUpOnlyAtADialogThatKeepsComingBack) {
  ASSERT_TRUE(bootOfflineToMenu());
  // The three frames after Open give the player time to answer the dialog before the next one is
  // shown.
  auto show = [&](MessagePanel::MessageType kind) {
    MessagePanel::Instance->Open(kind, "continue");
    for (int i = 0; i < 3; ++i) app->RunFrame();
  };
  // One dialog after another, each answered once, is the game going on.
  for (auto kind : {MessagePanel::MessageType::NotEnoughtCurrenciesForUpgrade, MessagePanel::MessageType::PurchaseSuccesfull,
                    MessagePanel::MessageType::NoAdsAvaliable, MessagePanel::MessageType::MapIsEmpty})
    show(kind);
  EXPECT_FALSE(app->player().GaveUp());
  // The same dialog back after every press: given up when it shows again after the last press allowed.
  for (int i = 0; i <= HeadlessPlayer::kMaxDialogPresses; ++i) show(MessagePanel::MessageType::NotEnoughFuel);
  // The loop's <= shows the dialog once more than the presses allowed: if the limit were 3, it
  // would appear 4 times, and the fourth showing makes the player give up.
  EXPECT_TRUE(app->player().GaveUp());
  EXPECT_EQ(app->player().Story().back().rfind("gave up at the dialog ", 0), 0u) << app->player().Story().back();
}

TEST_F(StartupTest, TheMenuAsksForANicknameOnce) {
  bootOnFake();
  // The nickname is left unset on purpose, because its absence is what makes the menu ask.
  engine::KeyValueStore::global().setInt("tutorial_finished", 1);
  replies["1"] = {R"({"id":"31","token":"tok"})"};
  app->Start();
  ASSERT_TRUE(runUntilDone(2000));
  // These frames give a second nickname request the chance to appear; the count of 1 below means
  // something only after them.
  for (int i = 0; i < 20; ++i) app->RunFrame();
  EXPECT_EQ(requests["400"], 1);
  EXPECT_EQ(engine::KeyValueStore::global().getString("nickname"), "Driver");
  EXPECT_EQ(app->player().Story().back(), "typed the nickname \"Driver\"");
}

TEST_F(StartupTest, AnOutdatedGameAsksForTheUpdateAndThePlayerGivesUp) {
  bootOnFake();
  // The handler answers every request with HTTP 406, whatever its code, so no login can succeed.
  fake->setHandler([](const engine::WebRequest&) { return std::optional<engine::FakeReply>(engine::FakeReply::http(406)); });
  app->Start();
  // The frame limit scales with the player's own patience and adds 500, so that the player gives
  // up before the test does.
  ASSERT_TRUE(runUntilDone(HeadlessPlayer::kPatience * 50 + 500));
  EXPECT_TRUE(app->player().GaveUp());
  const auto& story = app->player().Story();
  // The whole story is searched because the press need not be the last entry; find returning 0
  // means the line begins with that text.
  EXPECT_NE(std::find_if(story.begin(), story.end(), [](const std::string& l) { return l.find("pressed \"Update\"") == 0; }),
            story.end());
  EXPECT_EQ(story.back(), "gave up: the start-up did not end");
  // This has to be fatal: calling back() on an empty list is undefined.
  ASSERT_FALSE(engine::Links::get().opened.empty());
  EXPECT_EQ(engine::Links::get().opened.back(), "https://store.example/game") << "the store page opened";
}

TEST_F(StartupTest, AfterFourFinishedTracksThePlayerDeclinesToRateTheGame) {
  bootOnFake();
  engine::KeyValueStore::global().setInt("tutorial_finished", 1);
  engine::KeyValueStore::global().setString("nickname", "Ace");
  // The list of runs travels as JSON text inside a JSON string, hence the backslashes before its
  // quotes. The loop joins four entries, slots 1 to 4, with commas, and the reply adds the square
  // brackets around them.
  std::string shdws;
  for (int id : {1, 2, 3, 4})
    shdws += std::string(shdws.empty() ? "" : ",") + R"({\"slot\":\")" + std::to_string(id) +
             R"(\",\"len\":\"6000\",\"score\":\"0\",\"car\":\"1.0.0.0.0.0\",\"rating\":\"100\"})";
  replies["1"] = {R"({"id":"31","token":"tok","shdws":"[)" + shdws + R"(]"})"};
  app->Start();
  ASSERT_TRUE(runUntilDone(2000));
  EXPECT_EQ(app->player().Story().back(), "declined to rate the game");
  EXPECT_LT(engine::KeyValueStore::global().getInt("app_rated"), 0) << "the refusal's time is stored";
}

TEST_F(StartupTest, OnTheMainRoadACareerLevelTheGameDoesNotHaveIsSkippedWithANote) {
  bootOnFake(R"("workWithoutInternet": true,)");
  engine::KeyValueStore::global().setInt("tutorial_finished", 1);
  engine::KeyValueStore::global().setString("nickname", "Ace");
  // The list of levels is handed over before Start, so the player already has it on reaching the
  // menu.
  app->player().PlayMainRoad({999});
  app->Start();
  ASSERT_TRUE(runUntilDone(2000));
  EXPECT_FALSE(app->player().GaveUp());
  // A missing level is no failure: the player makes no run, does not give up and stays in the
  // menu, with the note as its last entry.
  EXPECT_TRUE(app->player().Runs().empty());
  EXPECT_EQ(app->player().Story().back(), "no career level 999");
  EXPECT_EQ(activeScene(), Scenes::kMenuScene);
}
