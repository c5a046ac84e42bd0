/*
 * Drives a car along a track with checkpoints and finishes, and compares the times they keep with
 * the clock read frame by frame. The first test follows one run from the splits through the
 * results to the restart. The second tries the crossings that must not count: a loose body, a car
 * during a rewind, and a second finish.
 */
#include "race/run/Finish.h"

#include "engine/base/Text.h"
#include "engine/runtime/Time.h"
#include "race/run/RunTestFixture.h"

namespace {

class FinishTest : public RunTest {
 protected:
  void SetUp() override {
    RunTest::SetUp();
    Systems();
    StartObject();
  }
  void Go() {
    Begin();
    PressPlay();
    // The clock starts only after the countdown, so the throttle is held once it is running.
    ASSERT_TRUE(RunUntil([] { return CarStartTimer::Instance->TimeWorking(); }, 4));
    Hold("w");
  }
  // Frames until the run is finished, noting the clock before each frame; the clock of the frame before.
  float DriveToTheFinish(float seconds = 20) {
    // Two readings are kept because the flag is seen one frame late: with readings 3.98 and then
    // 4.00, and the flag up at the second, 3.98 is returned.
    float before = -1, lastBefore = -1;
    bool done = RunUntil(
        [&] {
          lastBefore = before;
          before = clock->GetTimerValue();
          return FinishScreen::TrackFinished;
        },
        seconds);
    EXPECT_TRUE(done) << "the car never reached the finish";
    return lastBefore;
  }
};

TEST_F(FinishTest, SplitsAndTheFinishKeepTheClockOfTheLastFrameBeforeTheCrossing) {
  CheckpointTimer& first = CheckpointAt(25);
  CheckpointTimer& second = CheckpointAt(50);
  Finish& finish = FinishAt(80);
  auto& results = engine::GameObject::create("Results");  // the results' own parts, with their buttons
  results.setActive(false);
  finishScreen->_finishScreenParts = {&results};
  Go();
  RunSeconds(0.5f);
  EXPECT_EQ(first._timerText->text, engine::text::timeText(clock->GetTimerValue())) << "live until crossed";
  const float crossing = DriveToTheFinish();
  EXPECT_FLOAT_EQ(finish.GetCrossedTime(), crossing);
  // The crossing stops the label before that frame's tick, which leaves the clock one step of 0.02
  // ahead.
  EXPECT_NEAR(clock->GetTimerValue(), crossing + 0.02f, 1e-4f) << "the clock itself goes on";
  EXPECT_EQ(finish.GetTimerValueString(), engine::text::timeText(crossing));
  EXPECT_TRUE(first.IsStoped());
  EXPECT_TRUE(second.IsStoped());
  EXPECT_GT(first.GetCrossedTime(), 0);
  EXPECT_GT(second.GetCrossedTime(), first.GetCrossedTime());
  // The triggers stand at 25, 50 and 80, so their times must rise in that order.
  EXPECT_GT(crossing, second.GetCrossedTime());

  RunSeconds(1);
  EXPECT_EQ(finish.GetTimerValueString(), engine::text::timeText(crossing)) << "finished: the labels stand still";
  RunSeconds(FinishScreen::kWaitBeforeResults);
  ASSERT_TRUE(FinishScreen::ShowingScreen);
  // The stored result is the kept crossing time, though the clock has run on for seconds.
  EXPECT_FLOAT_EQ(SaveLoadSystem::CurrentRun.Record, crossing);
  EXPECT_TRUE(results.activeSelf());

  finishScreen->Restart();  // the finish trigger's restart
  EXPECT_FALSE(FinishScreen::TrackFinished);
  EXPECT_FALSE(results.activeSelf());
  // The checkpoints are reset as observers and the finish by its own restart; all three must end
  // at zero.
  for (ITrackFrameTimer* label : {static_cast<ITrackFrameTimer*>(&first), static_cast<ITrackFrameTimer*>(&second),
                                  static_cast<ITrackFrameTimer*>(&finish)})
    EXPECT_EQ(label->GetTimerValueString(), "00:00:00");
  EXPECT_FALSE(first.IsStoped());
  EXPECT_TRUE(first._trigger->activeSelf());
}

TEST_F(FinishTest, OnlyTheCarsFirstCrossingOutsideARewindFinishes) {
  Finish& finish = FinishAt(30);
  Finish& further = FinishAt(60);
  Go();
  // Another body (a loose part) sliding through the finish never finishes the run.
  auto& part = engine::GameObject::create("LoosePart");
  // It starts at 25 and moves 20 a second, so half a second takes it to 35, through the finish at
  // 30. Without gravity it keeps its height.
  part.transform().setPosition({5, 1, 25});
  part.addComponent<engine::BoxCollider>().setSize({1, 1, 1});
  auto& body = part.addComponent<engine::Rigidbody>();
  body.setUseGravity(false);
  body.setVelocity({0, 0, 20});
  RunSeconds(0.5f);
  EXPECT_FALSE(FinishScreen::TrackFinished);
  EXPECT_NE(finish.GetTimerValueString(), "00:00:00") << "still following the clock";

  // While a rewind runs the car passes unseen.
  PlayerSetup::Instance->GetResetter()->IsResettingFromCheckpoint = true;
  // Two units short of the finish with the throttle still held, so the car rolls through by
  // itself. Transform and body are moved together to keep them in agreement.
  Car()->transform().setPosition({0, 0.7f, 28});
  Body().setPosition({0, 0.7f, 28});
  RunSeconds(0.5f);
  EXPECT_FALSE(FinishScreen::TrackFinished);
  PlayerSetup::Instance->GetResetter()->IsResettingFromCheckpoint = false;

  // The finish was passed without counting, so a new run is needed to reach it again.
  PlayerSetup::Instance->ResetStart();
  PressPlay();
  ASSERT_TRUE(RunUntil([] { return CarStartTimer::Instance->TimeWorking(); }, 4));
  const float crossing = DriveToTheFinish();
  EXPECT_FLOAT_EQ(finish.GetCrossedTime(), crossing);
  Body().setPosition({0, 0.7f, 60});  // into the second finish
  RunSeconds(0.5f);
  EXPECT_FLOAT_EQ(finishScreen->CurResults(), crossing) << "a second finish is ignored";
  // Both labels stop on the same shared flag, so the further finish shows the first one's time
  // although the car enters it later.
  EXPECT_EQ(further.GetTimerValueString(), engine::text::timeText(crossing)) << "frozen at the first finish";
}

}  // namespace
