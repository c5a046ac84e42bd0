#include "engine/services/Services.h"

#include <gtest/gtest.h>

#include "engine/base/Log.h"

using namespace engine;

namespace {

class ServicesTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::setEcho(false); }
  void TearDown() override { Log::setEcho(true); }
  Engine engine;
};

}  // namespace

TEST_F(ServicesTest, MediationLoadsAfterStartUpAndReportsRewardThenClose) {
  auto& m = AdsMediation::get();
  std::vector<bool> rewards;
  m.rewardFinished.subscribe([&](bool b) { rewards.push_back(b); });
  EXPECT_FALSE(m.isLoaded(AdKind::Rewarded));
  m.initialize({});
  EXPECT_FALSE(m.initialized()) << "answers come a frame later";
  engine.runFrame();
  ASSERT_TRUE(m.initialized());
  ASSERT_TRUE(m.isLoaded(AdKind::Rewarded));
  m.show(AdKind::Rewarded, "shop");
  EXPECT_FALSE(m.isLoaded(AdKind::Rewarded)) << "nothing else shows while an ad is on screen";
  engine.runFrame();
  EXPECT_EQ(rewards, (std::vector<bool>{true, false}));
  EXPECT_EQ(m.shown, (std::vector<std::string>{"rewarded:shop"}));

  rewards.clear();
  m.script.rewardedOutcome = AdsMediation::Script::Rewarded::Closed;
  m.show(AdKind::Rewarded, "shop");
  engine.runFrame();
  EXPECT_EQ(rewards, (std::vector<bool>{false}));
}

TEST_F(ServicesTest, MediationThatNeverStartsLoadsNothing) {
  auto& m = AdsMediation::get();
  m.script.initializes = false;
  m.initialize({});
  engine.runFrames(10);
  EXPECT_FALSE(m.initialized());
  EXPECT_FALSE(m.isLoaded(AdKind::Interstitial));
}

TEST_F(ServicesTest, ConsentFormShownOnlyWhereRequiredAndAnsweredByThePlayer) {
  auto& c = ConsentService::get();
  std::optional<std::string> err = "unset";
  c.requestInfoUpdate([&](auto e) { err = e; });
  engine.runFrame();
  EXPECT_FALSE(err.has_value());
  EXPECT_EQ(c.status(), ConsentStatus::NotRequired);

  Engine second;  // a device in a region that needs the form; the player takes their time
  auto& c2 = ConsentService::get();
  c2.script.regionRequiresForm = true;
  c2.script.autoAnswer = false;
  bool done = false;
  c2.requestInfoUpdate([&](auto) { c2.loadAndShowFormIfRequired([&](auto e) { done = !e; }); });
  second.runFrames(5);
  EXPECT_TRUE(c2.formShowing());
  EXPECT_FALSE(done);
  c2.answerForm(false);
  EXPECT_TRUE(done);
  EXPECT_EQ(c2.status(), ConsentStatus::Obtained);
  EXPECT_FALSE(c2.consentGiven());
  EXPECT_TRUE(c2.privacyOptionsRequired());
}

TEST_F(ServicesTest, ConsentErrorsReachTheCaller) {
  auto& c = ConsentService::get();
  c.script.updateError = "network";
  std::optional<std::string> err;
  c.requestInfoUpdate([&](auto e) { err = e; });
  engine.runFrame();
  EXPECT_EQ(err, "network");
}

TEST_F(ServicesTest, AppMetricsBuffersUntilSent) {
  auto& a = AppMetrics::get();
  a.reportEvent("login", "");
  a.reportError("crash", "boom");
  EXPECT_EQ(a.buffered.size(), 2u);
  a.sendEventsBuffer();
  EXPECT_TRUE(a.buffered.empty());
  EXPECT_EQ(a.reports.size(), 2u);
  EXPECT_TRUE(a.reports[1].error);
}

TEST_F(ServicesTest, SocialSdkReviewAndLinks) {
  auto& s = SocialSdk::get();
  bool complete = false;
  s.init([&] { complete = true; });
  engine.runFrame();
  EXPECT_TRUE(complete);
  s.activateApp();
  EXPECT_EQ(s.activations(), 1);

  auto& r = StoreReview::get();
  r.script.succeeds = false;
  std::optional<bool> result;
  r.requestReview([&](bool ok) { result = ok; });
  engine.runFrame();
  EXPECT_EQ(result, false);

  auto& l = Links::get();
  EXPECT_TRUE(l.openUrl("https://example.com/privacy"));
  EXPECT_FALSE(l.openUrl(""));
  EXPECT_EQ(l.opened.size(), 1u);
}
