#pragma once
// Bullet-side state of colliders and bodies, shared by the .cpp files of engine/physics. Never included
// outside this folder.
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/Math.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

// What a Bullet collision object's user index says it is.
enum ObjectKind : int { kForeignObject = -1, kColliderObject = 1, kBodyObject = 2 };

inline btVector3 toBt(Vector3 v) { return {v.x, v.y, v.z}; }
inline Vector3 fromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion toBt(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion fromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
inline btTransform pose(Vector3 p, Quaternion q) { return btTransform(toBt(q), toBt(p)); }

struct BuiltShape {
  std::unique_ptr<btCollisionShape> shape;
  std::shared_ptr<void> data;          // mesh or height storage the shape points into
  std::vector<btVector3> planes;       // convex hull faces (local), for inside tests
  std::vector<btVector3> meshVertices;  // triangle mesh corners (local, scaled), for face tests
  std::vector<int> meshTriangles;
  bool concave = false;
  BuiltShape();
  BuiltShape(BuiltShape&&) noexcept;
  BuiltShape& operator=(BuiltShape&&) noexcept;
  ~BuiltShape();
};

struct ColliderState {
  BuiltShape built;
  Vector3 bakedScale;
  bool attached = false;
  Rigidbody* body = nullptr;                   // the body it moves with
  std::unique_ptr<btCollisionObject> object;   // own object: static colliders and every trigger
  btTransform relative = btTransform::getIdentity();  // pose relative to the body's root
  std::uint64_t stamp = 0;                     // transform stamp last taken into the world
  int childIndex = -1;                         // index in the body's compound
};

struct BodyState {
  std::unique_ptr<btRigidBody> body;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btSphereShape> placeholder;  // a body without solid colliders collides with nothing
  std::vector<Collider*> solids;               // compound children, in child order
  std::vector<Collider*> triggers;             // trigger objects that follow the body
  Vector3 inertiaPerKg{1, 1, 1};
  bool inWorld = false;
  std::uint64_t stamp = 0;
  // Queued for just before the step.
  Vector3 queuedDv;
  Vector3 queuedAngularImpulse;  // world, about the centre of mass
  Vector3 queuedDw;
  bool hasMovePosition = false, hasMoveRotation = false;
  Vector3 movePosition;
  Quaternion moveRotation;
  bool teleported = false;  // kinematic: no velocity from this pose change
  Vector3 preStepVelocity;
  btVector3 preStepCentre;  // for the swept test of fast bodies
  float sweepRadius = 0;    // 0: no swept test
};

// The collider a Bullet object (and compound child index) stands for, or nullptr.
inline Collider* colliderOf(const btCollisionObject* o, int childIndex) {
  if (!o) return nullptr;
  if (o->getUserIndex() == kColliderObject) return static_cast<Collider*>(o->getUserPointer());
  if (o->getUserIndex() == kBodyObject) {
    auto* rb = static_cast<Rigidbody*>(o->getUserPointer());
    auto& s = rb->physicsState()->solids;
    if (s.empty()) return nullptr;
    if (childIndex >= 0 && childIndex < static_cast<int>(s.size())) return s[static_cast<std::size_t>(childIndex)];
    return s.front();
  }
  return nullptr;
}

inline Rigidbody* bodyOfObject(const btCollisionObject* o) {
  if (!o) return nullptr;
  if (o->getUserIndex() == kBodyObject) return static_cast<Rigidbody*>(o->getUserPointer());
  if (o->getUserIndex() == kColliderObject) return static_cast<Collider*>(o->getUserPointer())->physicsState()->body;
  return nullptr;
}

// Root pose of a body as Bullet holds it (the Bullet transform sits at the centre of mass).
inline btTransform rootPoseOf(const Rigidbody& rb) {
  const btTransform& t = rb.physicsState()->body->getWorldTransform();
  return btTransform(t.getBasis(), t.getOrigin() - t.getBasis() * toBt(rb.centerOfMass()));
}

// The world pose and shape of a collider as Bullet holds it; nullptr when it has no shape in the world.
const btCollisionShape* shapeInWorld(const Collider& c, btTransform& out);
// Whether a world point lies inside a convex collider (never for meshes and heights).
bool pointInside(const Collider& c, const btVector3& p);
// Whether a sphere overlaps a convex collider.
bool sphereOverlaps(const Collider& c, const btVector3& center, float radius);

}  // namespace engine
