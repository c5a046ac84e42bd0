/*
 * Runs the start countdown frame by frame in a built run scene and checks its label, the run
 * clock, the car's controls and the speed display. Begin leaves the attempt waiting, and the count
 * goes on only after PressPlay. RunUntil steps the scene until a condition holds or its time limit
 * ends, so a step that comes too late fails the test instead of hanging it.
 */
#include "race/run/CarStartTimer.h"

#include "engine/runtime/Time.h"
#include "race/run/RunTestFixture.h"

namespace {

class CarStartTimerTest : public RunTest {
 protected:
  void SetUp() override {
    RunTest::SetUp();
    Systems();
    StartObject();
  }
  // The run flag, the clock and the controls must all be on at once; a missing car counts as not
  // released.
  bool Released() const {
    auto* svc = Car();
    return CarStartTimer::Instance->TimeWorking() && clock->IsCounting() && svc && svc->CanDrive;
  }
};

TEST_F(CarStartTimerTest, CountsThreeTwoOneGoOneSecondApartAndReleasesEverythingAtGo) {
  CarStartTimer& timer = Begin();
  engine_.runFrames(2);
  EXPECT_EQ(startLabel->text, "- : -") << "waiting for the records";
  EXPECT_FALSE(timer.TimeWorking());
  EXPECT_FALSE(clock->IsCounting());
  EXPECT_FALSE(Car()->CanDrive);
  EXPECT_FALSE(speed->gameObject().activeSelf()) << "the speed display hides during the countdown";
  PressPlay();
  const float pressedAt = Now();
  std::vector<std::pair<std::string, float>> steps;
  ASSERT_TRUE(RunUntil(
      [&] {
        // Stores a label only when it changes, with the time since play was pressed. The waiting
        // label would make a fifth entry, so the size check below also proves that "3" is up at
        // the first sample.
        if (steps.empty() || steps.back().first != startLabel->text) steps.emplace_back(startLabel->text, Now() - pressedAt);
        return startLabel->text == "GO";
      },
      5));
  ASSERT_EQ(steps.size(), 4u);
  const char* expected[] = {"3", "2", "1", "GO"};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(steps[i].first, expected[i]);
    EXPECT_NEAR(steps[i].second, static_cast<float>(i), 0.021f) << expected[i];
  }
  EXPECT_TRUE(Released()) << "the car, the clock and the run start in the frame of GO";
  EXPECT_TRUE(speed->gameObject().activeSelf());
}

TEST_F(CarStartTimerTest, PausedTimeHoldsTheCountdown) {
  Begin();
  PressPlay();
  engine_.runFrames(2);
  ASSERT_EQ(startLabel->text, "3");
  engine::Time::setTimeScale(0);
  engine_.runFrames(300);
  EXPECT_EQ(startLabel->text, "3");
  engine::Time::setTimeScale(1);
  // Three steps of one second are left from "3", so 3.1 s is enough only if the count goes on as
  // soon as time does.
  EXPECT_TRUE(RunUntil([this] { return startLabel->text == "GO"; }, 3.1f));
}

TEST_F(CarStartTimerTest, ASecondStartAndAFullRestartBeginAgainAtTheStartScreen) {
  CarStartTimer& timer = Begin();
  PressPlay();
  engine_.runFrames(60);
  ASSERT_EQ(startLabel->text, "2");
  timer.StartTimer();
  engine_.runFrames(2);
  EXPECT_EQ(startLabel->text, "- : -") << "the countdown starts over from its first step";
  PressPlay();
  ASSERT_TRUE(RunUntil([this] { return Released(); }, 4));

  Hold("w");
  RunSeconds(1);
  PlayerSetup::Instance->ResetStart();
  // No frame has run since ResetStart, so both flags must already be off when that call returns.
  EXPECT_FALSE(timer.TimeWorking());
  EXPECT_FALSE(Car()->CanDrive);
  EXPECT_TRUE(RunUntil([this] { return startScreen->NotPressedPlay; }, 1))
      << "every full restart shows the start screen again";
  EXPECT_NEAR((Car()->transform().position() - engine::Vector3{0, 0.7f, 0}).magnitude(), 0, 0.01f);
  RunSeconds(5);
  EXPECT_FALSE(timer.TimeWorking()) << "and waits for play";
  PressPlay();
  EXPECT_TRUE(RunUntil([this] { return Released(); }, 4));
}

TEST_F(CarStartTimerTest, ASharedTrackGivesUpOnOtherPlayersAfterSevenSeconds) {
  TrackDataBus::Instance().Data.TrackLoaderCaller = TrackLoaderCaller::CustomTracks;
  Begin();
  const float since = Now();
  ASSERT_TRUE(RunUntil([this] { return startScreen->NotPressedPlay; }, 10));
  EXPECT_NEAR(Now() - since, CarStartTimer::kSharedTrackWait, 0.1f);
  // No player data arrived, so it was the time limit that ended the wait.
  EXPECT_FALSE(SaveLoadSystem::LoadedPlayers.has_value());
}

}  // namespace
