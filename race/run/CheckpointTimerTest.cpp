/*
 * Checks the split label twice: alone, with clock values handed in directly, and inside a full run
 * held in the editor scene, where a checkpoint must stay out of the run. The first test walks one
 * label through following, freezing and resetting.
 */
#include "race/run/CheckpointTimer.h"

#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "race/run/RunTestFixture.h"

namespace {

class CheckpointTimerTest : public ::testing::Test {
 protected:
  CheckpointTimerTest() {
    engine::Log::setEcho(false);
    auto& go = engine::GameObject::create("Checkpoint");
    checkpoint = &go.addComponent<CheckpointTimer>();
    trigger = &engine::GameObject::createChild(go, "Trigger");
    label = &engine::GameObject::create("Split").addComponent<engine::Text>();
    checkpoint->_trigger = trigger;
    checkpoint->_timerText = label;
  }
  // Declared before the pointers and built before the constructor body, so the objects created
  // there have an engine to live in.
  engine::Engine engine_;
  CheckpointTimer* checkpoint = nullptr;
  engine::GameObject* trigger = nullptr;
  engine::Text* label = nullptr;
};

TEST_F(CheckpointTimerTest, TheLabelFollowsTheClockUntilTheCarCrosses) {
  checkpoint->UpdateCheckpointTimer(61.5f);
  // 61.5 seconds read as 1 minute, 1 second and 50 hundredths.
  EXPECT_EQ(checkpoint->GetTimerValueString(), "01:01:50");
  checkpoint->SetStoped(true);
  EXPECT_FALSE(trigger->activeSelf());
  checkpoint->UpdateCheckpointTimer(70);
  EXPECT_EQ(label->text, "01:01:50");
  EXPECT_FLOAT_EQ(checkpoint->GetCrossedTime(), 61.5f);

  checkpoint->UpdateObserver();  // a full restart
  EXPECT_TRUE(trigger->activeSelf());
  EXPECT_FALSE(checkpoint->IsStoped());
  EXPECT_EQ(label->text, "00:00:00");
  checkpoint->UpdateCheckpointTimer(1);
  EXPECT_EQ(label->text, "00:01:00");
}

class RunClockInTheEditorTest : public RunTest {};

// In the editor scene a checkpoint is a placed object only: no reset, finish or clock registration.
TEST_F(RunClockInTheEditorTest, CheckpointsInTheEditorSceneDoNotFollowTheClock) {
  // The scene is empty because start() looks only at the active scene's name.
  engine_.scenes().registerScene("LevelEditor", [](engine::Scene&) {});
  engine_.scenes().loadScene("LevelEditor");
  engine_.runFrame();
  Systems();
  StartObject();
  CheckpointTimer& checkpoint = CheckpointAt(30);
  Begin();
  PressPlay();
  // The clock has to be running first, or an untouched label would prove nothing.
  ASSERT_TRUE(RunUntil([] { return CarStartTimer::Instance->TimeWorking(); }, 4));
  RunSeconds(1);
  // A reset would have written "00:00:00", so empty text shows that neither a tick nor a reset
  // arrived.
  EXPECT_EQ(checkpoint._timerText->text, "") << "the label does not follow the clock";
  const auto& observers = PlayerSetup::Instance->GetResetter()->Observers();
  EXPECT_EQ(std::find(observers.begin(), observers.end(), &checkpoint), observers.end());
}

}  // namespace
