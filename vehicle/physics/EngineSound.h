#pragma once
// The plain looping engine source of a car: its pitch climbs through each gear. The drift check raises
// it while the car slides under throttle.
#include "engine/scene/Component.h"

namespace engine {
class AudioSource;
}

namespace Tarvik {

class EngineSound : public engine::Component {
 public:
  engine::Ptr<engine::AudioSource> engineSound;
  float minPitch = 0.5f, maxPitch = 2.0f;
  bool IsShadow = false;

  template <class V>
  void fields(V& v) {
    v("engineSound", engineSound);
    v("minPitch", minPitch);
    v("maxPitch", maxPitch);
    v("IsShadow", IsShadow);
  }

  void MultiplyEnginePitch(float times) { _m = times; }
  float PitchMultiplier() const { return _m; }

 private:
  float _m = 1;
};

}  // namespace Tarvik
