#pragma once
// The skid effect of one wheel and the shared skid-mark mesh. The physics step writes each wheel's skid
// value, contact point and normal; the effect turns them into marks, smoke and sound.
#include "engine/base/Math.h"
#include "engine/scene/Component.h"

namespace engine {
class AudioSource;
class Material;
class ParticleSystem;
}  // namespace engine

namespace Tarvik {

// The mesh of every wheel's marks.
class Skidmarks : public engine::Component {
 public:
  static constexpr int MaxSkidMarks = 2048;
  float SkidmarkWidth = 0.5f;  // m
  template <class V>
  void fields(V& v) {
    v("SkidmarkWidth", SkidmarkWidth);
  }
};

// One tyre-smoke effect.
class TireSmoke : public engine::Component {
 public:
  engine::Ptr<engine::ParticleSystem> smoke;
  template <class V>
  void fields(V& v) {
    v("smoke", smoke);
  }
  void playSmoke();
  void stopSmoke();
};

class WheelSkid : public engine::Component {
 public:
  engine::Ptr<Skidmarks> skidmarks;
  engine::Ptr<TireSmoke> smoke;  // the smoke playing now
  int wheelNum = 0;
  int lastSkid = -1;
  float radius = 0;
  float skidTotal = 0;  // 0..1, from the physics step
  engine::Vector3 skidPoint, normal;
  float IntensityOverlap = 0.4f;  // smoke and sound threshold
  bool MaxIntensity = false;      // full marks, smoke and sound (nitro)

  template <class V>
  void fields(V& v) {
    v("IntensityOverlap", IntensityOverlap);
  }

  void SetWheelSkidvalues_Start(int wheel, Skidmarks* marks, float wheelRadius);
  // Stops a playing smoke and zeroes the skid value.
  void stopSmoke();
};

}  // namespace Tarvik
