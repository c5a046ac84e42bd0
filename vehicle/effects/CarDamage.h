#pragma once
// Mesh damage of the player's car: hard hits queue dents around their contact points, and each frame
// dents whole meshes until a vertex budget is spent. Visual only; `Damage` grows 0..1 until a repair.
#include <deque>
#include <memory>
#include <vector>

#include "core/config/CarConfig.h"
#include "engine/base/Math.h"
#include "engine/base/Object.h"
#include "engine/physics/Collision.h"

class CarCollision;

namespace engine {
class GameObject;
class Mesh;
class MeshFilter;
class Rigidbody;
}  // namespace engine

struct VehicleCollision {
  engine::Collision collision;
  float decelerationMagnitude = 0;  // relative speed × 100
  std::deque<engine::Ptr<engine::MeshFilter>> deformationQueue;
};

class CarDamage {
 public:
  static CarDamage* Instance;

  // The tuning (from the effects configuration) and the car it dents.
  CarDamage(const CarDamageVariables& tuning, engine::GameObject& car, CarCollision& parent, engine::Rigidbody* body);
  ~CarDamage();
  CarDamage(const CarDamage&) = delete;
  CarDamage& operator=(const CarDamage&) = delete;

  // A crash contact: queued as a dent when the time-out has passed and it was hard enough.
  void HandleCollision(const engine::Collision& contact);
  // Dents queued meshes up to the frame's vertex budget (a started mesh is always finished).
  void Update();
  // Every listed mesh back to its undamaged one; Damage 0.
  void Repair();
  void Dispose();

  static engine::Vector3 AverageCollisionPoint(const std::vector<engine::ContactPoint>& contacts);
  static engine::Vector3 AveragePoint(const std::vector<engine::Vector3>& points);

  float Damage = 0;
  const CarDamageVariables& Tuning() const { return vars; }
  const std::vector<engine::Ptr<engine::MeshFilter>>& DeformableMeshFilters() const { return deformableMeshFilters; }
  std::size_t QueuedEvents() const { return collisionEvents.size(); }
  int VerticesLastFrame() const { return _verticesLastFrame; }
  int DentedMeshes() const { return _dentedMeshes; }
  // Dents queued since the car was made (hits that passed the time-out and the threshold).
  int Dents() const { return _dents; }

 private:
  bool Enqueue(const engine::Collision& contact, float deceleration);
  void Dent(engine::MeshFilter& filter, const VehicleCollision& event);

  CarDamageVariables vars;
  float lastCollisionTime = 0;
  bool hasLastCollision = false;
  engine::Collision lastCollision;
  engine::Ptr<engine::Rigidbody> Rigidbody;
  engine::Ptr<engine::GameObject> GO;
  engine::Ptr<CarCollision> Parent;
  std::deque<VehicleCollision> collisionEvents;
  std::vector<engine::Ptr<engine::MeshFilter>> deformableMeshFilters;
  std::vector<std::shared_ptr<engine::Mesh>> originalMeshes;
  int _verticesLastFrame = 0;
  int _dentedMeshes = 0;
  int _dents = 0;
};
