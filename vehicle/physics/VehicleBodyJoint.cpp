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
  engine::Rigidbody* car = parent ? parent->gameObject().getComponentInParent<engine::Rigidbody>() : nullptr;
  if (!body || !car || body->isKinematic()) return;
  float dt = engine::Time::deltaTime();
  Vector3 offset = transform().localPosition() - _rest;
  if (offset.magnitude() > maxOffset) {
    offset = offset.normalized() * maxOffset;
    transform().setLocalPosition(_rest + offset);
  }
  // The body moves with the car's own motion at its place, plus its spring's motion relative to the car.
  Vector3 carted = car->getPointVelocity(transform().position());
  Vector3 relative = parent->inverseTransformDirection(body->velocity() - carted);
  Vector3 gravity =
      body->useGravity() ? parent->inverseTransformDirection(engine::PhysicsWorld::current().gravity()) : Vector3{};
  Vector3 next = Solve(offset, relative, gravity, body->mass(), spring, damper, dt);
  // The step adds gravity itself.
  body->setVelocity(carted + parent->transformDirection(next - gravity * dt));
  body->setAngularVelocity(car->angularVelocity());
}

}  // namespace Tarvik
