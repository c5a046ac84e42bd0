#pragma once
// A rigid body on Bullet. The game reads and writes the root pose (the object's transform); Bullet's body
// sits at the centre of mass, which may move in the body's frame without the root moving.
#include <memory>
#include <vector>

#include "engine/base/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class Collider;
class PhysicsWorld;
struct BodyState;

enum class ForceMode {
  Force,           // N, accumulated over the step
  Acceleration,    // m/s², mass ignored
  Impulse,         // N·s, applied just before the step
  VelocityChange,  // m/s, mass ignored, applied just before the step
};

class Rigidbody : public Component {
 public:
  Rigidbody();
  ~Rigidbody() override;

  // kg. The inertia scales with the mass (the tensor per kilogram is kept).
  float mass() const { return mass_; }
  void setMass(float kg);
  // Per second; each step multiplies the velocity by max(0, 1 - drag * dt).
  float drag() const { return drag_; }
  void setDrag(float perSecond) { drag_ = perSecond < 0 ? 0 : perSecond; }
  float angularDrag() const { return angularDrag_; }
  void setAngularDrag(float perSecond) { angularDrag_ = perSecond < 0 ? 0 : perSecond; }
  bool useGravity() const { return useGravity_; }
  void setUseGravity(bool on);
  bool isKinematic() const { return kinematic_; }
  void setKinematic(bool on);
  // Swept tests for fast bodies, so they do not pass through thin walls.
  bool continuousCollision() const { return ccd_; }
  void setContinuousCollision(bool on);

  // m/s and rad/s in world axes. Writes take effect at once; queued changes show only after the step.
  Vector3 velocity() const;
  void setVelocity(Vector3 v);
  Vector3 angularVelocity() const;
  void setAngularVelocity(Vector3 w);
  // Velocity of the body at a world point.
  Vector3 getPointVelocity(Vector3 worldPoint) const;

  // Local centre of mass (in the root's frame). Setting it keeps the root pose and the inertia tensor.
  Vector3 centerOfMass() const { return com_; }
  void setCenterOfMass(Vector3 local);
  // Back to the centre computed from the colliders (by volume).
  void resetCenterOfMass();
  Vector3 worldCenterOfMass() const;
  // Principal moments in the body's axes (kg·m²).
  Vector3 inertiaTensor() const;

  // Root pose. Setting it teleports the body (its velocity is kept).
  Vector3 position() const;
  void setPosition(Vector3 p);
  Quaternion rotation() const;
  void setRotation(Quaternion q);
  // Moves applied just before the next step: the root turns (or moves) in place, velocities kept.
  void movePosition(Vector3 p);
  void moveRotation(Quaternion q);

  void addForce(Vector3 force, ForceMode mode = ForceMode::Force);
  // The torque is taken about the centre of mass where it is at the time of the call.
  void addForceAtPosition(Vector3 force, Vector3 worldPoint, ForceMode mode = ForceMode::Force);
  void addTorque(Vector3 torque, ForceMode mode = ForceMode::Force);

  bool isSleeping() const;
  void wakeUp();
  // Puts a dynamic body to sleep, at rest, until a contact or a game force wakes it.
  void sleep();

  void onEnable() override;
  void onDisable() override;

  // The physics world's bookkeeping (opaque outside engine/physics).
  BodyState* physicsState() const { return state_.get(); }

 private:
  friend class PhysicsWorld;
  friend class Collider;
  float mass_ = 1;
  float drag_ = 0;
  float angularDrag_ = 0.05f;
  bool useGravity_ = true;
  bool kinematic_ = false;
  bool ccd_ = false;
  bool autoCom_ = true;
  Vector3 com_;
  std::unique_ptr<BodyState> state_;
};

}  // namespace engine
