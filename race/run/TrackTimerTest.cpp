/*
 * Plays whole runs through the run fixture and checks the clock in both modes: a race counts up
 * from GO, a drift run counts down to 0 and ends. Each test enters through Go, and the drift tests
 * reach the end of the countdown through RunOut. After that they read the clock, its ticks and the
 * static finish flags, so the later restart and second attempt depend on the state the first one
 * left.
 */
#include "race/run/TrackTimer.h"

#include "engine/runtime/Time.h"
#include "race/run/RunTestFixture.h"

namespace {

class TrackTimerTest : public RunTest {
 protected:
  // A failed ASSERT leaves only this helper; the calling test goes on with its next line.
  void Go(TrackType type) {
    TrackDataBus::Instance().Data.CustomData.TrackType = type;
    Systems();
    StartObject();
    Begin();
    PressPlay();
    ASSERT_TRUE(RunUntil([] { return CarStartTimer::Instance->TimeWorking(); }, 4));
  }
  // The drift countdown runs out.
  void RunOut() {
    // One second more than the 60 s countdown, so the wait itself never cuts the run short.
    ASSERT_TRUE(RunUntil([this] { return FinishScreen::TrackFinished; }, 61));
  }
};

TEST_F(TrackTimerTest, RaceClockCountsUpFromGoAndTicksEveryFrame) {
  Go(TrackType::Race);
  std::vector<float> ticks;
  clock->OnTimerTick.subscribe([&](float t) { ticks.push_back(t); });
  const float start = clock->GetTimerValue();
  RunSeconds(2);
  EXPECT_NEAR(clock->GetTimerValue() - start, 2.0f, 1e-3f);
  // 100 ticks in 2 s means the fixture steps 0.02 s a frame.
  ASSERT_EQ(ticks.size(), 100u) << "one tick a frame";
  EXPECT_FLOAT_EQ(ticks.back(), clock->GetTimerValue());

  PlayerSetup::Instance->ResetStart();
  EXPECT_FLOAT_EQ(clock->GetTimerValue(), 0) << "a full restart sets the race clock back";
  EXPECT_FALSE(clock->IsCounting());
}

TEST_F(TrackTimerTest, DriftCountdownEndsTheRunOnceAndItsRestartGoesBackToTheFullCountdown) {
  Go(TrackType::Drift);
  const float full = clock->GetTimerValue();
  ASSERT_FLOAT_EQ(full, 60) << "the track's countdown in whole seconds";
  std::vector<float> ticks;
  // Subscribed before RunOut, so that the last entry is the tick raised at the end of the
  // countdown.
  clock->OnTimerTick.subscribe([&](float t) { ticks.push_back(t); });
  RunOut();
  EXPECT_FLOAT_EQ(clock->GetTimerValue(), 0);
  EXPECT_FLOAT_EQ(ticks.back(), 0) << "the last tick shows 0";
  EXPECT_TRUE(clock->Restarted);
  EXPECT_FALSE(clock->IsCounting());
  RunSeconds(FinishScreen::kWaitBeforeResults + 0.1f);
  EXPECT_TRUE(FinishScreen::ShowingScreen) << "the finish screen opens once, with the drift total";
  EXPECT_FLOAT_EQ(SaveLoadSystem::CurrentRun.Record, finishScreen->CurResults());
  EXPECT_FALSE(Car()->CanDrive);

  finishScreen->Restart();
  EXPECT_FLOAT_EQ(clock->GetTimerValue(), full);
  EXPECT_FALSE(FinishScreen::TrackFinished);
  PressPlay();
  ASSERT_TRUE(RunUntil([] { return CarStartTimer::Instance->TimeWorking(); }, 4));
  RunSeconds(5);
  EXPECT_NEAR(clock->GetTimerValue(), full - 5, 0.05f);
}

// A full restart around the end of a drift run: the finish screen that was on its way never opens,
// and the next attempt gets the whole countdown instead of ending at "GO".
TEST_F(TrackTimerTest, AFullRestartJustAfterTheDriftCountdownRanOutStartsAWholeNewRun) {
  Go(TrackType::Drift);
  RunOut();
  RunSeconds(0.5f);
  PlayerSetup::Instance->ResetStart();  // the restart button, while the finish screen waits
  EXPECT_FALSE(FinishScreen::TrackFinished);
  EXPECT_FLOAT_EQ(clock->GetTimerValue(), 60);
  // Counted from the restart, this outlasts the full delay, so a finish routine still alive would
  // have opened the screen by now.
  RunSeconds(FinishScreen::kWaitBeforeResults + 0.5f);
  EXPECT_FALSE(FinishScreen::ShowingScreen) << "the stopped finish screen stays closed";
  PressPlay();
  ASSERT_TRUE(RunUntil([] { return CarStartTimer::Instance->TimeWorking(); }, 4));
  RunSeconds(1);
  EXPECT_FALSE(FinishScreen::TrackFinished);
  EXPECT_NEAR(clock->GetTimerValue(), 59, 0.05f);
}

}  // namespace
