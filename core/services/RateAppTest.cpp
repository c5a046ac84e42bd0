// The rate-the-app popup: when it is due, what each answer stores and reports, and the review flow.
#include "core/services/RateApp.h"

#include <climits>

#include "core/server/DefaultValues.h"
#include "core/services/ServicesTestFixture.h"
#include "core/startup/LoadingScreen.h"
#include "engine/runtime/WallClock.h"
#include "engine/services/Services.h"
#include "engine/ui/UiDriver.h"

namespace {

class RateAppTest : public ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    popup = &RateApp::Create(engine::GameObject::create("RateApp"));
    popup->Init(*popup);
    engine.runFrame();
  }
  bool shown() const { return popup->IsShown(); }
  // The "rate_result" of every "rate_us" event so far.
  std::vector<std::string> rates() {
    std::vector<std::string> out;
    for (auto& r : engine::AppMetrics::get().reports)
      if (r.name == "rate_us") out.push_back(r.parameters);
    return out;
  }
  RateApp* popup = nullptr;
};

TEST_F(RateAppTest, ARefusalWaitsTheIntervalFromItsServerTime) {
  ASSERT_EQ(RateApp::Instance.get(), popup);
  popup->Show(false);
  ASSERT_TRUE(shown()) << "never answered: the first question is due";
  ASSERT_TRUE(engine::ui::click("RateApp/No"));
  EXPECT_FALSE(shown());
  EXPECT_EQ(store().getInt("app_rated"), -static_cast<int>(kNow));
  EXPECT_EQ(rates(), (std::vector<std::string>{R"({"rate_result":0})"}));

  engine::WallClock::advance(259199);
  popup->Show(false);
  EXPECT_FALSE(shown());
  EXPECT_TRUE(logged("Time till next rate us popup: 1"));
  engine::WallClock::advance(1);
  popup->Show(false);
  ASSERT_TRUE(shown());
  ASSERT_TRUE(engine::ui::click("RateApp/Close"));
  EXPECT_EQ(store().getInt("app_rated"), -static_cast<int>(kNow + 259200));

  DefaultValues::RATE_US_TIMEOUT = 400000;  // from the login reply
  engine::WallClock::advance(259200);
  popup->Show(false);
  EXPECT_FALSE(shown()) << "a longer interval from the same refusal";
  engine::WallClock::advance(400000 - 259200);
  popup->Show(false);
  EXPECT_TRUE(shown());
}

TEST_F(RateAppTest, AfterACompletedReviewOnlyADirectCallOpensIt) {
  int yes = 0;
  popup->Show(false, [&] { ++yes; });
  ASSERT_TRUE(engine::ui::click("RateApp/Yes"));
  EXPECT_EQ(yes, 1);
  engine.runFrames(3);
  EXPECT_EQ(engine::StoreReview::get().requests(), 1);
  EXPECT_EQ(store().getInt("app_rated"), 1);
  EXPECT_FALSE(shown());
  EXPECT_EQ(rates(), (std::vector<std::string>{R"({"rate_result":5})"}));

  popup->Show(false);
  EXPECT_FALSE(shown());
  EXPECT_TRUE(logged("Already rated the app"));
  popup->Show(true);
  EXPECT_TRUE(shown());
}

TEST_F(RateAppTest, AFailedReviewCountsAsARefusal) {
  engine::StoreReview::get().script.succeeds = false;
  popup->Show(false);
  ASSERT_TRUE(engine::ui::click("RateApp/Yes"));
  engine.runFrames(3);
  EXPECT_FALSE(shown());
  EXPECT_EQ(store().getInt("app_rated"), -static_cast<int>(kNow));
  EXPECT_TRUE(logged("Something went wrong in review flow. Closing popup."));
  EXPECT_EQ(rates(), (std::vector<std::string>{R"({"rate_result":0})"}));
}

TEST_F(RateAppTest, TheServerClockOffsetCounts) {
  auto& screen = engine::GameObject::create("LoadingScreen").addComponent<LoadingScreen>();
  screen.UTG.emplace();
  screen.UTG->UpdateDeltaUnix(kNow + 3600);
  popup->Show(false);
  ASSERT_TRUE(engine::ui::click("RateApp/No"));
  EXPECT_EQ(store().getInt("app_rated"), -static_cast<int>(kNow + 3600));
  engine::WallClock::advance(259199);
  popup->Show(false);
  EXPECT_FALSE(shown());
  engine::WallClock::advance(1);
  popup->Show(false);
  EXPECT_TRUE(shown());
}

TEST_F(RateAppTest, StoredValuesWrapIn32Bits) {
  EXPECT_EQ(RateApp::SecondsTillNext(0, 259200, kNow, 0), 259200 - kNow);
  EXPECT_EQ(RateApp::SecondsTillNext(-static_cast<int>(kNow), 259200, kNow, 0), 259200);
  EXPECT_EQ(RateApp::SecondsTillNext(-static_cast<int>(kNow), 259200, kNow, 100), 259100);
  // A stored value at the 32-bit edge reads without overflow.
  EXPECT_EQ(RateApp::SecondsTillNext(INT_MIN, 0, 0, 0), static_cast<std::int64_t>(INT_MIN));
  EXPECT_EQ(RateApp::SecondsTillNext(INT_MAX, 1, 0, 0), static_cast<std::int64_t>(INT_MIN));
  EXPECT_EQ(RateApp::RefusalValue(kNow, 3600), -static_cast<int>(kNow + 3600));
  EXPECT_EQ(RateApp::RefusalValue(0, 0), 0);
}

}  // namespace
