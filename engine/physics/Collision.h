#pragma once
// What queries and contact events hand to game code.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Object.h"
#include "engine/physics/PhysicMaterial.h"

namespace engine {

class Collider;
class Rigidbody;
class GameObject;
class Transform;

// The result of a cast. A miss leaves every field zero (null collider, zero vectors, layer 0, empty tag).
struct RaycastHit {
  Vector3 point;
  Vector3 normal;
  float distance = 0;
  Ptr<Collider> collider;
  Ptr<Rigidbody> rigidbody;  // the body the collider belongs to, if any
  Ptr<GameObject> gameObject;  // the collider's object
  int layer = 0;             // of the collider's object
  std::string tag;           // of the collider's object
  std::shared_ptr<PhysicMaterial> sharedMaterial;  // the collider's own material, or null
  int triangleIndex = -1;    // for mesh colliders

  Transform* transform() const;
};

struct ContactPoint {
  Vector3 point;
  Vector3 normal;          // points toward the receiver
  float separation = 0;    // negative while the surfaces overlap
  Ptr<Collider> thisCollider;
  Ptr<Collider> otherCollider;
};

// One collider pair's contact in one step, as seen by the receiving side.
class Collision {
 public:
  Ptr<Collider> collider;    // the other collider
  Ptr<Rigidbody> rigidbody;  // the other collider's body, if any
  Ptr<GameObject> gameObject;  // the other collider's object
  Vector3 impulse;           // sum of the normal impulses of the step on the receiver (N·s)
  Vector3 relativeVelocity;  // other body's velocity minus the receiver's, from before the step (m/s)
  std::vector<ContactPoint> contacts;

  int contactCount() const { return static_cast<int>(contacts.size()); }
  // The contact at index, or an all-zero one outside the range.
  ContactPoint getContact(int index) const;
  // The other body's transform when it has a body, else the other collider's.
  Transform* transform() const;
};

}  // namespace engine
