#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/base/Log.h"
#include "engine/render/BackgroundBlur.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"

using namespace engine;

namespace {

// A reward card: closed until "OpenCard", then the opening clip, then open.
std::shared_ptr<AnimatorController> cardController() {
  auto c = AnimatorController::create("Card");
  c->addState("Closed", AnimationClip::create("CardIdle", 0.4f, true));
  c->addState("Opening", AnimationClip::create("CardFlip", 0.5f));
  c->addState("Open", AnimationClip::create("CardOpen", 1.0f, true));
  c->addState("Glow", AnimationClip::create("Glow", 0.3f));
  c->addTrigger("OpenCard");
  c->addTrigger("Glow");
  c->addBool("Highlighted");
  c->addTransition({"Closed", "Opening", {{AnimatorCondition::Kind::Trigger, "OpenCard"}}});
  c->addTransition({"Opening", "Open", {}, 1.0f});
  c->addTransition({"", "Glow", {{AnimatorCondition::Kind::Trigger, "Glow"}, {AnimatorCondition::Kind::BoolTrue, "Highlighted"}}});
  return c;
}

struct AnimatorTest : ::testing::Test {
  Engine engine;
  Animator& am = GameObject::create("card").addComponent<Animator>();
  void SetUp() override { am.setController(cardController()); }
};

}  // namespace

TEST_F(AnimatorTest, ATriggerMovesToItsStateAndIsUsedUp) {
  EXPECT_EQ(am.currentState(), "Closed");
  EXPECT_FLOAT_EQ(am.firstClipLength(), 0.4f);
  engine.runFrames(3);
  EXPECT_EQ(am.currentState(), "Closed");
  am.setTrigger("OpenCard");
  EXPECT_TRUE(am.isTriggerSet("OpenCard"));
  engine.runFrames(1);
  EXPECT_EQ(am.currentState(), "Opening");
  EXPECT_FALSE(am.isTriggerSet("OpenCard"));  // consumed
  engine.runFrames(24);                       // 0.48 s of a 0.5 s clip
  EXPECT_EQ(am.currentState(), "Opening");
  engine.runFrames(2);
  EXPECT_EQ(am.currentState(), "Open");  // after its exit time
  EXPECT_EQ(am.firedTriggers(), (std::vector<std::string>{"OpenCard"}));
}

TEST_F(AnimatorTest, BoolSwitchGatesATriggerWhichWaitsUntilUsed) {
  am.setTrigger("Glow");
  engine.runFrames(2);
  EXPECT_EQ(am.currentState(), "Closed");  // the bool is off
  EXPECT_TRUE(am.isTriggerSet("Glow"));    // still waiting
  am.setBool("Highlighted", true);
  engine.runFrames(1);
  EXPECT_EQ(am.currentState(), "Glow");
  Log::setEcho(false);
  am.setTrigger("NoSuchTrigger");  // ignored with a warning
  Log::setEcho(true);
  EXPECT_EQ(am.firedTriggers().size(), 1u);
}

TEST_F(AnimatorTest, StopDisableAndTimeModes) {
  am.setTrigger("OpenCard");
  engine.runFrames(5);
  am.stop();
  EXPECT_EQ(am.currentState(), "Closed");
  EXPECT_EQ(am.stateTime(), 0);
  am.setEnabled(false);
  am.setTrigger("OpenCard");
  engine.runFrames(5);
  EXPECT_EQ(am.currentState(), "Closed");  // a disabled animator does not run
  am.setEnabled(true);
  engine.runFrames(1);
  EXPECT_EQ(am.currentState(), "Opening");

  Time::setTimeScale(0);
  engine.runFrames(5);
  EXPECT_EQ(am.stateTime(), 0);
  am.updateMode = AnimatorUpdateMode::UnscaledTime;
  engine.runFrames(5);
  EXPECT_NEAR(am.stateTime(), 0.1f, 1e-4f);
  Time::setTimeScale(1);
  auto empty = GameObject::create("plain").addComponent<Animator>().firstClipLength();
  EXPECT_EQ(empty, 0);
}

TEST(BackgroundBlurTest, SwitchesWithItsComponent) {
  Engine engine;
  EXPECT_FALSE(BackgroundBlur::anyActive());
  auto& blur = GameObject::create("blur").addComponent<BackgroundBlur>();
  EXPECT_TRUE(BackgroundBlur::anyActive());
  blur.setEnabled(false);
  EXPECT_FALSE(BackgroundBlur::anyActive());
  blur.setEnabled(true);
  blur.gameObject().setActive(false);
  EXPECT_FALSE(BackgroundBlur::anyActive());
}
