#include "core/server/Session.h"

#include <deque>

#include "core/platform/PlatformGlobals.h"
#include "core/startup/GameTestFixture.h"
#include "engine/runtime/Time.h"

namespace {

// Stands in for the platform component: the object a reset keeps.
class FakePlatform : public engine::Component, public IPlatform {
 public:
  void awake() override {
    PlatformGlobals::SN = this;
    engine::Engine::current().scenes().dontDestroyOnLoad(gameObject());
  }
  void onDestroy() override {
    // Cleared only while it still points here, so a platform registered later is not wiped by the
    // end of an older one.
    if (PlatformGlobals::SN == this) PlatformGlobals::SN = nullptr;
  }
  bool initialized() const override { return true; }
  platformType platform() const override { return platformType::mobile; }
  std::string playerUID() const override { return "mob@test"; }
  snType sn() const override { return snType::mobile; }
};

class Persistent : public engine::Component {
 public:
  void awake() override { engine::Engine::current().scenes().dontDestroyOnLoad(gameObject()); }
};

class SessionTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    engine.scenes().registerScene("FirstScene", [this](engine::Scene&) { ++firstSceneLoads; });
    // Replies leave the queue in order whatever the request number is, so a test must queue them
    // in the order it sends.
    fake->setHandler([this](const engine::WebRequest&) -> std::optional<engine::FakeReply> {
      if (checkReplies.empty()) return std::nullopt;
      auto r = checkReplies.front();
      checkReplies.pop_front();
      return engine::FakeReply::ok(r);
    });
    {
      engine::ConstructionScope scope;
      makeClient();
      auto& platformRoot = engine::GameObject::create("PlatformRoot");
      engine::GameObject::createChild(platformRoot, "Platform").addComponent<FakePlatform>();
      engine::GameObject::create("Wallet").addComponent<Persistent>();
      session = &engine::GameObject::create("Session").addComponent<Session>();
    }
    engine.runFrame();
  }
  void TearDown() override {
    PlatformGlobals::SN = nullptr;
    GameTest::TearDown();
  }
  int checks() { return static_cast<int>(sent(600).size()); }
  // Adding 0.5 rounds to the nearest frame: a quotient falling just below a whole number would
  // otherwise lose one. 5 s gives 250 frames.
  void runSeconds(float s) { engine.runFrames(static_cast<int>(s / 0.02f + 0.5f)); }
  // Frames until that much scaled time has passed since the engine started.
  void runUntil(float time) {
    while (engine::Time::time() < time) engine.runFrame();
  }

  Session* session = nullptr;
  std::deque<std::string> checkReplies;
  int firstSceneLoads = 0;
};

}  // namespace

TEST_F(SessionTest, ChecksEveryMinuteOnlyWithAPlayerId) {
  runUntil(61);
  engine.setApplicationFocus(false);
  engine.setApplicationFocus(true);
  flush();
  EXPECT_EQ(checks(), 0) << "no player id: nothing is sent";

  // The id arrives after the check at 60 s has passed, so the first request goes out with the one
  // at 120 s.
  ServerScript::PlayerID = 9;
  runUntil(119.5f);
  flush();
  EXPECT_EQ(checks(), 0) << "the next check is due at 120 s";
  runUntil(120.5f);
  flush();
  EXPECT_EQ(checks(), 1);
  runUntil(180.5f);
  flush();
  EXPECT_EQ(checks(), 2) << "one check a minute";

  engine::Time::setTimeScale(0);
  // 6000 frames of 0.02 s would be 120 s at normal scale, room for two more checks.
  engine.runFrames(120 * 50);
  flush();
  EXPECT_EQ(checks(), 2) << "the wait stands still at time scale 0";
  engine::Time::setTimeScale(1);
}

TEST_F(SessionTest, StateZeroResetsOnceAndOtherRepliesRefreshTheLastValidCheck) {
  ServerScript::PlayerID = 9;
  struct Case {
    const char* reply;
    bool accepted;
  };
  // The 5 s before each reply make an accepted one give a strictly later time. A bare false is
  // refused yet resets nothing, while an object without "state" is accepted.
  for (Case c : {Case{"false", false}, Case{R"({"state":1})", true}, Case{R"({"other":"x"})", true}}) {
    runSeconds(5);
    const float before = session->_lastValidSession;
    EXPECT_EQ(session->OnCheckReply(c.reply), c.accepted) << c.reply;
    EXPECT_EQ(session->_lastValidSession > before, c.accepted) << c.reply;
  }
  EXPECT_EQ(firstSceneLoads, 0);

  // The state comes as text here, and "0" still counts as a dead session. After the reset
  // `session` points to a destroyed object and must not be used.
  checkReplies = {R"({"state":"0"})"};
  session->CheckSession();
  flush();
  engine.runFrames(2);
  EXPECT_EQ(firstSceneLoads, 1);
  EXPECT_FALSE(Session::Instance) << "the session went with the reset";
  EXPECT_FALSE(ServerScript::Instance) << "every persistent object but the platform's goes";
  // Wallet is marked to survive scene loads, so its absence shows that the reset destroys
  // persistent objects itself.
  EXPECT_FALSE(engine::GameObject::find("Wallet"));
  EXPECT_TRUE(engine::GameObject::find("Platform"));
  EXPECT_TRUE(PlatformGlobals::SN);
  EXPECT_EQ(ServerScript::PlayerID, 9) << "the player id survives";
}

TEST_F(SessionTest, RegainingFocusChecksAfterMoreThanAMinute) {
  ServerScript::PlayerID = 9;
  struct Case {
    float away;
    int checks;
  };
  for (Case c : {Case{59, 0}, Case{61, 1}}) {
    // An accepted reply just before leaving makes the time away equal the time since the last
    // valid check.
    session->OnCheckReply(R"({"state":1})");
    fake->clearSent();
    // Otherwise the loop's own request could fall into the 61 s case and be counted as the one
    // from regained focus.
    session->stopRoutine("CheckSession");  // the periodic check out of the way
    engine.setApplicationFocus(false);
    runSeconds(c.away);
    engine.setApplicationFocus(true);
    flush();
    EXPECT_EQ(checks(), c.checks) << c.away << " s away";
  }
}

TEST_F(SessionTest, AccountDeletionWipesOnlyOnAnAcceptedReply) {
  store().setInt("cur_gold", 70);
  session->DeleteAccount();
  flush();
  EXPECT_TRUE(sent(102).empty()) << "no player id: nothing is sent";

  ServerScript::PlayerID = 9;
  // The refusal comes first because the accepted deletion below destroys the session and ends the
  // test's use of it.
  checkReplies = {"error"};
  session->DeleteAccount();
  flush();
  engine.runFrames(2);
  EXPECT_EQ(sent(102).size(), 1u);
  EXPECT_EQ(store().getInt("cur_gold"), 70) << "the server deleted nothing, so nothing here goes";
  EXPECT_EQ(firstSceneLoads, 0);
  EXPECT_EQ(count(errors, "did not delete"), 1);

  checkReplies = {"ok"};
  session->DeleteAccount();
  flush();
  engine.runFrames(2);
  EXPECT_FALSE(store().hasKey("cur_gold"));
  EXPECT_EQ(firstSceneLoads, 1);
}
