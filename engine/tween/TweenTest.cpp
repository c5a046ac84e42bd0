#include "engine/tween/Tween.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

using namespace engine;

namespace {
struct TweenTest : ::testing::Test {
  void TearDown() override { Tweens::killAll(); }
  float value = 0;
  Tween floatTween(float end, float seconds) {
    return Tweens::floatTo([this] { return value; }, [this](float v) { value = v; }, end, seconds);
  }
};
}  // namespace

TEST(EaseTest, EndsAreFixedAndShapesDiffer) {
  for (Ease e : {Ease::Linear, Ease::InSine, Ease::OutSine, Ease::InOutSine, Ease::InQuad, Ease::OutQuad,
                 Ease::InOutQuad, Ease::InCubic, Ease::OutCubic, Ease::InOutCubic, Ease::InBack, Ease::OutBack,
                 Ease::InOutBack}) {
    EXPECT_NEAR(evaluateEase(e, 0), 0, 1e-6f);
    EXPECT_NEAR(evaluateEase(e, 1), 1, 1e-6f);
  }
  EXPECT_NEAR(evaluateEase(Ease::InOutSine, 0.5f), 0.5f, 1e-6f);
  EXPECT_NEAR(evaluateEase(Ease::InOutSine, 0.25f), 0.1464466f, 1e-5f);
  EXPECT_NEAR(evaluateEase(Ease::OutQuad, 0.5f), 0.75f, 1e-6f);
  EXPECT_NEAR(evaluateEase(Ease::InQuad, 0.5f), 0.25f, 1e-6f);
  EXPECT_GT(evaluateEase(Ease::OutBack, 0.7f), 1.0f);  // overshoots before settling
  EXPECT_LT(evaluateEase(Ease::InBack, 0.2f), 0.0f);
}

TEST_F(TweenTest, ScaledTweensFreezeAtTimeScaleZeroWhileUnscaledOnesRun) {
  float unscaledValue = 0;
  Tween scaled = floatTween(10, 1).setEase(Ease::Linear);
  Tween unscaled = Tweens::floatTo([&] { return unscaledValue; }, [&](float v) { unscaledValue = v; }, 10, 1)
                       .setEase(Ease::Linear)
                       .setUnscaled();
  Tweens::update(0.25f, 0.25f);
  EXPECT_NEAR(value, 2.5f, 1e-4f);
  for (int i = 0; i < 3; ++i) Tweens::update(0.0f, 0.25f);  // time scale 0: only real time passes
  EXPECT_NEAR(value, 2.5f, 1e-4f);
  EXPECT_FLOAT_EQ(unscaledValue, 10);
  EXPECT_FALSE(unscaled.isActive());
  EXPECT_TRUE(scaled.isActive());
}

TEST_F(TweenTest, CompletesOnceAndKillEndsWithOrWithoutTheEnd) {
  int completed = 0, killed = 0;
  floatTween(4, 0.5f).onComplete([&] { ++completed; }).onKill([&] { ++killed; });
  for (int i = 0; i < 5; ++i) Tweens::update(0.2f, 0.2f);
  EXPECT_FLOAT_EQ(value, 4);  // exact end value, whatever the ease
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(killed, 1);  // ending by completion also counts as the end

  value = 0;
  completed = 0;
  Tween t = floatTween(8, 1).setEase(Ease::Linear).onComplete([&] { ++completed; });
  Tweens::update(0.5f, 0.5f);
  t.kill();
  Tweens::update(0.5f, 0.5f);
  EXPECT_NEAR(value, 4, 1e-4f);
  EXPECT_EQ(completed, 0);
  Tween u = floatTween(-1, 1).onComplete([&] { ++completed; });
  u.kill(true);
  EXPECT_FLOAT_EQ(value, -1);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(Tweens::activeCount(), 0);
}

TEST_F(TweenTest, TweenEndsSilentlyWithItsOwner) {
  auto owner = std::make_unique<Object>("panel");
  bool called = false;
  Tween t = floatTween(1, 1).setOwner(*owner).onComplete([&] { called = true; }).onKill([&] { called = true; });
  Tweens::update(0.5f, 0.5f);
  float before = value;
  owner.reset();
  Tweens::update(0.5f, 0.5f);
  EXPECT_EQ(value, before);
  EXPECT_FALSE(called);
  EXPECT_FALSE(t.isActive());

  Object other("hud");
  floatTween(3, 1).setOwner(other);
  floatTween(3, 1).setOwner(other);
  EXPECT_EQ(Tweens::killAll(other, true), 2);
  EXPECT_FLOAT_EQ(value, 3);
}

