// The login: the request, the reply table, its unreadable forms and the dialogs of a failed start-up.
#include <deque>

#include "core/config/CarParts.h"
#include "core/config/CarsContainer.h"
#include "core/config/LocalLevelsContainer.h"
#include "core/server/DefaultValues.h"
#include "core/server/ServerPrefs.h"
#include "core/startup/GameTestFixture.h"
#include "core/startup/LoadingScreen.h"
#include "core/startup/VersionHolder.h"
#include "core/ui/MessagePanel.h"
#include "engine/device/Device.h"
#include "engine/runtime/Settings.h"
#include "engine/services/Services.h"
#include "progression/Tutorial.h"

namespace {

// Runs the login against a fake web service. A case queues its replies, boots a fresh set of
// objects, logs in and then looks at the sent forms, the logs, the store and the dialog.
class LoginTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    engine::DeviceInfo info;
    // The request test expects this number back as "pt".
    info.platform = 11;
    engine::Device::setInfo(info);
    // The update dialog's button is expected to open this address in the test for status 406.
    engine::Settings::global().loadText(R"({"platform": {"playStoreUrl": "https://store.example/game"}})");
    engine.scenes().registerScene("MenuScene", [](engine::Scene&) {});
    makeConfig({cars(), decals(), levels()});
    // Replies by request code, in order; a code without one gets "ok".
    fake->setHandler([this](const engine::WebRequest& r) -> std::optional<engine::FakeReply> {
      // The request code travels as a form field, so the form is searched for it to find the right
      // queue. Each reply is taken off once used, which lets a retry get a different answer from
      // the first attempt.
      for (const auto& [k, v] : r.form) {
        if (k != "requestCode") continue;
        auto& queue = replies[v];
        if (queue.empty()) return std::nullopt;
        engine::FakeReply reply = queue.front();
        queue.pop_front();
        return reply;
      }
      return std::nullopt;
    });
  }
  void TearDown() override {
    engine::Device::reset();
    GameTest::TearDown();
  }

  // The loading screen with its version holder, overlay, dialogs and the tutorial, as the start-up scene has them.
  LoadingScreen& boot(const std::string& version = "1.2.3") {
    // A case of a table starts from new objects.
    for (engine::Component* c : std::initializer_list<engine::Component*>{client, screen, panel, tutorial})
      if (c) engine::GameObject::destroyImmediate(&c->gameObject());
    {
      engine::ConstructionScope scope;
      makeClient();
      screen = &makeLoadingScreen();
      auto& holder = screen->gameObject().addComponent<VersionHolder>();
      // The version, the holder and the dialog are all in place before the first frame runs below.
      holder.Version_Number = version;
      screen->_versionHolder = &holder;
      panel = &MessagePanel::Create(engine::GameObject::create("MessagePanel"));
      engine::Ptr<MessagePanel> p = panel;
      // The panel's button is wired by hand here; without it the clicks in the dialog tests would
      // do nothing.
      panel->_button->onClick().subscribe([p] { p->CloseByButton(); });
      tutorial = &engine::GameObject::create("Tutorial").addComponent<Tutorial>();
    }
    engine.runFrame();
    return *screen;
  }
  // Queues one more answer for a request code. Several calls with the same code are served in the
  // order they were made.
  void reply(int code, engine::FakeReply r) { replies[std::to_string(code)].push_back(std::move(r)); }
  // One complete login with the given reply text: queued, requested and delivered before it
  // returns. Needs boot first, which sets the screen.
  void login(const std::string& json) {
    reply(1, engine::FakeReply::ok(json));
    screen->Login();
    flush();
  }
  bool dialogOpen() const { return panel->_canvas->enabled(); }

