#pragma once
// Camera impulses: a source sends a bump (a direction and force, with an attack, sustain and decay
// envelope) that every listener within reach feels as a camera displacement while it lasts.
// Impulses run on scaled time unless the manager ignores the time scale.
#include <cstdint>
#include <vector>

#include "engine/base/Math.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Component.h"

namespace engine {

struct ImpulseDefinition {
  float amplitudeGain = 1.0f;
  float attackTime = 0.0f;   // seconds to full strength
  float sustainTime = 0.2f;  // seconds at full strength
  float decayTime = 0.7f;    // seconds back to nothing
  float impactRadius = 100.0f;      // metres at full strength
  float dissipationDistance = 100.0f;  // metres beyond the radius over which it fades out
  std::uint32_t channelMask = 1;
  // Envelope value at a time since the impulse began: 0..1, 0 once it is over.
  float envelope(float t) const;
  float duration() const { return attackTime + sustainTime + decayTime; }
};

class ImpulseManager : public EngineModule {
 public:
  ModulePhase phase() const override { return ModulePhase::Camera; }
  bool ignoreTimeScale = false;
  float now() const;
  void add(Vector3 origin, Vector3 velocity, const ImpulseDefinition& def);
  // The summed displacement felt at a point on the given channels.
  Vector3 displacementAt(Vector3 point, std::uint32_t channelMask) const;
  int activeCount() const { return static_cast<int>(impulses_.size()); }
  void clear() { impulses_.clear(); }
  void onEndOfFrame() override;

 private:
  struct Active {
    Vector3 origin, velocity;
    ImpulseDefinition def;
    float start;
  };
  std::vector<Active> impulses_;
};

class ImpulseSource : public Component {
 public:
  ImpulseDefinition definition;
  Vector3 defaultVelocity{0, -1, 0};
  // Sends an impulse from this object's position.
  void generateImpulse() { generateImpulse(defaultVelocity); }
  void generateImpulse(float force) { generateImpulse(defaultVelocity * force); }
  void generateImpulse(Vector3 velocity);
};

// On a virtual camera: adds the impulses felt at the camera to its position.
class ImpulseListener : public Component {
 public:
  float gain = 1.0f;
  std::uint32_t channelMask = 1;
  Vector3 displacementAt(Vector3 point) const;
};

}  // namespace engine
