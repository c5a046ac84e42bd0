#include "progression/audio/LowpassController.h"

#include "engine/audio/AudioMixer.h"
#include "progression/audio/MixerLevels.h"

namespace {
constexpr const char* kCutoff = "MasterCutoff";
constexpr const char* kEffects = "Effects";

// The main mixer with the two parameters this controller moves; the mixer set-up may not have
// exposed them yet, and headless the values are still kept.
engine::AudioMixer& mixer() {
  auto& m = *engine::AudioMixer::main();
  if (!m.isExposed(kCutoff)) m.exposeParameter(kCutoff, LowpassController::kOpenCutoff);
  if (!m.isExposed(kEffects)) m.exposeParameter(kEffects, 0.0f);
  return m;
}

void moveTo(engine::Tween& running, const char* name, float target, float seconds) {
  if (running.isActive()) running.kill();
  running = {};
  if (seconds <= 0) {
    mixer().setFloat(name, target);
    return;
  }
  running = mixer().tweenFloat(name, target, seconds, true);
}
}  // namespace

LowpassController& LowpassController::Instance() {
  static LowpassController instance;
  return instance;
}

float LowpassController::GetCuttoff() const {
  float value = kOpenCutoff;
  mixer().getFloat(kCutoff, value);
  return value;
}

void LowpassController::SwitchMasterSound(bool on, float seconds) {
  moveTo(_cutoffTween, kCutoff, on ? kOpenCutoff : kMuffledCutoff, seconds);
}

void LowpassController::SwitchEffectsLevel(bool on, float seconds) {
  float target = kSilentDb;
  if (on) {
    // A stored 0 would be minus infinity, which no tween can reach: it is silence.
    target = MixerLevels::VolumeDb(MixerLevels::StoredVolume("s_effects", 1.0f));
  }
  moveTo(_effectsLvlTween, kEffects, target, seconds);
}