  static std::shared_ptr<CarsContainer> cars() {
    auto c = std::make_shared<CarsContainer>();
    c->Cars.resize(3);
    // Only car 2 has paints, so "2_1" leads to "Flames" while "9_0" names a car past the end of
    // the three.
    c->Cars[2].Paints = {{"Plain"}, {"Flames"}};
    c->CallAwakeLogic();
    return c;
  }
  static std::shared_ptr<ColorsContainer> decals() {
    auto d = std::make_shared<ColorsContainer>();
    // The order matters: "Flames" is paint 1 of car 2 but the decal with index 2, which shows
    // whether the code looks up the decal by name or wrongly keeps the paint's own index.
    for (const char* n : {"Plain", "Stripes", "Flames"}) {
      CarPaint p;
      p.name = n;
      d->CommonPaints.push_back(p);
    }
    return d;
  }
  // Cup 3: a car, wheels, a sign and Bucks; cup 5: car 2's second decal; cup 7 has no rewards.
  static std::shared_ptr<LocalLevelsContainer> levels() {
    auto l = std::make_shared<LocalLevelsContainer>();
    LevelsList a, b, c;
    a.ListID = 3;
    // The position in this list is the index used in "open_rewards": 0 is car 1, 1 is wheels 4, 2
    // is sign 0, 3 is Bucks. Index 4 carries an id too big for the inventory.
    a.Rewards = {{RewardType::Car, "1"}, {RewardType::Wheels, "4"}, {RewardType::Sign, "0"}, {RewardType::Bucks, "500"},
                 {RewardType::Car, "99999"}};
    b.ListID = 5;
    b.Rewards = {{RewardType::Bucks, "100"}, {RewardType::Paint, "2_1"}, {RewardType::Paint, "9_0"}};
    c.ListID = 7;
    LevelsList tutorial;
    tutorial.Name = "TUTORIAL";
    tutorial.Levels = {LocalLevel{.TrackID = 100}};
    l->LevelsLists = {a, b, c, tutorial};
    return l;
  }

  std::map<std::string, std::deque<engine::FakeReply>> replies;
  LoadingScreen* screen = nullptr;
  MessagePanel* panel = nullptr;
  Tutorial* tutorial = nullptr;
};

}  // namespace

TEST_F(LoginTest, RequestCarriesTheLoginIdVersionAndPlatform) {
  struct Case {
    const char* version;
    std::optional<std::string> build;
  };
  for (Case c : {Case{"1.2.3", std::nullopt}, Case{"1.2.3.45", "45"}, Case{"2.0", std::nullopt}}) {
    // Drops the requests of the case before, so that the first login found below belongs to this
    // version.
    fake->clearSent();
    boot(c.version);
    ServerScript::PlayerUID = "mob@abc";
    screen->Login();
    flush();
    Fields expected{{"uid", "mob@abc"}, {"v", c.version}, {"pt", "11"}};
    // "v" carries the full version even when a fourth part is also sent as "b". Without that part
    // the whole form must match with no "b" in it.
    if (c.build) expected["b"] = *c.build;
    ASSERT_FALSE(sent(1).empty());
    EXPECT_EQ(sent(1)[0], expected) << c.version;
    EXPECT_EQ(store().getString("game_version"), c.version);
  }
}

TEST_F(LoginTest, ReplyWithOrWithoutAServerProfile) {
  struct Case {
    const char* needPrefs;  // the reply's "need_prefs" member, or nothing
    bool sendsWholeProfile;
    int gold;  // "cur_gold" afterwards: the server's 900 replaces the local 40 only for a known profile
  };
  for (Case c : {Case{R"("need_prefs":true,)", true, 40}, Case{R"("need_prefs":1,)", true, 40},
                 Case{R"("need_prefs":false,)", false, 900}, Case{"", false, 900}}) {
    // The player id, the preferences and the clock live in statics, so they are reset along with
    // the store; otherwise the second case would start from the results of the first.
    ProcessState::Reset();
    LoadingScreenGameParams::OnBeforeSceneLoadRuntimeMethod();
    store().deleteAll();
    // A local value that differs from the server's 900, so that the final amount tells which
    // profile was used.
    store().setInt("cur_gold", 40);
    fake->clearSent();
    logs.clear();
    boot();
    // The id comes as text here and must still arrive as the number 5. "r" and "up" are present in
    // all four cases, so need_prefs alone decides whether they are applied.
    login(std::string(R"({"id":"5","token":"tok",)") + c.needPrefs +
          R"("r":{"money3":"900","registerTime":"100"},"up":{"c1":"1;0;2;0;0"}})");
    EXPECT_EQ(ServerScript::PlayerID, 5);
    EXPECT_EQ(client->secret_token, "tok");
    EXPECT_TRUE(logged("Your player id: 5"));
    EXPECT_TRUE(ServerPrefs::PrefsLoaded) << c.needPrefs;
    auto profile = sent(700);
    // The full profile is recognised by its reason "init", as request 700 also serves other sends.
    bool wholeProfile = !profile.empty() && profile[0].count("reason") && profile[0]["reason"] == "init";
    EXPECT_EQ(wholeProfile, c.sendsWholeProfile) << c.needPrefs;
    EXPECT_EQ(logged("Server fiels are empty. Sending default data"), c.sendsWholeProfile);
    EXPECT_EQ(store().getInt("cur_gold"), c.gold) << c.needPrefs;
    EXPECT_EQ(store().getString("cars_customizations"), c.sendsWholeProfile ? "" : "c1;1;0;2;0;0,")
        << "\"up\" is applied only for a known profile";
    EXPECT_TRUE(tutorial->TutorialActive) << "a player who never finished the tutorial starts it";
    // Later requests carry the session.
    client->Request(700, ServerFields{{"x", "1"}});
    flush();
    bool tokenSent = false;
    // Looks only at the last request sent, the one made just above, and searches its form for the
    // token of the login reply.
    for (const auto& [k, v] : fake->sent().back().form) tokenSent |= k == "token" && v == "tok";
    EXPECT_TRUE(tokenSent);
  }
}

