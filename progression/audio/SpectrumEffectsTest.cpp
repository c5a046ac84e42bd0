/*
 * Drives the effect components through real frames against bins written by hand. The tests cover
 * the beat threshold on both sides, the easing back between beats, and the single warning when
 * there is nothing to read or act on. Expected values rest on frames of 0.02 s and the components'
 * default settings.
 */
#include "progression/audio/SpectrumEffects.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/render/Effects.h"
#include "engine/runtime/Engine.h"
#include "progression/audio/SpectrumTestSupport.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

using engine::GameObject;

namespace {

// The analyser holds still (disabled), so each test sets the bins it reads.
class SpectrumEffectsTest : public ::testing::Test {
 protected:
  // A disabled analyser no longer refreshes its bins, so values written by a test survive the
  // frame. The beat test still reaches it through Instance. The engine member is declared before
  // the kernel because the kernel's object is created while the members initialise.
  SpectrumEffectsTest() { kernel.setEnabled(false); }
  engine::Engine engine;
  SpectrumKernel& kernel = GameObject::create("SpectrumKernel").addComponent<SpectrumKernel>();
};

TEST_F(SpectrumEffectsTest, EachComponentBeatsAtItsSensitivityTimesTheThreshold) {
  auto& lightGo = GameObject::create("Light");
  auto& light = lightGo.addComponent<engine::Light>();
  lightGo.addComponent<SpectrumLight>();  // bin 4, 0.15
  auto& target = GameObject::create("Target");
  auto& size = GameObject::create("Size").addComponent<SpectrumSize>();  // bin 4, 0.15
  size.theObject = &target;
  auto& particles = GameObject::create("Particles").addComponent<engine::ParticleSystem>();
  auto& colour = particles.gameObject().addComponent<SpectrumPartStartColor>();  // bin 3, 0.1
  colour.partEmitter = &particles;
  auto& velocity = particles.gameObject().addComponent<SpectrumPartVelZ>();  // bin 3, 0.1
  velocity.partEmitter = &particles;

  struct Case { float bin4, bin3; bool beat4, beat3; };
  const Case cases[] = {
      {0.06f, 0.04f, true, true},    // 0.18 >= 0.15 and 0.12 >= 0.1
      {0.04f, 0.03f, false, false},  // 0.12 < 0.15 and 0.09 < 0.1
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bin4);
    // Light and scale go back to their resting values before each case. Easing from rest changes
    // nothing, so without a beat exactly 1 is expected, whatever the previous case left behind.
    light.intensity = 1;
    target.transform().setLocalScale({1, 1, 1});
    kernel.spects[4] = c.bin4;
    kernel.spects[3] = c.bin3;
    engine.runFrame();
    // On a beat the intensity is bin x intensity x threshold: 0.06 x 3 x 3 = 0.54.
    EXPECT_NEAR(light.intensity, c.beat4 ? c.bin4 * 3 * 3 : 1.0f, 1e-5f);
    EXPECT_EQ(target.transform().localScale(), c.beat4 ? engine::Vector3(4, 4, 4) : engine::Vector3(1, 1, 1));
    EXPECT_EQ(particles.main.startColor, c.beat3 ? engine::Color(1, 0, 0, 1) : engine::Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_FLOAT_EQ(particles.main.startSize, c.beat3 ? 2.0f : 1.0f);
    EXPECT_FLOAT_EQ(particles.velocityOverLifetime.zMultiplier, c.beat3 ? 50.0f : 0.0f);
  }
}

TEST_F(SpectrumEffectsTest, BetweenBeatsTheLightSettlesAtOneAndTheObjectAtItsScale) {
  auto& go = GameObject::create("Light");
  auto& light = go.addComponent<engine::Light>();
  go.addComponent<SpectrumLight>();
  go.transform().setLocalScale({2, 1, 3});
  auto& size = go.addComponent<SpectrumSize>();
  size.theObject = &go;
  engine.runFrame();  // starts: the scale to come back to is (2, 1, 3)
  // Approaches 1 from both sides: one frame takes 5 to 4.84 and 0 to 0.04.
  for (float from : {5.0f, 0.0f}) {
    light.intensity = from;
    engine.runFrame();
    EXPECT_NEAR(light.intensity, from + (1 - from) * 0.04f, 1e-5f) << "2/s x 0.02 s of the way";
    // After 400 frames 0.96^400 of the gap is left, less than a millionth, so the tolerance is
    // easily met.
    engine.runFrames(400);
    EXPECT_NEAR(light.intensity, 1.0f, 1e-4f);
  }
  kernel.spects[4] = 1;
  engine.runFrame();
  // A beat sets the scale outright, with no easing on the way up, so one frame is enough.
  EXPECT_EQ(go.transform().localScale(), engine::Vector3(4, 4, 4));
  kernel.spects[4] = 0;
  engine.runFrame();
  EXPECT_NEAR(go.transform().localScale().x, 4 + (2 - 4) * 0.1f, 1e-5f) << "5/s x 0.02 s of the way back";
  engine.runFrames(200);
  EXPECT_NEAR(go.transform().localScale().z, 3.0f, 1e-4f);
}

TEST_F(SpectrumEffectsTest, ABinThatIsNotThereOrAnEmptyFieldIsSkippedWithOneWarning) {
  WarningCount warnings;
  auto& go = GameObject::create("Light");
  auto& light = go.addComponent<engine::Light>();
  light.intensity = 7;
  // The last valid bin is 511, so 512 is just past the end.
  go.addComponent<SpectrumLight>().audioChannel = 512;
  GameObject::create("Size").addComponent<SpectrumSize>();            // no object to scale
  // The empty emitter is noticed first and ends the update, so the bad channel adds no second
  // warning.
  GameObject::create("Velocity").addComponent<SpectrumPartVelZ>().audioChannel = -1;  // no emitter either
  // With full bins, a component that did read one would beat and change its target.
  kernel.spects.assign(512, 1.0f);
  engine.runFrames(5);
  EXPECT_EQ(warnings.count, 3) << "one per component, not one per frame";
  EXPECT_FLOAT_EQ(light.intensity, 7) << "no answer, no change";
}

}  // namespace
