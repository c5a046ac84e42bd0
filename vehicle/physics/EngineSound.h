#pragma once
// The plain looping engine source of a car: its pitch climbs through each gear and falls back at the next,
// and revs freely in the air. The drift check raises it while the car slides under throttle. Ghost cars
// carry it too (IsShadow): their pitch follows their measured speed only.
#include <array>

#include "engine/scene/Component.h"

namespace engine {
class AudioSource;
}

namespace Tarvik {

class GearSystem;
class OndrimaVehicleController;

class EngineSound : public engine::Component {
 public:
  static constexpr float kPitchStep = 0.02f;   // most the pitch moves in one physics step
  static constexpr float kVolumeStep = 0.01f;  // most the volume moves in one physics step
  static constexpr float kFreeRevPitch = 2.0f;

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

  // The pitch a speed sounds at in a gear: from the gear's share at its start to full at the next
  // threshold. A threshold of 0 at a standstill is no share at all (0 / 0 is 0, never NaN).
  static float TargetPitch(float minPitch, float maxPitch, float multiplier, float speed, int gear,
                           const std::array<int, 6>& gears);

  void start() override;
  void fixedUpdate() override;

 private:
  float _m = 1;
  GearSystem* _gearSystem = nullptr;
  OndrimaVehicleController* _svc = nullptr;
};

}  // namespace Tarvik
