#pragma once
// The car's contacts turned into effects: the landing impulse and sound, the race cameras' noise, the
// surface under the car for the effects and the physics step. (Crashes, scrapes, the sign, the camera
// lock and mesh damage come with the car's collision effects.)
#include <memory>

#include "core/config/CarConfig.h"
#include "engine/scene/Component.h"

class CarEffectsConfig;
class DetectGroundPhysicMaterial;

namespace engine {
class ImpulseSource;
class Rigidbody;
}  // namespace engine

class CarCollision : public engine::Component {
 public:
  static engine::Ptr<CarCollision> Instance;

  // The camera lock requested last (read by the camera tilt).
  bool Locked = false;

  CarCollision();
  ~CarCollision() override;

  // The ground surface under the car (the ground detector's).
  const RoadPMaterialPair& GetCurrentPair() const;

  // Landing effects: the landing impulse by vertical speed, and the landing sound above the threshold.
  void GroundedCollision();
  // Amplitude and frequency gains of the free and the locked camera's noise.
  void CameraFly(float amplitude, float frequency);

  void awake() override;
  void update() override;

 private:
  const CarEffectsConfig* _carEffectsConfig = nullptr;
  engine::Ptr<engine::Rigidbody> _rb;
  engine::Ptr<engine::ImpulseSource> _crashImpulse, _landImpulse;
  std::unique_ptr<DetectGroundPhysicMaterial> _groundDetector;
};
