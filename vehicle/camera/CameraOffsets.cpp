/*
 * Writes the camera's offset each frame from the car's state. Height eases toward a value read
 * from a pitch curve, depth is set outright from a speed curve, and both are added to the car's
 * own CameraOffset. A frame without a car or an offset component changes nothing.
 */
#include "vehicle/camera/CameraOffsets.h"

#include "engine/base/Math.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "vehicle/effects/CarCollision.h"
#include "vehicle/physics/OndrimaVehicleController.h"

engine::Ptr<CameraTiltController> CameraTiltController::Instance;

void CameraTiltController::awake() {
  Instance = this;
  _SVC = Tarvik::OndrimaVehicleController::Instance.get();
  if (!_cameraOffsetComponent) _cameraOffsetComponent = getComponent<engine::CameraOffset>();
}

Tarvik::OndrimaVehicleController* CameraTiltController::Car() {
  if (!_SVC) _SVC = Tarvik::OndrimaVehicleController::Instance.get();
  return _SVC.get();
}

// Covers a share of the remaining gap: at speed 20 a frame of 0.02 s goes from 0 to 0.4 on the way
// to 1. The clamp makes frames of 0.05 s or more land on the target instead of passing it.
float CameraTiltController::Step(float current, float target, float speed, float frameTime) {
  float v = current + (target - current) * engine::math::clamp01(speed * frameTime);
  return v > -kSnap && v < kSnap ? 0.0f : v;
}

void CameraTiltController::update() {
  Tarvik::OndrimaVehicleController* car = Car();
  engine::CameraOffset* offset = _cameraOffsetComponent.get();
  if (!car || !offset) return;  // the car comes after the level: wait for it
  float target = 0;
  CarCollision* collision = CarCollision::Instance.get();
  if (car->GroundedProperty() && !(collision && collision->Locked))
    target = _offsetCurve.evaluate(engine::Vector3::dot(car->transform().forward(), engine::Vector3::up()));
  float base = car->CameraOffset.y;
  // Step snaps to zero, and zero must mean the base height, so the base is taken off before and
  // added after.
  offset->offset.y = Step(offset->offset.y - base, target, _tiltChangingSpeed, engine::Time::deltaTime()) + base;
}

void CameraSpeedDumping::awake() { _cco = getComponent<engine::CameraOffset>(); }

void CameraSpeedDumping::update() {
  Tarvik::OndrimaVehicleController* car = Tarvik::OndrimaVehicleController::Instance.get();
  engine::CameraOffset* offset = _cco.get();
  if (!car || !offset) return;
  offset->offset.z = car->CameraOffset.z + _curve.evaluate(car->localVehicleVelocity.z);
}
