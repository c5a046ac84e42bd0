#pragma once
// Stand-in for an engine-sound synthesiser: fed RPM, speed, throttle, shift and reverse state, it
// works out the pitch and volume an engine would sound at, with a rev limiter that bounces the RPM
// below the maximum while it is switched on, and drives an audio source on its object when there is
// one.
#include "engine/scene/Component.h"

namespace engine {

class EngineSoundSynth : public Component {
 public:
  float maxRpm = 7000.0f;
  float idleRpm = 800.0f;
  float currentRpm = 800.0f;
  float currentSpeed = 0.0f;  // km/h
  bool gasPedalPressed = false;
  bool shifting = false;
  bool reversing = false;
  bool rpmLimiterEnabled = true;

  float minPitch = 0.5f, maxPitch = 2.0f;
  float limiterRpmDrop = 400.0f;    // how far the limiter cuts below the maximum
  float limiterInterval = 0.06f;    // seconds between limiter cuts

  template <class V>
  void fields(V& v) {
    v("maxRpm", maxRpm);
    v("idleRpm", idleRpm);
    v("minPitch", minPitch);
    v("maxPitch", maxPitch);
  }

  // The RPM heard after the limiter, and the pitch and volume it gives.
  float outputRpm() const { return outputRpm_; }
  float pitch() const { return pitch_; }
  float volume() const { return volume_; }
  bool limiting() const { return limiting_; }

  void update() override;
  // One step of dt seconds (the frame callback calls it with the frame time).
  void step(float dt);

 private:
  float outputRpm_ = 800.0f;
  float pitch_ = 0.5f;
  float volume_ = 0.5f;
  bool limiting_ = false;
  bool cut_ = false;
  float limiterClock_ = 0;
};

}  // namespace engine
