// What the menu offers when the loading screen brings the player back: the after-run interstitial and,
// after four finished tracks, the rate-the-app prompt.
#include "core/config/LocalLevelsContainer.h"
#include "core/services/RateApp.h"
#include "core/services/ServicesTestFixture.h"
#include "core/startup/LoadingScreen.h"
#include "engine/runtime/Time.h"
#include "engine/services/Services.h"
#include "race/run/TrackDataBus.h"

namespace {

// The fixture stands in for a session whose menu can make both offers: it needs a level list, an
// ads manager and a menu scene that carries the rating popup.
class MenuOffersTest : public ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    // The popup is built by the scene's builder, so a new one appears with a menu load, and
    // ratePromptShown() has to allow for there being none yet.
    engine.scenes().registerScene("MenuScene", [](engine::Scene&) {
      auto& popup = RateApp::Create(engine::GameObject::create("RateApp"));
      popup.Init(popup);
    });
    auto levels = std::make_shared<LocalLevelsContainer>();
    LevelsList cup;
    // Four tracks, so finishTracks(4) completes the whole cup and finishTracks(3) leaves track 4
    // open.
    for (int id : {1, 2, 3, 4}) cup.Levels.push_back(LocalLevel{.TrackID = id});
    levels->LevelsLists = {cup};
    makeConfig({levels});
    makeAdsManager();
    screen = &makeLoadingScreen();
    engine.runFrame();
  }
  void finishTracks(int n) {
    // emplace() throws away earlier records, so a second call states the full set again instead of
    // adding to it.
    screen->Shadows.emplace();
    for (int id = 1; id <= n; ++id) (*screen->Shadows)[std::to_string(id)].Record = 60;
  }
  // Back to the menu; true once the overlay is down.
  bool toMenu() {
    screen->LoadMenuHere();
    // The comma expression runs five more frames after the overlay has gone and still yields true;
    // on a timeout, && skips them and the result is false.
    return engine.runUntil([&] { return !screen->IsLoadingScreenActive(); }, 200) && (engine.runFrames(5), true);
  }
  bool ratePromptShown() const { return RateApp::Instance && RateApp::Instance->IsShown(); }
  LoadingScreen* screen = nullptr;
};

TEST_F(MenuOffersTest, OnlyAMenuLoadAfterARunAsksForTheInterstitial) {
  while (engine::Time::time() < 31) engine.runFrame();
  TrackDataBus::Instance().Data.TrackID = -1;
  ASSERT_TRUE(toMenu());
  EXPECT_TRUE(engine::AdsMediation::get().shown.empty()) << "no run was set";

  TrackDataBus::Instance().Data.TrackID = 12;  // back from a run
  ASSERT_TRUE(toMenu());
  // Comparing the whole list also proves that the request was made once.
  EXPECT_EQ(engine::AdsMediation::get().shown, (std::vector<std::string>{"inter:after_finish"}));
}

TEST_F(MenuOffersTest, TheRatePromptComesAfterFourFinishedTracks) {
  finishTracks(3);
  ASSERT_TRUE(toMenu());
  EXPECT_FALSE(ratePromptShown());
  finishTracks(4);
  ASSERT_TRUE(toMenu());
  EXPECT_TRUE(ratePromptShown());
}

}  // namespace
