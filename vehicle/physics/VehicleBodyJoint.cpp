#include "vehicle/physics/VehicleBodyJoint.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"

namespace Tarvik {

using engine::Vector3;

Vector3 VehicleBodyJoint::Solve(Vector3 offset, Vector3 velocity, Vector3 gravity, float mass, float spring, float damper,
                                float dt) {
  // Implicit Euler of m·a = -k·x - c·v + m·g: stable for any stiffness over mass.
  float m = mass > 0 ? mass : 1;
  float denominator = 1 + dt * damper / m + dt * dt * spring / m;
  return (velocity + gravity * dt - offset * (dt * spring / m)) / denominator;
}

void VehicleBodyJoint::awake() {
  _body = getComponent<engine::Rigidbody>();
  _rest = transform().localPosition();
}

void VehicleBodyJoint::fixedUpdate() {
  engine::Rigidbody* body = _body.get();
  engine::Transform* parent = transform().parent();
  if (!body || !parent || body->isKinematic()) return;
  float dt = engine::Time::deltaTime();
  Vector3 offset = transform().localPosition() - _rest;
  if (offset.magnitude() > maxOffset) {
    offset = offset.normalized() * maxOffset;
    transform().setLocalPosition(_rest + offset);
  }
  // The parent carries the body with its own moves, so the body's velocity is its motion relative to
  // the car.
  Vector3 velocity = parent->inverseTransformDirection(body->velocity());
  Vector3 gravity =
      body->useGravity() ? parent->inverseTransformDirection(engine::PhysicsWorld::current().gravity()) : Vector3{};
  Vector3 next = Solve(offset, velocity, gravity, body->mass(), spring, damper, dt);
  // The step adds gravity itself.
  body->setVelocity(parent->transformDirection(next - gravity * dt));
  body->setAngularVelocity({});
}

}  // namespace Tarvik
