#pragma once
// Colliders: the shapes of bodies and of the static world. A collider belongs to the nearest enabled
// Rigidbody on its object or above it (one Bullet body per Rigidbody, its solid colliders as the children of
// one compound shape); without one it is static. Every trigger is its own collision object, following its
// body when it has one.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/Math.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/scene/Component.h"

namespace engine {

class Rigidbody;
class PhysicsWorld;
struct ColliderState;
struct BuiltShape;

class Collider : public Component {
 public:
  Collider();
  ~Collider() override;

  bool isTrigger() const { return trigger_; }
  void setTrigger(bool on);  // also at run time

  // Null means the default material (friction 0.6, no bounce, average).
  const std::shared_ptr<PhysicMaterial>& sharedMaterial() const { return material_; }
  void setSharedMaterial(std::shared_ptr<PhysicMaterial> material);

  // The body this collider moves with, or nullptr when it is static.
  Rigidbody* attachedRigidbody() const;

  void onEnable() override;
  void onDisable() override;

  // The physics world's bookkeeping (opaque outside engine/physics).
  ColliderState* physicsState() const { return state_.get(); }

 protected:
  // Shape in the collider's own frame, scaled by the object's world scale.
  virtual BuiltShape buildShape(Vector3 scale) const = 0;
  // Where the shape's origin sits in the collider object's local frame (unscaled units).
  virtual Vector3 shapeOrigin() const = 0;
  // Rebuilds the shape in the world after a size change.
  void shapeChanged();

 private:
  friend class PhysicsWorld;
  friend class Rigidbody;
  bool trigger_ = false;
  std::shared_ptr<PhysicMaterial> material_;
  std::unique_ptr<ColliderState> state_;
};

class BoxCollider : public Collider {
 public:
  Vector3 center() const { return center_; }
  void setCenter(Vector3 c) { center_ = c; shapeChanged(); }
  Vector3 size() const { return size_; }
  void setSize(Vector3 s) { size_ = s; shapeChanged(); }

 protected:
  BuiltShape buildShape(Vector3 scale) const override;
  Vector3 shapeOrigin() const override { return center_; }

 private:
  Vector3 center_;
  Vector3 size_{1, 1, 1};
};

class SphereCollider : public Collider {
 public:
  Vector3 center() const { return center_; }
  void setCenter(Vector3 c) { center_ = c; shapeChanged(); }
  float radius() const { return radius_; }
  void setRadius(float r) { radius_ = r; shapeChanged(); }

 protected:
  BuiltShape buildShape(Vector3 scale) const override;
  Vector3 shapeOrigin() const override { return center_; }

 private:
  Vector3 center_;
  float radius_ = 0.5f;
};

class CapsuleCollider : public Collider {
 public:
  Vector3 center() const { return center_; }
  void setCenter(Vector3 c) { center_ = c; shapeChanged(); }
  float radius() const { return radius_; }
  void setRadius(float r) { radius_ = r; shapeChanged(); }
  float height() const { return height_; }  // end to end, caps included
  void setHeight(float h) { height_ = h; shapeChanged(); }
  int direction() const { return direction_; }  // 0 x, 1 y, 2 z
  void setDirection(int axis) { direction_ = axis < 0 || axis > 2 ? 1 : axis; shapeChanged(); }

 protected:
  BuiltShape buildShape(Vector3 scale) const override;
  Vector3 shapeOrigin() const override { return center_; }

 private:
  Vector3 center_;
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = 1;
};

// A mesh as a convex hull of its vertices, or (static and kinematic use) as a triangle mesh whose
// triangles face the side from which their corners run clockwise.
class MeshCollider : public Collider {
 public:
  // Triangles are index triples into vertices; bad triples are skipped with a log line.
  void setMesh(std::vector<Vector3> vertices, std::vector<int> triangles);
  const std::vector<Vector3>& vertices() const { return vertices_; }
  const std::vector<int>& triangles() const { return triangles_; }
  bool convex() const { return convex_; }
  void setConvex(bool on) { convex_ = on; shapeChanged(); }

  static constexpr std::size_t kMaxVertices = 1u << 20;
  static constexpr std::size_t kMaxTriangleIndices = 3u << 21;

 protected:
  BuiltShape buildShape(Vector3 scale) const override;
  Vector3 shapeOrigin() const override { return {}; }

 private:
  std::vector<Vector3> vertices_;
  std::vector<int> triangles_;
  bool convex_ = false;
};

// A height grid: heights in metres over resolutionX × resolutionZ samples (row by row along +Z, each row
// along +X) spread over size.x × size.z metres from the object's origin.
class TerrainCollider : public Collider {
 public:
  // False (with a log line, the old grid kept) when the sizes do not match or are out of range.
  bool setHeights(int resolutionX, int resolutionZ, std::vector<float> heights, Vector2 sizeXZ);
  int resolutionX() const { return resX_; }
  int resolutionZ() const { return resZ_; }

  static constexpr int kMaxResolution = 4097;

 protected:
  BuiltShape buildShape(Vector3 scale) const override;
  Vector3 shapeOrigin() const override;

 private:
  int resX_ = 0, resZ_ = 0;
  std::vector<float> heights_;
  Vector2 size_;
  float minHeight_ = 0, maxHeight_ = 0;
};

}  // namespace engine
