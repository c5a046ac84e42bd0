#pragma once
// The physics world: an engine module that owns the Bullet world, steps it once per fixed step, answers
// casts and delivers contact and trigger events. Reach it with PhysicsWorld::current().
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/Math.h"
#include "engine/physics/Collision.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Layers.h"

class btDiscreteDynamicsWorld;
class btTransform;

namespace engine {

class Collider;
class Rigidbody;

enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

class PhysicsWorld : public EngineModule {
 public:
  ModulePhase phase() const override { return ModulePhase::Physics; }
  PhysicsWorld();
  ~PhysicsWorld() override;

  static PhysicsWorld& current() { return Engine::current().module<PhysicsWorld>(); }

  // Casts without a length reach this far (single precision keeps millimetres there).
  static constexpr float kMaxCastDistance = 10000.0f;
  // Contact points closer than this (m) count as touching for contact events.
  static constexpr float kContactOffset = 0.01f;

  Vector3 gravity() const { return gravity_; }
  void setGravity(Vector3 g);

  // The layer collision matrix: pairs of layers whose colliders pass through each other.
  void ignoreLayerCollision(int layerA, int layerB, bool ignore = true);
  bool getIgnoreLayerCollision(int layerA, int layerB) const;

  // Whether casts hit triggers when they do not say.
  bool queriesHitTriggers = true;

  // Rays ignore colliders their origin is inside and the back faces of mesh triangles. A miss returns false
  // and leaves `hit` all zero.
  bool raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance = math::kInfinity,
               std::uint32_t layerMask = Layers::kDefaultRaycastLayers,
               QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  bool raycast(Vector3 origin, Vector3 direction, float maxDistance = math::kInfinity,
               std::uint32_t layerMask = Layers::kDefaultRaycastLayers,
               QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  // Every hit along the ray, nearest first.
  std::vector<RaycastHit> raycastAll(Vector3 origin, Vector3 direction, float maxDistance = math::kInfinity,
                                     std::uint32_t layerMask = Layers::kDefaultRaycastLayers,
                                     QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  // A sphere swept from origin; colliders it overlaps at the start are ignored. The hit distance is how far
  // the sphere's centre travelled.
  bool sphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit,
                  float maxDistance = math::kInfinity, std::uint32_t layerMask = Layers::kDefaultRaycastLayers,
                  QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

  // Takes game-side moves of transforms into the world now (the step does this by itself).
  void syncTransforms();

  // Fixed steps done so far (one Bullet step each).
  std::int64_t stepCount() const { return steps_; }
  // Whether Bullet recomputes every static bounding box each step (off: moved statics are updated here).
  void setForceUpdateAllAabbs(bool on);

  void onFixedStep(float dt) override;

  // The Bullet world, for engine-side benchmarks and tools only.
  btDiscreteDynamicsWorld* bulletWorld();

 private:
  friend class Collider;
  friend class Rigidbody;
  struct Impl;
  void attach(Collider& c);
  void detach(Collider& c);
  void addBody(Rigidbody& b);
  void removeBody(Rigidbody& b);
  void rebuildBody(Rigidbody& b);
  bool refreshRelative(Collider& c, Rigidbody& b);
  static bool poseInBody(const Collider& c, const Rigidbody& b, btTransform& out);
  bool layersCollide(int a, int b) const;
  void syncBodies(float dt);
  void writeBack();
  void sweepBack(Rigidbody& b);
  void collectEvents();

  std::unique_ptr<Impl> impl_;
  Vector3 gravity_{0, -9.81f, 0};
  std::array<std::uint32_t, Layers::kCount> collides_{};
  std::int64_t steps_ = 0;
};

}  // namespace engine
