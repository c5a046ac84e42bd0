/*
 * Holds and releases the restart button for measured times and checks which action followed.
 * Build() sets up the car, the button with its indicator and a rewind component; the tests then
 * press through SetPressing or the "r" key and let frames pass. Full restarts raise the restarts
 * counter, while rewinds are read from IsRewinding().
 */
#include "race/screens/RestartButton.h"

#include <gtest/gtest.h>

#include "core/localization/Localize.h"
#include "core/input/InputManager.h"
#include "core/localization/LocalizeUtils.h"
#include "race/run/CheckpointRestarter.h"
#include "vehicle/VehicleTestFixture.h"

namespace {

// The button on a race or drift track with the car set up: full restarts are counted at the car's
// resetter, rewinds at the rewind component (a crossed checkpoint, rewinds free in the tutorial).
class RestartButtonTest : public VehicleTest {
 protected:
  // The one-line table makes the label predictable: {0} takes the seconds left, as in "Hold 3 s".
  void SetUp() override {
    VehicleTest::SetUp();
    Localize::Reset();
    LocalizeUtils::load(std::string_view("Key;English\nhold_for_restart;Hold {0} s"), false);
    engine::KeyValueStore::global().setInt("tutorial_finished", 0);
  }
  void TearDown() override {
    Localize::Reset();
    VehicleTest::TearDown();
  }
  void Build(TrackType type) {
    TrackDataBus::Instance().Data.CustomData.TrackType = type;
    Ground();
    PlayerSetup& setup = Run();
    engine_.runFrames(2);
    ASSERT_NE(setup.GetResetter(), nullptr);
    // ResetStart is not observed directly; the counter rises when the car's resetter announces a
    // reset.
    setup.GetResetter()->OnBeforeReset.subscribe(setup, [this] { ++restarts; });
    engine::ConstructionScope scope;
    auto& go = engine::GameObject::create("RestartButton");
    button = &go.addComponent<RestartButton>();
    auto& hold = engine::GameObject::createChild(go, "Hold");
    button->_pressGO = &hold;
    button->_pressFill = &engine::GameObject::createChild(hold, "Fill").addComponent<engine::Image>();
    button->_pressLabel = &engine::GameObject::createChild(hold, "Label").addComponent<engine::Text>();
    // Hidden from the start, so a visible indicator can only come from the button's own update.
    hold.setActive(false);
    rewind = &engine::GameObject::create("Rewind").addComponent<CheckpointRestarter>();
    checkpoint = &engine::GameObject::create("Checkpoint");
    rewind->SetLastCpnt(&checkpoint->transform());
  }
  bool IndicatorShown() const { return button->_pressGO->activeSelf(); }

