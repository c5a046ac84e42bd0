#include "engine/physics/Rigidbody.h"

#include <algorithm>

#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/GameObject.h"

namespace engine {

namespace {
constexpr float kMinMass = 1e-7f;

btMatrix3x3 inertiaWorld(const btRigidBody& b, Vector3 principal) {
  const btMatrix3x3& r = b.getWorldTransform().getBasis();
  return r.scaled(toBt(principal)) * r.transpose();
}
}  // namespace

Rigidbody::Rigidbody() : state_(std::make_unique<BodyState>()) {}

Rigidbody::~Rigidbody() {
  if (state_->inWorld)
    if (Engine* e = Engine::tryCurrent())
      if (auto* w = e->findModule<PhysicsWorld>()) w->removeBody(*this);
}

void Rigidbody::onEnable() { PhysicsWorld::current().addBody(*this); }

void Rigidbody::onDisable() {
  if (auto* w = Engine::current().findModule<PhysicsWorld>()) w->removeBody(*this);
}

void Rigidbody::setMass(float kg) {
  mass_ = std::max(kg, kMinMass);
  if (!state_->inWorld || kinematic_) return;
  state_->body->setMassProps(mass_, toBt(state_->inertiaPerKg * mass_));
  state_->body->updateInertiaTensor();
  state_->body->activate(true);
}

void Rigidbody::setUseGravity(bool on) {
  useGravity_ = on;
  if (!state_->inWorld) return;
  btRigidBody& b = *state_->body;
  if (on) {
    b.setFlags(b.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    b.setGravity(toBt(PhysicsWorld::current().gravity()));
  } else {
    b.setFlags(b.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    b.setGravity(btVector3(0, 0, 0));
  }
  b.activate(true);
}

void Rigidbody::setKinematic(bool on) {
  if (kinematic_ == on) return;
  kinematic_ = on;
  if (!state_->inWorld) return;
  state_->body->setLinearVelocity(btVector3(0, 0, 0));
  state_->body->setAngularVelocity(btVector3(0, 0, 0));
  PhysicsWorld::current().rebuildBody(*this);
}

void Rigidbody::setContinuousCollision(bool on) {
  if (ccd_ == on) return;
  ccd_ = on;
  if (state_->inWorld) PhysicsWorld::current().rebuildBody(*this);
}

Vector3 Rigidbody::velocity() const { return state_->inWorld ? fromBt(state_->body->getLinearVelocity()) : Vector3{}; }

void Rigidbody::setVelocity(Vector3 v) {
  if (!state_->inWorld) return;
  state_->body->setLinearVelocity(toBt(v));
  state_->body->activate(true);
}

Vector3 Rigidbody::angularVelocity() const {
  return state_->inWorld ? fromBt(state_->body->getAngularVelocity()) : Vector3{};
}

void Rigidbody::setAngularVelocity(Vector3 w) {
  if (!state_->inWorld) return;
  state_->body->setAngularVelocity(toBt(w));
  state_->body->activate(true);
}

Vector3 Rigidbody::getPointVelocity(Vector3 worldPoint) const {
  if (!state_->inWorld) return {};
  const btRigidBody& b = *state_->body;
  return fromBt(b.getVelocityInLocalPoint(toBt(worldPoint) - b.getCenterOfMassPosition()));
}

void Rigidbody::setCenterOfMass(Vector3 local) {
  autoCom_ = false;
  if (!state_->inWorld) {
    com_ = local;
    return;
  }
  btRigidBody& b = *state_->body;
  btTransform root = rootPoseOf(*this);
  Vector3 shift = local - com_;
  com_ = local;
  if (state_->compound) {
    for (std::size_t i = 0; i < state_->solids.size(); ++i) {
      btTransform child = btTransform(btMatrix3x3::getIdentity(), -toBt(com_)) * state_->solids[i]->physicsState()->relative;
      state_->compound->updateChildTransform(static_cast<int>(i), child, false);
    }
    state_->compound->recalculateLocalAabb();
  }
  btTransform t(root.getBasis(), root.getOrigin() + root.getBasis() * toBt(com_));
  // The root keeps its place and every point keeps its velocity: only the reference point moves.
  btVector3 v = b.getLinearVelocity() + b.getAngularVelocity().cross(root.getBasis() * toBt(shift));
  b.setWorldTransform(t);
  b.setInterpolationWorldTransform(t);
  b.setCenterOfMassTransform(t);
  b.setLinearVelocity(v);
  b.updateInertiaTensor();
  if (btDiscreteDynamicsWorld* w = PhysicsWorld::current().bulletWorld()) w->updateSingleAabb(&b);
}

void Rigidbody::resetCenterOfMass() {
  autoCom_ = true;
  if (state_->inWorld) PhysicsWorld::current().rebuildBody(*this);
}

Vector3 Rigidbody::worldCenterOfMass() const {
  return state_->inWorld ? fromBt(state_->body->getCenterOfMassPosition()) : transform().transformPoint(com_);
}

Vector3 Rigidbody::inertiaTensor() const { return state_->inertiaPerKg * mass_; }

Vector3 Rigidbody::position() const {
  return state_->inWorld ? fromBt(rootPoseOf(*this).getOrigin()) : transform().position();
}

Quaternion Rigidbody::rotation() const {
  return state_->inWorld ? fromBt(state_->body->getWorldTransform().getRotation()) : transform().rotation();
}

namespace {
void placeBody(Rigidbody& rb, Vector3 p, Quaternion q, bool resetInterpolation) {
  BodyState& s = *rb.physicsState();
  btTransform t = pose(p, q.normalized());
  t.setOrigin(t.getOrigin() + t.getBasis() * toBt(rb.centerOfMass()));
  s.body->setWorldTransform(t);
  if (resetInterpolation) s.body->setInterpolationWorldTransform(t);
  s.body->activate(true);
  rb.transform().setPositionAndRotation(p, q);
  s.stamp = rb.transform().worldStamp();
  if (btDiscreteDynamicsWorld* w = PhysicsWorld::current().bulletWorld()) w->updateSingleAabb(s.body.get());
}
}  // namespace

void Rigidbody::setPosition(Vector3 p) {
  if (!state_->inWorld) {
    transform().setPosition(p);
    return;
  }
  state_->teleported = true;
  placeBody(*this, p, rotation(), true);
}

void Rigidbody::setRotation(Quaternion q) {
  if (!state_->inWorld) {
    transform().setRotation(q);
    return;
  }
  state_->teleported = true;
  placeBody(*this, position(), q, true);
}

void Rigidbody::movePosition(Vector3 p) {
  state_->hasMovePosition = true;
  state_->movePosition = p;
}

void Rigidbody::moveRotation(Quaternion q) {
  state_->hasMoveRotation = true;
  state_->moveRotation = q.normalized();
}

void Rigidbody::addForce(Vector3 force, ForceMode mode) {
  if (!state_->inWorld || kinematic_) return;
  btRigidBody& b = *state_->body;
  switch (mode) {
    case ForceMode::Force: b.applyCentralForce(toBt(force)); break;
    case ForceMode::Acceleration: b.applyCentralForce(toBt(force * mass_)); break;
    case ForceMode::Impulse: state_->queuedDv += force / mass_; break;
    case ForceMode::VelocityChange: state_->queuedDv += force; break;
  }
  b.activate(true);
}

void Rigidbody::addForceAtPosition(Vector3 force, Vector3 worldPoint, ForceMode mode) {
  if (!state_->inWorld || kinematic_) return;
  btRigidBody& b = *state_->body;
  Vector3 r = worldPoint - fromBt(b.getCenterOfMassPosition());
  switch (mode) {
    case ForceMode::Acceleration: force = force * mass_; [[fallthrough]];
    case ForceMode::Force:
      b.applyCentralForce(toBt(force));
      b.applyTorque(toBt(Vector3::cross(r, force)));
      break;
    case ForceMode::Impulse:
      state_->queuedDv += force / mass_;
      state_->queuedAngularImpulse += Vector3::cross(r, force);
      break;
    case ForceMode::VelocityChange:
      state_->queuedDv += force;
      state_->queuedAngularImpulse += Vector3::cross(r, force * mass_);
      break;
  }
  b.activate(true);
}

void Rigidbody::addTorque(Vector3 torque, ForceMode mode) {
  if (!state_->inWorld || kinematic_) return;
  btRigidBody& b = *state_->body;
  switch (mode) {
    case ForceMode::Force: b.applyTorque(toBt(torque)); break;
    case ForceMode::Acceleration: b.applyTorque(inertiaWorld(b, inertiaTensor()) * toBt(torque)); break;
    case ForceMode::Impulse: state_->queuedAngularImpulse += torque; break;
    case ForceMode::VelocityChange: state_->queuedDw += torque; break;
  }
  b.activate(true);
}

bool Rigidbody::isSleeping() const {
  return state_->inWorld && state_->body->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::wakeUp() {
  if (state_->inWorld) state_->body->activate(true);
}

void Rigidbody::sleep() {
  if (!state_->inWorld || kinematic_) return;
  state_->body->setLinearVelocity(btVector3(0, 0, 0));
  state_->body->setAngularVelocity(btVector3(0, 0, 0));
  state_->body->setActivationState(ISLAND_SLEEPING);
}

}  // namespace engine
