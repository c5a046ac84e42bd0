#include "engine/audio/EngineSound.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/base/Math.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"

namespace engine {

void EngineSoundSynth::update() { step(Time::deltaTime()); }

void EngineSoundSynth::step(float dt) {
  const float top = std::max(maxRpm, idleRpm + 1.0f);
  float rpm = math::clamp(currentRpm, 0.0f, top);
  limiting_ = rpmLimiterEnabled && gasPedalPressed && rpm >= top - 1.0f;
  if (limiting_) {
    limiterClock_ += std::max(0.0f, dt);
    while (limiterClock_ >= limiterInterval && limiterInterval > 0) {
      limiterClock_ -= limiterInterval;
      cut_ = !cut_;
    }
    if (cut_) rpm = top - limiterRpmDrop;
  } else {
    limiterClock_ = 0;
    cut_ = false;
  }
  // A gear change lets the revs sag for its duration.
  if (shifting) rpm = std::max(idleRpm, rpm * 0.8f);
  outputRpm_ = std::max(idleRpm, rpm);
  const float t = math::inverseLerp(idleRpm, top, outputRpm_);
  pitch_ = math::lerp(minPitch, maxPitch, t);
  // Load: the engine is loudest pulling, quieter coasting or shifting, a little quieter backwards.
  volume_ = gasPedalPressed ? 0.6f + 0.4f * t : 0.35f + 0.25f * t;
  if (shifting) volume_ *= 0.7f;
  if (reversing) volume_ *= 0.9f;
  if (auto* source = getComponent<AudioSource>()) {
    source->setPitch(pitch_);
    source->setVolume(volume_);
  }
}

}  // namespace engine