TEST_F(LoginTest, ServerClockComesWithTheServerTime) {
  boot();
  EXPECT_EQ(UnixTimeGlobal::ServerNowUnix(), kNow) << "no clock yet: offset 0";
  EXPECT_EQ(UnixTimeGlobal::CurrentRegisterTime(), 0);
  // Has "r" but no "t", so the clock branch is not entered at all.
  login(R"({"id":1,"token":"t","r":{"registerTime":"1700000000"}})");
  EXPECT_FALSE(screen->UTG) << "no \"t\": no clock, and \"registerTime\" is ignored";
  login(R"({"id":1,"token":"t","t":)" + std::to_string(kNow + 3600) + R"(,"r":{"registerTime":"1700000000"}})");
  ASSERT_TRUE(screen->UTG);
  // The offset is the server time minus the device time: kNow + 3600 less kNow gives 3600.
  EXPECT_EQ(screen->UTG->DeltaUnix(), 3600);
  EXPECT_EQ(screen->UTG->GetRealLocalTimeUnix(), kNow + 3600) << "one hour ahead of the device";
  EXPECT_EQ(UnixTimeGlobal::CurrentRegisterTime(), 1700000000);
}

TEST_F(LoginTest, OwnRecordsReadWhatReadsAndSkipTheRest) {
  boot();
  // The records arrive as a JSON array inside a JSON string, hence the escaped quotes. Ratings
  // come both as text and as a number, and both have to read.
  login(R"({"id":1,"token":"t","shdws":"[)"
        R"({\"slot\":\"4\",\"len\":\"12345\",\"score\":\"0\",\"car\":\"24.0.3.1.5.0\",\"rating\":\"310\"},)"
        R"({\"slot\":\"9\",\"len\":\"0\",\"score\":\"870\",\"car\":\"2.1.1.0.0.3\",\"rating\":120},)"
        R"({\"slot\":\"4\",\"len\":\"100\",\"score\":\"0\",\"car\":\"1.1.1.1.1.1\",\"rating\":1},)"
        R"({\"slot\":\"5\",\"len\":\"100\",\"score\":\"0\",\"car\":\"1.1\",\"rating\":1},)"
        R"(7]"})");
  ASSERT_TRUE(screen->Shadows);
  ASSERT_EQ(screen->Shadows->size(), 2u);
  const TrackSaveRun& race = screen->Shadows->at("4");
  // A len of 12345 is 123.45 as a time. The later record for slot 4 has len 100 and must not
  // replace it.
  EXPECT_FLOAT_EQ(race.Record, 123.45f) << "the first record of a slot stays";
  EXPECT_EQ(race.EntryRole, EntryRole::Record);
  EXPECT_EQ(race.CarSkin, (CarSkin{24, 0, 3, 1, 5, 0}));
  EXPECT_EQ(race.CarRating, 310);
  EXPECT_FLOAT_EQ(screen->Shadows->at("9").Record, 870.0f) << "a drift record";
  EXPECT_EQ(count(warnings, "Login reply:"), 3) << "the repeated slot, the short car text, the element that is no object";
  EXPECT_EQ(ServerScript::PlayerID, 1) << "the reply was applied";

  struct Case {
    const char* shdws;
    int warnings;
  };
  // Each leaves the records of the first reply.
  for (Case c : {Case{R"("[]")", 0}, Case{R"("")", 0}, Case{R"("{\"slot\":1}")", 1}, Case{R"("[{\"slot\":")", 2},
                 Case{R"({"slot":"4"})", 1}}) {
    // Cleared for each case, since the counts below are per reply.
    warnings.clear();
    login(std::string(R"({"id":1,"token":"t","shdws":)") + c.shdws + "}");
    // Still the two records of the first login: an unusable "shdws" must not empty the map.
    EXPECT_EQ(screen->Shadows->size(), 2u) << c.shdws;
    // The broken text gives two warnings, one of them from reading the JSON and one from the login
    // code. Texts under four characters return before either.
    EXPECT_EQ(count(warnings, "shdws"), c.warnings) << c.shdws;
  }
  login(R"({"id":1,"token":"t","shdws":[{"slot":"8","len":"500","score":"0","car":"1.1.1.1.1.1","rating":1}]})");
  // Down from two records to one: a readable list replaces the old map instead of adding to it.
  EXPECT_EQ(screen->Shadows->size(), 1u) << "an array itself reads like its text";
}

