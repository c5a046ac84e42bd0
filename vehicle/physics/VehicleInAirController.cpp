/*
 * While the car is off the ground, each physics step turns held input into a direct rotation of
 * the rigid body and then damps its angular velocity. The reducer is independent of that and
 * removes spin from a rigid body only when called.
 */
#include "vehicle/physics/VehicleInAirController.h"

#include "engine/base/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "vehicle/physics/OndrimaVehicleController.h"

using engine::Quaternion;
using engine::Vector3;

void VehicleInAirController::start() {
  _controller = getComponent<Tarvik::OndrimaVehicleController>();
  _rb = getComponent<engine::Rigidbody>();
}

void VehicleInAirController::fixedUpdate() {
  if (!_controller || !_rb || _controller->GroundedProperty()) return;
  float dt = engine::Time::fixedDeltaTime();
  float steer = _controller->steerInput, throttle = _controller->accelerationInput;
  // Multiplying on the right makes the axis local to the car.
  auto turn = [&](Vector3 axis, float degrees) { _rb->moveRotation(_rb->rotation() * Quaternion::angleAxis(degrees, axis)); };
  // Only the sign counts: at strength 100 and a 0.02 s step, steer 0.1 and steer 1 both roll 2
  // degrees.
  if (steer != 0) turn(Vector3::forward(), steer > 0 ? -_sideTiltStrength * dt : _sideTiltStrength * dt);
  if (throttle != 0) turn(Vector3::right(), throttle > 0 ? -_backwardTiltStrength * dt : _forwardTiltStrength * dt);
  // Strength 10 at 0.02 s removes a fifth of the spin per step.
  if (steer != 0 || throttle != 0)
    _rb->setAngularVelocity(Vector3::lerp(_rb->angularVelocity(), {}, engine::math::clamp01(dt * _angularVelocitySlowingStrength)));
}

void AngularVelocityReducer::cancelAngularSpeed_local_X(float amount) { Cancel(0, amount); }
void AngularVelocityReducer::cancelAngularSpeed_local_Y(float amount) { Cancel(1, amount); }
void AngularVelocityReducer::cancelAngularSpeed_local_Z(float amount) { Cancel(2, amount); }

void AngularVelocityReducer::Cancel(int axis, float amount) {
  engine::Rigidbody* body = rb ? rb.get() : getComponent<engine::Rigidbody>();
  if (!body) {
    engine::Log::error("Rigidbody not assigned or found!");
    return;
  }
  engine::Transform& t = body->transform();
  Vector3 local = axis == 0 ? t.right() : axis == 1 ? t.up() : t.forward();
  Vector3 w = body->angularVelocity();
  // The clamp keeps a share above 1 from reversing the spin.
  body->setAngularVelocity(w - local * (Vector3::dot(w, local) * engine::math::clamp01(amount)));
}