  RestartButton* button = nullptr;
  CheckpointRestarter* rewind = nullptr;
  engine::GameObject* checkpoint = nullptr;
  int restarts = 0;
};

TEST_F(RestartButtonTest, ATapRewindsOnReleaseWithoutTheHoldIndicator) {
  Build(TrackType::Race);
  button->SetPressing(true);
  bool shown = false;
  // A frame lasts 0.02 s here, so five frames stay below the 0.2 s indicator delay.
  for (int i = 0; i < 5; ++i) {  // 0.1 s
    engine_.runFrame();
    shown = shown || IndicatorShown();
  }
  EXPECT_FALSE(shown) << "no indicator in the first 0.2 s";
  EXPECT_FALSE(rewind->IsRewinding()) << "nothing before the release";
  button->SetPressing(false);
  engine_.runFrame();
  EXPECT_TRUE(rewind->IsRewinding());
  EXPECT_EQ(restarts, 0);
  EXPECT_TRUE(button->Blocked());
  EXPECT_FLOAT_EQ(button->GetFill(), 1);
}

TEST_F(RestartButtonTest, AFullHoldRestartsFromTheStartAndTheNextHalfSecondIsIgnored) {
  Build(TrackType::Race);
  button->SetPressing(true);
  // 2.6 s left of 3: the countdown says 3.
  RunSeconds(0.4f);
  EXPECT_TRUE(IndicatorShown());
  EXPECT_EQ(button->_pressLabel->text, "Hold 3 s");
  EXPECT_NEAR(button->GetFill(), 2.6f / 3, 0.02f);
  // About 2.6 s of the hold remain, so the limit of 3 s leaves some room.
  EXPECT_TRUE(RunUntil([this] { return restarts > 0; }, 3));
  EXPECT_EQ(restarts, 1);
  EXPECT_FALSE(rewind->IsRewinding()) << "a hold is no rewind";
  EXPECT_FALSE(IndicatorShown());
  // Released and pressed again within the rest: ignored.
  button->SetPressing(false);
  engine_.runFrame();
  button->SetPressing(true);
  engine_.runFrames(5);
  button->SetPressing(false);
  // Waits beyond the 0.5 s rest, so a press that had been stored instead of ignored would show by
  // now.
  RunSeconds(1);
  EXPECT_EQ(restarts, 1);
  EXPECT_FALSE(rewind->IsRewinding());
}

TEST_F(RestartButtonTest, OnADriftTrackAPressRestartsAtOnceAndAgainAfterEachRest) {
  Build(TrackType::Drift);
  button->SetPressing(true);
  engine_.runFrame();
  EXPECT_EQ(restarts, 1) << "the first frame of the press";
  // Still just inside the 0.5 s rest; the next 0.05 s crosses its end, and the press that was
  // never released counts again.
  RunSeconds(0.49f);
  EXPECT_EQ(restarts, 1);
  RunSeconds(0.05f);
  EXPECT_EQ(restarts, 2) << "held on past the rest";
  EXPECT_FALSE(rewind->IsRewinding());
}

TEST_F(RestartButtonTest, AfterTheFinishAPressOnlyResetsTheButton) {
  for (TrackType type : {TrackType::Race, TrackType::Drift}) {
    SCOPED_TRACE(type == TrackType::Race ? "race" : "drift");
    // The scene is built on the first pass only. The second just switches the track type, which
    // update() reads anew for each press.
    if (!button) Build(type);
    TrackDataBus::Instance().Data.CustomData.TrackType = type;
    FinishScreen::TrackFinished = true;
    RunSeconds(1);  // any rest over
    button->SetPressing(true);
    RunSeconds(3.5f);  // a full hold
    button->SetPressing(false);
    // Longer than the 0.5 s rest, so the tap that follows is really handled and not merely
    // blocked.
    RunSeconds(0.6f);
    button->SetPressing(true);  // and a tap
    engine_.runFrames(3);
    button->SetPressing(false);
    RunSeconds(0.6f);
    EXPECT_EQ(restarts, 0);
    EXPECT_FALSE(rewind->IsRewinding());
    EXPECT_FALSE(IndicatorShown());
  }
  // The flag is static and would otherwise stop restarts and rewinds in later tests.
  FinishScreen::TrackFinished = false;
}

TEST_F(RestartButtonTest, TheRestartKeyHoldsItAndAnUnavailableButtonDoesNothing) {
  Build(TrackType::Race);
  engine::GameObject::create("Input").addComponent<InputManager>();
  Hold("r");
  EXPECT_TRUE(RunUntil([this] { return restarts > 0; }, 3.5f)) << "the driving input's Restart key held";
  // Let go during the rest after the restart, so the release does not count as a tap.
  Hold("r", false);
  RunSeconds(1);
  button->RestartAvaliable = false;
  button->SetPressing(true);
  // Tries both a full hold and a release; the count stays at the 1 from the key.
  RunSeconds(3.5f);
  button->SetPressing(false);
  RunSeconds(0.1f);
  EXPECT_EQ(restarts, 1);
  EXPECT_FALSE(rewind->IsRewinding());
}

}  // namespace
