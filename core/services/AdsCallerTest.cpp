// Rewarded ads and the two interstitial gates, on the fixed-step clock (0.02 s a frame).
#include "core/services/AdsCaller.h"

#include "core/services/AdsManager.h"
#include "core/services/ServicesTestFixture.h"
#include "core/startup/LoadingScreen.h"
#include "core/ui/MessagePanel.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/WallClock.h"
#include "engine/services/Services.h"

namespace {

// Keeps the panel and the ads manager's object at hand, and collects interstitial answers in
// order, so a test can check both how often a continuation ran and what it was told.
class AdsCallerTest : public ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    AdsCaller::ResetForTests();
    panel = &MessagePanel::Create(engine::GameObject::create("Info"));
    owner = &makeAdsManager().gameObject();
  }
  // Frames until the game time has passed `seconds`.
  void runUntilTime(float seconds) {
    while (engine::Time::time() < seconds) engine.runFrame();
  }
  // A continuation that counts its calls.
  std::function<void(bool)> counted() {
    return [this](bool shown) { answers.push_back(shown); };
  }
  std::vector<std::string>& shownAds() { return engine::AdsMediation::get().shown; }

  engine::GameObject* owner = nullptr;
  MessagePanel* panel = nullptr;
  std::vector<bool> answers;
};

TEST_F(AdsCallerTest, RewardedAdsRewardOnlyAWatchedAd) {
  using Outcome = engine::AdsMediation::Script::Rewarded;
  struct Case {
    bool loaded;
    Outcome outcome;
    int rewards;
    bool panelOpen;
  };
  // Only the watched ad pays. A closed ad or a display error was still started, so no panel opens;
  // the panel belongs to the ad that is not loaded.
  const Case cases[] = {
      {true, Outcome::Watched, 1, false},
      {true, Outcome::Closed, 0, false},
      {true, Outcome::DisplayError, 0, false},
      {false, Outcome::Watched, 0, true},
  };
  int quests = 0;
  for (const Case& c : cases) {
    panel->Close();
    engine::AdsMediation::get().script.rewardedLoaded = c.loaded;
    engine::AdsMediation::get().script.rewardedOutcome = c.outcome;
    int rewards = 0;
    AdsCaller::Rewarded(owner, [&] { ++rewards; }, "menu");
    engine.runFrames(5);
    EXPECT_EQ(rewards, c.rewards) << static_cast<int>(c.outcome) << c.loaded;
    EXPECT_EQ(panel->_canvas->enabled(), c.panelOpen) << static_cast<int>(c.outcome) << c.loaded;
    // The quest count is not reset between cases, so the expected value adds up along with it.
    quests += c.rewards;
    EXPECT_EQ(store().getInt("Q_watch_ads"), quests);
  }
  EXPECT_EQ(shownAds().front(), "rewarded:menu");
}

// Walks one timeline: refused near 0 s, shown at 31 s, refused by the gate at 51 s, refused by the
// manager at 62 s, refused by the gate again at 80 s.
TEST_F(AdsCallerTest, FinishInterstitialAtMostOnceEvery30Seconds) {
  AdsCaller::ShowFinishInter(owner, counted(), "finish");
  EXPECT_EQ(answers, (std::vector<bool>{false})) << "not in the first 30 s of game time";
  EXPECT_TRUE(shownAds().empty());

  runUntilTime(31);
  AdsCaller::ShowFinishInter(owner, counted(), "after_finish");
  EXPECT_EQ(answers.size(), 1u) << "the answer comes when the ad ends";
  engine.runFrames(5);
  EXPECT_EQ(answers, (std::vector<bool>{false, true}));
  EXPECT_EQ(shownAds(), (std::vector<std::string>{"inter:after_finish"}));

  runUntilTime(51);  // 20 s later
  AdsCaller::ShowFinishInter(owner, counted(), "finish");
  // An empty continuation must pass the closed gate without being called.
  AdsCaller::ShowFinishInter(owner, {}, "finish");
  EXPECT_EQ(answers, (std::vector<bool>{false, true, false}));
  EXPECT_EQ(shownAds().size(), 1u);

  // Past this gate but inside the ads manager's own cool-down after a rewarded ad: false once.
  AdsCaller::Rewarded(owner, {}, "finish");
  engine.runFrames(5);
  runUntilTime(62);
  AdsCaller::ShowFinishInter(owner, counted(), "finish");
  engine.runFrames(5);
  EXPECT_EQ(answers, (std::vector<bool>{false, true, false, false}));
  // Counted from the ad shown at 31 s, 49 s would open the gate; only the stamp of the refused
  // attempt at 62 s, 18 s ago, keeps it closed.
  runUntilTime(80);
  AdsCaller::ShowFinishInter(owner, counted(), "finish");
  engine.runFrames(5);
  EXPECT_EQ(answers.size(), 5u);
  EXPECT_FALSE(answers.back()) << "the attempt at 62 s closed the gate until 92 s";
}

TEST_F(AdsCallerTest, MenuInterstitialWaitsTheFirstDayAndAMinute) {
  auto& screen = engine::GameObject::create("LoadingScreen").addComponent<LoadingScreen>();
  screen.UTG.emplace();
  // Makes server time equal kNow, so that the registration below lies 86000 s back, 400 s short of
  // the first day.
  screen.UTG->UpdateDeltaUnix(kNow);
  screen.UTG->SetRegisterTime(engine::Json{{"registerTime", kNow - 86000}});
  runUntilTime(61);
  AdsCaller::ShowMenuInter(owner);
  EXPECT_TRUE(shownAds().empty()) << "registered 86000 s ago";

  // The added 400 s bring the age to the 86400 limit, which already counts as past the first day.
  // The refusal above returned before stamping the menu gate, so the second call can pass at the
  // same game time.
  engine::WallClock::advance(400);
  AdsCaller::ShowMenuInter(owner);
  engine.runFrames(5);
  EXPECT_EQ(shownAds(), (std::vector<std::string>{"inter:menu"}));
  runUntilTime(110);
  AdsCaller::ShowMenuInter(owner);
  engine.runFrames(5);
  EXPECT_EQ(shownAds().size(), 1u) << "49 s after the last";
  // 64 s after the ad at 61 s, past the 60 s gap.
  runUntilTime(125);
  AdsCaller::ShowMenuInter(owner);
  engine.runFrames(5);
  EXPECT_EQ(shownAds().size(), 2u);
}

// With no loading screen the offset and the registration time both read 0, so the player's age is
// the full device time and the first-day gate is open. The 61 s are still needed to pass the menu
// gap.
TEST_F(AdsCallerTest, MenuInterstitialWithoutServerClockReadsOffsetZero) {
  runUntilTime(61);
  AdsCaller::ShowMenuInter(owner);
  engine.runFrames(5);
  EXPECT_EQ(shownAds(), (std::vector<std::string>{"inter:menu"}));
}

}  // namespace