TEST_F(TweenTest, DelayYoyoLoopsAndSequences) {
  Tween t = floatTween(1, 0.2f).setEase(Ease::Linear).setDelay(0.1f).setLoops(2, LoopType::Yoyo);
  Tweens::update(0.05f, 0.05f);
  EXPECT_TRUE(t.isPlaying());
  EXPECT_FLOAT_EQ(value, 0);  // still waiting
  t.pause();
  Tweens::update(1.0f, 1.0f);
  EXPECT_FALSE(t.isPlaying());
  t.play();
  Tweens::update(0.05f, 0.05f);
  Tweens::update(0.2f, 0.2f);
  EXPECT_NEAR(value, 1, 1e-4f);
  Tweens::update(0.1f, 0.1f);
  EXPECT_NEAR(value, 0.5f, 1e-4f);  // on its way back
  Tweens::update(0.1f, 0.1f);
  EXPECT_NEAR(value, 0, 1e-4f);
  EXPECT_TRUE(t.isComplete());

  std::string log;
  float scale = 1;
  Sequence s = Tweens::sequence();
  Tween shrink = Tweens::floatTo([&] { return scale; }, [&](float v) { scale = v; }, 0, 1)
                     .setEase(Ease::Linear)
                     .onComplete([&] { log += "shrunk;"; });
  s.appendInterval(1)
      .append(shrink)
      .appendCallback([&] { log += "hidden;"; })
      .onComplete([&] { log += "done;"; });
  Tweens::update(0.5f, 0.5f);
  EXPECT_FLOAT_EQ(scale, 1);
  Tweens::update(1.0f, 1.0f);
  EXPECT_NEAR(scale, 0.5f, 1e-4f);
  EXPECT_EQ(log, "");
  Tweens::update(1.0f, 1.0f);
  EXPECT_FLOAT_EQ(scale, 0);
  EXPECT_EQ(log, "shrunk;hidden;done;");
  EXPECT_FALSE(shrink.isActive());

  Sequence killed = Tweens::sequence();
  Tween inner = floatTween(5, 1);
  killed.append(inner);
  Tweens::update(0.5f, 0.5f);
  killed.kill();
  EXPECT_FALSE(inner.isActive());  // a sequence's tweens end with it
}

#include "engine/runtime/Engine.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"

TEST(TweenLoopTest, FrameLoopDrivesTweensOnScaledAndUnscaledTime) {
  Engine engine;  // 0.02 s per frame
  GameObject& dialog = GameObject::create("dialog");
  GameObject& car = GameObject::create("car");
  dialog.transform().setLocalScale({1, 0, 1});
  Time::setTimeScale(0);  // paused game: the dialog still opens
  bool opened = false;
  Tweens::scaleYTo(dialog.transform(), 1, 0.14f).setEase(Ease::InOutSine).setUnscaled().onComplete([&] {
    opened = true;
  });
  Tween move = Tweens::moveTo(car.transform(), {10, 0, 0}, 1).setEase(Ease::Linear);
  engine.runFrames(3);
  EXPECT_GT(dialog.transform().localScale().y, 0.0f);
  EXPECT_LT(dialog.transform().localScale().y, 1.0f);
  engine.runFrames(5);
  EXPECT_TRUE(opened);
  EXPECT_EQ(dialog.transform().localScale(), Vector3(1, 1, 1));
  EXPECT_EQ(car.transform().position(), Vector3::zero());  // frozen while the time scale is 0
  Time::setTimeScale(1);
  engine.runFrames(25);
  EXPECT_NEAR(car.transform().position().x, 5, 1e-3f);
  GameObject::destroy(car);
  engine.runFrames(2);  // the tween ends with its object, touching nothing of it
  EXPECT_FALSE(move.isActive());
  EXPECT_EQ(Tweens::activeCount(), 0);
}

TEST(TweenLoopTest, AScaleShakeSwingsAboutTheScaleAndEndsOnIt) {
  Engine engine;  // 0.02 s per frame
  struct Case {
    float duration, strength;
    int vibrato;
    float randomness;
    bool fadeOut;
  };
  // The reward counter's shake (one swing, no randomness, fading), a long shaking one and a turned one.
  for (const Case& c : {Case{0.36f, 1, 1, 0, true}, Case{1, 0.5f, 10, 0, false}, Case{1, 0.5f, 5, 90, true}}) {
    SCOPED_TRACE(c.vibrato);
    GameObject& counter = GameObject::create("counter");
    counter.transform().setLocalScale({2, 2, 2});
    bool done = false;
    Tweens::shakeScale(counter.transform(), c.duration, c.strength, c.vibrato, c.randomness, c.fadeOut)
        .onComplete([&] { done = true; });
    float widest = 0;
    bool together = true;
    const int frames = static_cast<int>(c.duration / 0.02f + 0.5f);
    for (int i = 0; i < frames - 1; ++i) {
      engine.runFrame();
      const Vector3 off = counter.transform().localScale() - Vector3{2, 2, 2};
      widest = std::max(widest, off.magnitude());
      together = together && std::abs(off.x - off.y) < 1e-5f && std::abs(off.y - off.z) < 1e-5f;
      EXPECT_LE(off.magnitude(), c.strength * std::sqrt(3.0f) + 1e-4f);
    }
    EXPECT_GT(widest, c.strength * 0.5f) << "it shook";
    EXPECT_EQ(together, c.randomness == 0) << "without randomness the axes swing together";
    engine.runFrames(2);
    EXPECT_TRUE(done);
    EXPECT_EQ(counter.transform().localScale(), Vector3(2, 2, 2));
    GameObject::destroy(counter);
  }
}
