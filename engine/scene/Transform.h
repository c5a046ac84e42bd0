#pragma once
// Position, rotation and scale of a scene object, local to its parent, with the world pose derived.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/base/Math.h"

namespace engine {

class GameObject;

enum class Space { World, Self };

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return *owner_; }

  // Local pose (relative to the parent).
  Vector3 localPosition() const { return localPosition_; }
  void setLocalPosition(Vector3 p);
  Quaternion localRotation() const { return localRotation_; }
  void setLocalRotation(Quaternion q);
  Vector3 localScale() const { return localScale_; }
  void setLocalScale(Vector3 s);
  Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void setLocalEulerAngles(Vector3 deg) { setLocalRotation(Quaternion::euler(deg)); }

  // World pose.
  Vector3 position() const;
  void setPosition(Vector3 p);
  Quaternion rotation() const;
  void setRotation(Quaternion q);
  Vector3 eulerAngles() const { return rotation().eulerAngles(); }
  void setEulerAngles(Vector3 deg) { setRotation(Quaternion::euler(deg)); }
  void setPositionAndRotation(Vector3 p, Quaternion q);
  Vector3 lossyScale() const;

  Vector3 forward() const { return rotation() * Vector3::forward(); }
  Vector3 right() const { return rotation() * Vector3::right(); }
  Vector3 up() const { return rotation() * Vector3::up(); }
  void setForward(Vector3 f) { setRotation(Quaternion::lookRotation(f)); }

  // Cached until this pose or an ancestor's changes; the same bits as computing it afresh.
  Matrix4x4 localToWorldMatrix() const;
  Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }

  Vector3 transformPoint(Vector3 p) const { return localToWorldMatrix().multiplyPoint3x4(p); }
  Vector3 transformDirection(Vector3 d) const { return rotation() * d; }  // unscaled
  Vector3 transformVector(Vector3 v) const { return localToWorldMatrix().multiplyVector(v); }
  Vector3 inverseTransformPoint(Vector3 p) const { return worldToLocalMatrix().multiplyPoint3x4(p); }
  Vector3 inverseTransformDirection(Vector3 d) const { return Quaternion::inverse(rotation()) * d; }
  Vector3 inverseTransformVector(Vector3 v) const { return worldToLocalMatrix().multiplyVector(v); }

  void translate(Vector3 delta, Space space = Space::Self);
  void rotate(Vector3 eulerDeg, Space space = Space::Self);
  void rotate(Vector3 axis, float angleDeg, Space space = Space::Self);
  void rotateAround(Vector3 point, Vector3 axis, float angleDeg);
  void lookAt(Vector3 worldTarget, Vector3 worldUp = Vector3::up());
  void lookAt(const Transform& target, Vector3 worldUp = Vector3::up()) { lookAt(target.position(), worldUp); }

  // Hierarchy.
  Transform* parent() const { return parent_; }
  // worldPositionStays keeps the world pose (the local one is recomputed); otherwise the local pose is kept.
  void setParent(Transform* parent, bool worldPositionStays = true);
  Transform& root();
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* child(int index) const;  // nullptr outside the range
  const std::vector<Transform*>& children() const { return children_; }
  // A child by name, or by a path of names separated by '/'.
  Transform* find(std::string_view path) const;
  int siblingIndex() const;
  void setSiblingIndex(int index);
  void setAsLastSibling() { setSiblingIndex(-1); }
  void setAsFirstSibling() { setSiblingIndex(0); }
  bool isChildOf(const Transform& other) const;
  void detachChildren();

  // Grows whenever this pose or an ancestor's changes; lets the physics layer see game-side moves.
  std::uint64_t worldStamp() const;
  bool hasChanged = false;  // set on every change; whoever reads it clears it

 private:
  friend class GameObject;
  void touch();
  void forgetWorld() { matrixAt_ = rotationAt_ = kNotCached; }

  GameObject* owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vector3 localPosition_;
  Quaternion localRotation_;
  Vector3 localScale_{1, 1, 1};
  std::uint64_t stamp_ = 0;
  // The world matrix and rotation as of a world stamp.
  static constexpr std::uint64_t kNotCached = ~std::uint64_t{0};
  mutable Matrix4x4 matrix_;
  mutable Quaternion rotation_;
  mutable std::uint64_t matrixAt_ = kNotCached;
  mutable std::uint64_t rotationAt_ = kNotCached;
};

}  // namespace engine
