/*
 * Checks that the cut-off and the effects level reach their targets, at once or over time, and
 * that a new switch takes over from a running fade. The controller is one object for the whole
 * process and finds its mixer through AudioMixer::main, so each test gets a new mixer and a new
 * store. Frames last 0.02 s, which turns fade times into frame counts.
 */
#include "progression/audio/LowpassController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Time.h"
#include "engine/storage/KeyValueStore.h"

namespace {

class LowpassControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::KeyValueStore::setGlobal(std::make_unique<engine::MemoryKeyValueStore>());
    engine::AudioMixer::setMain(engine::AudioMixer::create("TestMixer"));
  }
  void TearDown() override {
    // The time scale and the main mixer outlive a test, so a frozen clock or an old mixer would
    // otherwise reach the next one.
    engine::Time::setTimeScale(1);
    engine::AudioMixer::setMain(nullptr);
  }
  static float value(const char* name) {
    // A value no test expects, so a parameter that is not exposed cannot pass for a real level.
    float v = 12345;
    engine::AudioMixer::main()->getFloat(name, v);
    return v;
  }
  engine::Engine engine;
  LowpassController& lowpass = LowpassController::Instance();
};

TEST_F(LowpassControllerTest, MuffleAtOnceAndRestore) {
  // The new mixer has no such parameter yet; the first read exposes it at the open value.
  EXPECT_FLOAT_EQ(lowpass.GetCuttoff(), 22000) << "an untouched mix is open";
  lowpass.SwitchMasterSound(false, 0);
  EXPECT_FLOAT_EQ(lowpass.GetCuttoff(), 1000);
  lowpass.SwitchMasterSound(true, 0);
  EXPECT_FLOAT_EQ(lowpass.GetCuttoff(), 22000);
}

TEST_F(LowpassControllerTest, FadesRunOnUnscaledTimeAndANewSwitchStopsTheRunningOne) {
  engine::Time::setTimeScale(0);  // a paused run still fades
  lowpass.SwitchMasterSound(false, 0.8f);
  engine.runFrames(20);  // 0.4 s
  const float halfway = lowpass.GetCuttoff();
  EXPECT_LT(halfway, 22000);
  EXPECT_GT(halfway, 1000);

  lowpass.SwitchMasterSound(true, 0.8f);  // from where the first fade stands, not from 1000
  engine.runFrames(1);
  EXPECT_GT(lowpass.GetCuttoff(), halfway);
  // 1.2 s, longer than the 0.8 s fade, so a first fade still running would have had time to show.
  engine.runFrames(60);
  EXPECT_FLOAT_EQ(lowpass.GetCuttoff(), 22000) << "the stopped fade does not pull it back";
}

TEST_F(LowpassControllerTest, EffectsLevelFollowsTheStoredVolume) {
  struct Case { const char* what; bool stored; float volume; float db; };
  // The cases share one store, so the one with nothing stored has to come first. Half volume comes
  // to about -6.02 dB.
  const Case cases[] = {
      {"nothing stored is full volume", false, 0, 0},
      {"half volume", true, 0.5f, 20.0f * std::log10(0.5f)},
      {"a stored 0 is silence, not minus infinity", true, 0, -80},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.stored) engine::KeyValueStore::global().setFloat("s_effects", c.volume);
    // Silenced at once first, so that every fade starts from -80 and a level left by the previous
    // case cannot pass the check.
    lowpass.SwitchEffectsLevel(false, 0);
    EXPECT_FLOAT_EQ(value("Effects"), -80);
    lowpass.SwitchEffectsLevel(true, 1.6f);
    engine.runFrames(100);  // 2 s
    EXPECT_NEAR(value("Effects"), c.db, 1e-4);
  }
}

TEST_F(LowpassControllerTest, EachCallersSwitchReachesItsTargetInItsTimeWhileTheGameStandsStill) {
  engine::KeyValueStore::global().setFloat("s_effects", 0.5f);
  const float effectsOn = 20.0f * std::log10(0.5f);
  struct Call {
    bool master;  // else the effects level
    bool on;
    float seconds;
  };
  struct Case {
    const char* caller;
    std::vector<Call> calls;
  } cases[] = {
      {"rewind, after its blackout", {{true, false, 0.8f}}},
      {"rewind, after its countdown", {{true, true, 0.8f}}},
      {"restart routine above 1000 Hz", {{true, false, 0}}},
      {"finish screen shown", {{true, false, 1.5f}}},
      {"finish screen restart", {{true, true, 1.5f}}},
      {"finish screen to the menu or a next track", {{true, true, 0}}},
      {"pause", {{true, false, 0.8f}, {false, false, 1.6f}}},
      {"resume", {{true, true, 0.8f}, {false, true, 1.6f}}},
      {"leaving the run from the pause menu", {{true, true, 0}, {false, true, 0}}},
  };
  engine::Time::setTimeScale(0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.caller);
    // Stays 0 when every call of the case is immediate; the targets are then checked without
    // running a frame.
    float longest = 0;
    for (const Call& call : c.calls) {
      // From the other end, at once.
      if (call.master) lowpass.SwitchMasterSound(!call.on, 0);
      else lowpass.SwitchEffectsLevel(!call.on, 0);
      longest = std::max(longest, call.seconds);
    }
    // Started in a second loop, after all the levels stand at their far ends, so that fades of one
    // case run side by side as they do for a pause.
    for (const Call& call : c.calls) {
      if (call.master) lowpass.SwitchMasterSound(call.on, call.seconds);
      else lowpass.SwitchEffectsLevel(call.on, call.seconds);
    }
    auto target = [&](const Call& call) {
      return call.master ? (call.on ? 22000.0f : 1000.0f) : (call.on ? effectsOn : -80.0f);
    };
    auto current = [&](const Call& call) { return call.master ? lowpass.GetCuttoff() : value("Effects"); };
    if (longest > 0) {
      // Stops shortly before the end: 1.6 s is about 80 frames, so 77 run here and 6 more below
      // carry it past the end. The margin also absorbs rounding in the division.
      engine.runFrames(static_cast<int>(longest / 0.02f) - 3);
      // Only the longest fade can still be moving: in the pause case the 0.8 s cut-off is done
      // after about 40 frames.
      for (const Call& call : c.calls)
        if (call.seconds == longest) EXPECT_GT(std::abs(current(call) - target(call)), 1e-3f) << "still on its way";
      engine.runFrames(6);
    }
    for (const Call& call : c.calls) EXPECT_NEAR(current(call), target(call), 1e-3f);
  }
}

}  // namespace
