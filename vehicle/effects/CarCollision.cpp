#include "vehicle/effects/CarCollision.h"

#include <cmath>

#include "core/config/ConfigContainer.h"
#include "engine/camera/Impulse.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "vehicle/camera/CameraSwitch.h"
#include "vehicle/effects/CarAudio.h"
#include "vehicle/run/DetectGroundPhysicMaterial.h"
#include "vehicle/run/PlayerSetup.h"

engine::Ptr<CarCollision> CarCollision::Instance;

CarCollision::CarCollision() = default;
CarCollision::~CarCollision() = default;

void CarCollision::awake() {
  Instance = this;
  _carEffectsConfig = ConfigContainer::GetConfigFile<CarEffectsConfig>();
  _rb = getComponent<engine::Rigidbody>();
  if (PlayerSetup* setup = PlayerSetup::Instance.get())
    if (engine::Transform* impulses = setup->GetImpulsesParent()) {
      if (auto* crash = impulses->child(0)) _crashImpulse = crash->gameObject().getComponent<engine::ImpulseSource>();
      if (auto* land = impulses->child(1)) _landImpulse = land->gameObject().getComponent<engine::ImpulseSource>();
    }
  _groundDetector = std::make_unique<DetectGroundPhysicMaterial>(transform());
}

void CarCollision::update() {
  if (_groundDetector) _groundDetector->Update();
}

const RoadPMaterialPair& CarCollision::GetCurrentPair() const {
  static const RoadPMaterialPair none;
  return _groundDetector ? _groundDetector->CurrentPair : none;
}

void CarCollision::GroundedCollision() {
  engine::Rigidbody* rb = _rb.get();
  if (!rb || !_carEffectsConfig) return;
  float v = std::fabs(rb->velocity().y);
  if (auto* land = _landImpulse.get()) land->generateImpulse(_carEffectsConfig->landImpulceCameraForce.evaluate(v));
  if (v > _carEffectsConfig->suspentionMinForce)
    if (CarAudio* audio = CarAudio::Instance.get()) audio->Play(CarClipType::Grounded);
}

void CarCollision::CameraFly(float amplitude, float frequency) {
  CameraSwitch* cameras = CameraSwitch::Instance.get();
  if (!cameras) return;
  for (engine::VirtualCamera* cam : {cameras->GetCameraFree(), cameras->GetCameraLocked()}) {
    if (!cam) continue;
    if (auto* noise = cam->getComponent<engine::CameraNoise>()) {
      noise->amplitudeGain = amplitude;
      noise->frequencyGain = frequency;
    }
  }
}