TEST_F(LoginTest, SharedTrackSlotsFromTheReplyAndAgainWithoutDuplicates) {
  boot();
  ServerTracksManager& stm = *ProcessState::Slots();
  // Four elements of which two read: the slot "x" is no integer and 7 is no object.
  const char* maps = R"("maps":"[{\"slot\":0,\"name\":\"Hill\"},{\"slot\":\"x\",\"name\":\"Bad\"},7,{\"slot\":2,\"name\":\"Lake\"}]")";
  // The second round sends the same reply again. Had the lists not been cleared first, they would
  // hold 0, 2, 0, 2.
  for (int applied = 1; applied <= 2; ++applied) {
    login(std::string(R"({"id":1,"token":"t","avail_maps":3,)") + maps + "}");
    EXPECT_EQ(stm._avTracks, 3);
    EXPECT_EQ(stm._filledSlots, (std::vector<int>{0, 2})) << "applied " << applied << " times";
    EXPECT_EQ(stm._sharedTracksNames, (std::vector<std::string>{"Hill", "Lake"}));
  }
  // Two bad elements in each of two logins.
  EXPECT_EQ(count(warnings, "shared-track slot that does not read"), 4);
  EXPECT_EQ(sent(202).size(), 4u) << "each login fetches the two tracks the device lacks";

  // The first does not parse and the second is an object instead of an array. Both must leave the
  // slots of the earlier reply alone.
  for (const char* bad : {R"("maps":"nope")", R"("maps":{"slot":1})"}) {
    login(std::string(R"({"id":1,"token":"t",)") + bad + "}");
    EXPECT_EQ(stm._filledSlots, (std::vector<int>{0, 2})) << bad;
  }
  login(R"({"id":1,"token":"t","maps":[{"slot":1,"name":"Dune"}]})");
  EXPECT_EQ(stm._sharedTracksNames, (std::vector<std::string>{"Dune"}));
}

TEST_F(LoginTest, UnreadableReplyIsSentAgainEverySecondWithoutShowingTheToken) {
  boot();
  // An id that is no integer, a text that is no JSON and a missing id: three ways to fail, each
  // followed by a new login. The fourth reply is good and ends the chain.
  for (const char* bad : {R"({"id":"x","token":"s3cr3t"})", "not json", R"({"token":"s3cr3t"})"})
    reply(1, engine::FakeReply::ok(bad));
  reply(1, engine::FakeReply::ok(R"({"id":3,"token":"s3cr3t"})"));
  screen->Login();
  engine.runUntil([&] { return ServerScript::PlayerID == 3; }, 1000);
  EXPECT_EQ(ServerScript::PlayerID, 3);
  // Three failed logins and the one that worked.
  ASSERT_EQ(sent(1).size(), 4u);
  EXPECT_EQ(count(errors, "Failed to login: "), 3);
  EXPECT_EQ(count(logs, "s3cr3t"), 0) << "the session token is never logged";
  // This reply has no token, so it shows up unmasked in the error line.
  EXPECT_TRUE(logged(LoadingScreen::LoginFailureText("not json", "the reply is not a JSON object")));
  EXPECT_EQ(count(errors, "\r\n                    Error: "), 3);

  // One second of scaled time between the failure and the next login.
  fake->clearSent();
  // Set back so that the id of the first half does not linger while the delay is measured.
  ServerScript::PlayerID = 0;
  // Valid JSON, yet an array and not an object, so it is rejected like the others.
  reply(1, engine::FakeReply::ok("[]"));
  screen->Login();
  engine.runUntil([&] { return !fake->sent().empty(); }, 10);
  // Gives the reply a few frames to arrive and fail, so that the measured span starts close to the
  // start of the wait.
  engine.runFrames(5);
  const float failedAt = engine::Time::time();
  engine.runUntil([&] { return fake->sent().size() == 2; }, 200);
  // The tolerance covers those frames and the ones the second request needs to go out.
  EXPECT_NEAR(engine::Time::time() - failedAt, 1.0f, 0.15f);
}

TEST_F(LoginTest, MaskToken) {
  struct Case {
    const char* text;
    const char* masked;
  };
  // Covers spaces around the colon, an escaped quote, a value cut off before its closing quote, a
  // bare number and an empty value. "tokens" stays readable because the searched key includes its
  // closing quote.
  for (Case c : {Case{R"({"id":1,"token":"abc","t":2})", R"({"id":1,"token":"***","t":2})"},
                 Case{R"({"token" : "a\"b", "x":1})", R"({"token" : "***", "x":1})"},
                 Case{R"({"id":1,"token":"trunc)", R"({"id":1,"token":"***")"},
                 Case{R"({"token":12345})", R"({"token":***})"}, Case{R"({"token":})", R"({"token":})"},
                 Case{R"({"tokens":"x","token":"y"})", R"({"tokens":"x","token":"***"})"},
                 Case{"no key here", "no key here"}, Case{R"("token")", R"("token")"}})
    EXPECT_EQ(LoadingScreen::MaskToken(c.text), c.masked) << c.text;
}

TEST_F(LoginTest, FailedStartupOpensTheConnectionDialogWhoseButtonLogsInAgain) {
  struct Case {
    const char* what;
    std::vector<engine::FakeReply> login;
  };
  auto lost = engine::FakeReply::noConnection();
  // The lost connection needs four replies because the client sends a lost request again before it
  // reports the failure. All of them must be used up by then, or the login from the button would
  // receive a leftover one.
  for (const Case& c : {Case{"no connection", {lost, lost, lost, lost}}, Case{"HTTP 500", {engine::FakeReply::http(500)}},
                        Case{"HTTP 403", {engine::FakeReply::http(403, "forbidden")}}}) {
    boot();
    for (const auto& r : c.login) reply(1, r);
    screen->Login();
    flush();
    ASSERT_TRUE(dialogOpen()) << c.what;
    EXPECT_EQ(panel->_buttonText->text, "continue") << c.what;
    // Taken after the failure, so the attempts made so far do not count and the click must add
    // exactly one login.
    const size_t logins = sent(1).size();
    reply(1, engine::FakeReply::ok(R"({"id":2,"token":"t"})"));
    panel->_button->click();
    flush();
    EXPECT_FALSE(dialogOpen()) << c.what;
    EXPECT_EQ(sent(1).size(), logins + 1) << c.what;
    EXPECT_EQ(ServerScript::PlayerID, 2) << c.what;
    // Without this the next case could pass on the id left by this one.
    ServerScript::PlayerID = 0;
    fake->clearSent();
  }
}

TEST_F(LoginTest, UpdateDialogForStatus406WithoutARetry) {
  boot();
  reply(1, engine::FakeReply::http(406));
  screen->Login();
  flush();
  ASSERT_TRUE(dialogOpen());
  // "update" instead of "continue" tells this dialog from the connection one: the status listener
  // leaves out 406 and the protocol listener answers it.
  EXPECT_EQ(panel->_buttonText->text, "update");
  panel->_button->click();
  flush();
  EXPECT_EQ(sent(1).size(), 1u) << "no retry";
  ASSERT_FALSE(engine::Links::get().opened.empty());
  EXPECT_EQ(engine::Links::get().opened.back(), "https://store.example/game");
}

TEST_F(LoginTest, AfterTheMenuOrTutorialFailedRequestsOpenNoDialog) {
  for (bool finished : {false, true}) {
    // Both ways out of the start-up are tried, since the listeners have to be gone in the tutorial
    // as well as in the menu.
    store().setInt("tutorial_finished", finished ? 1 : 0);
    boot();
    login(R"({"id":4,"token":"t"})");
    EXPECT_EQ(tutorial->TutorialActive, !finished);
    // The same kinds of failure that open the connection dialog during start-up, four lost replies
    // and a status 500, now wait for two ordinary requests.
    reply(700, engine::FakeReply::noConnection());
    for (int i = 0; i < 3; ++i) reply(700, engine::FakeReply::noConnection());
    reply(700, engine::FakeReply::http(500));
    client->Request(700, ServerFields{{"x", "1"}});
    client->Request(700, ServerFields{{"x", "2"}});
    flush();
    EXPECT_FALSE(dialogOpen()) << "finished " << finished;
    reply(600, engine::FakeReply::http(406));
    client->Request(600);
    flush();
    EXPECT_TRUE(dialogOpen()) << "the update dialog stays bound";
    // Closed so that the dialog does not carry over into the next round.
    panel->Close();
  }
}

TEST_F(LoginTest, WithoutInternetThereIsNoLogin) {
  for (bool finished : {false, true}) {
    store().setInt("tutorial_finished", finished ? 1 : 0);
    boot();
    client->workWithoutInternet = true;
    // Calls the platform's entry point instead of Login, because the offline check sits there.
    screen->GetPlayerID();
    flush();
    EXPECT_TRUE(fake->sent().empty());
    // PrefsLoaded is set by Login39, which does not run here, while the local values are written
    // before the offline check.
    EXPECT_FALSE(ServerPrefs::PrefsLoaded);
    EXPECT_TRUE(ServerPrefs::LocalPrefsWritten);
    EXPECT_EQ(tutorial->TutorialActive, !finished);
    engine.runFrames(3);
    EXPECT_EQ(screen->IsLoadingScreenActive(), true) << "a switch runs at once";
    if (finished) {
      EXPECT_EQ(engine.scenes().activeScene()->name(), "MenuScene");
    }
  }
}

// A bad interval must neither change the default nor stop the rest of the reply from being
// applied, which the player id shows.
TEST_F(LoginTest, RateIntervalFromTheReply) {
  boot();
  login(R"({"id":1,"token":"t","rate_us_timeout":"abc"})");
  EXPECT_EQ(DefaultValues::RATE_US_TIMEOUT, DefaultValues::DEFAULT_RATE_US_TIMEOUT) << "not a number: ignored";
  EXPECT_EQ(ServerScript::PlayerID, 1);
  login(R"({"id":1,"token":"t","rate_us_timeout":1000})");
  EXPECT_EQ(DefaultValues::RATE_US_TIMEOUT, 1000);
}

TEST_F(LoginTest, RewardsOpenedButNotOwnedAreListed) {
  boot();
  struct Case {
    const char* openRewards;
    const char* cars;
    const char* tunes;  // decal flags ; wheel flags ; sign flags
    std::vector<LoadingScreen::UnvalidatedRewards> listed;
    int warnings;
  };
  using R = LoadingScreen::UnvalidatedRewards;
  // In the first case car 1 is owned by "010", sign 0 is not owned by "0", and "Flames" has '0' at
  // index 2 of "100". The second turns this round: "0" is too short for car 1, while "001" owns
  // decal 2 and "1" owns the sign.
  for (const Case& c : std::vector<Case>{
           // cup 3: rewards 0 and 2, cup 5: reward 1; the car is owned, the sign and car 2's "Flames" (decal 2) not
           {"3;0;2,5;1", "010", "100;00000;0", {R{RewardType::Sign, 0}, R{RewardType::Paint, 2}}, 0},
           {"3;0;2,5;1", "0", "001;;1", {R{RewardType::Car, 1}}, 0},  // flags too short: not owned
           {"3;1;3", "", "", {R{RewardType::Wheels, 4}}, 0},           // Bucks give nothing to check
           {"3;x;9;4,5;2", "", "", {}, 4},  // a reward that does not read, one outside the cup, an id too big, no car 9
           {"7;0,3", "", "", {}, 1},        // cup 7 has no reward 0; an entry of one element is not looked at
           {"", "", "", {}, 0}}) {
    warnings.clear();
    store().setString("open_rewards", c.openRewards);
    store().setString("bought_cars", c.cars);
    store().setString("bought_tunes", c.tunes);
    // Called without a login, as it works from the store and the configuration alone. It empties
    // the list first, so one boot serves the whole table.
    screen->ValidateRewards();
    EXPECT_EQ(screen->UnvalidRewards, c.listed) << c.openRewards << " / " << c.cars << " / " << c.tunes;
    EXPECT_EQ(count(warnings, "ValidateRewards"), c.warnings) << c.openRewards;
    // The total is logged even when the list is empty.
    EXPECT_TRUE(logged("Unvalidated Rewards found: " + std::to_string(c.listed.size())));
  }
}
