#include "engine/scene/Transform.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {
std::uint64_t g_stamp = 0;
}

void Transform::touch() {
  stamp_ = ++g_stamp;
  hasChanged = true;
}

void Transform::setLocalPosition(Vector3 p) {
  localPosition_ = p;
  touch();
}
void Transform::setLocalRotation(Quaternion q) {
  localRotation_ = Quaternion::normalize(q);
  touch();
}
void Transform::setLocalScale(Vector3 s) {
  localScale_ = s;
  touch();
}

Matrix4x4 Transform::localToWorldMatrix() const {
  const std::uint64_t at = worldStamp();
  if (matrixAt_ == at) return matrix_;
  Matrix4x4 local = Matrix4x4::trs(localPosition_, localRotation_, localScale_);
  matrix_ = parent_ ? parent_->localToWorldMatrix() * local : local;
  matrixAt_ = at;
  return matrix_;
}

Vector3 Transform::position() const {
  return parent_ ? parent_->localToWorldMatrix().multiplyPoint3x4(localPosition_) : localPosition_;
}

void Transform::setPosition(Vector3 p) {
  localPosition_ = parent_ ? parent_->worldToLocalMatrix().multiplyPoint3x4(p) : p;
  touch();
}

Quaternion Transform::rotation() const {
  if (!parent_) return localRotation_;
  const std::uint64_t at = worldStamp();
  if (rotationAt_ == at) return rotation_;
  rotation_ = parent_->rotation() * localRotation_;
  rotationAt_ = at;
  return rotation_;
}

void Transform::setRotation(Quaternion q) {
  q = Quaternion::normalize(q);
  localRotation_ = parent_ ? Quaternion::normalize(Quaternion::inverse(parent_->rotation()) * q) : q;
  touch();
}

void Transform::setPositionAndRotation(Vector3 p, Quaternion q) {
  setPosition(p);
  setRotation(q);
}

Vector3 Transform::lossyScale() const {
  Vector3 s = localScale_;
  for (Transform* t = parent_; t; t = t->parent_) s = Vector3::scale(s, t->localScale_);
  return s;
}

void Transform::translate(Vector3 delta, Space space) {
  setPosition(position() + (space == Space::Self ? transformDirection(delta) : delta));
}

void Transform::rotate(Vector3 eulerDeg, Space space) {
  Quaternion r = Quaternion::euler(eulerDeg);
  if (space == Space::Self)
    setLocalRotation(localRotation_ * r);
  else
    setRotation(r * rotation());
}

void Transform::rotate(Vector3 axis, float angleDeg, Space space) {
  if (space == Space::Self)
    setLocalRotation(localRotation_ * Quaternion::angleAxis(angleDeg, axis));
  else
    setRotation(Quaternion::angleAxis(angleDeg, axis) * rotation());
}

void Transform::rotateAround(Vector3 point, Vector3 axis, float angleDeg) {
  Quaternion q = Quaternion::angleAxis(angleDeg, axis);
  setPosition(point + q * (position() - point));
  setRotation(q * rotation());
}

void Transform::lookAt(Vector3 worldTarget, Vector3 worldUp) {
  Vector3 d = worldTarget - position();
  if (d.sqrMagnitude() < 1e-12f) return;
  setRotation(Quaternion::lookRotation(d, worldUp));
}

void Transform::setParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_ || parent == this) return;
  for (Transform* p = parent; p; p = p->parent_)
    if (p == this) return;  // would make a cycle
  Vector3 wp = position();
  Quaternion wr = rotation();
  Vector3 ws = lossyScale();
  if (parent_) std::erase(parent_->children_, this);
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  if (worldPositionStays) {
    localPosition_ = parent_ ? parent_->worldToLocalMatrix().multiplyPoint3x4(wp) : wp;
    localRotation_ = parent_ ? Quaternion::normalize(Quaternion::inverse(parent_->rotation()) * wr) : wr;
    Vector3 ps = parent_ ? parent_->lossyScale() : Vector3::one();
    auto div = [](float a, float b) { return b != 0.0f ? a / b : a; };
    localScale_ = {div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)};
  }
  touch();
  if (parent_ && parent_->owner_->scene() != owner_->scene()) owner_->setSceneRecursive(parent_->owner_->scene());
  owner_->refreshActiveInHierarchy();
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

Transform* Transform::child(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[static_cast<size_t>(index)];
}

Transform* Transform::find(std::string_view path) const {
  const Transform* cur = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    Transform* next = nullptr;
    for (Transform* c : cur->children_)
      if (c->owner_->name() == part) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    cur = next;
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return cur == this ? nullptr : const_cast<Transform*>(cur);
}

int Transform::siblingIndex() const {
  if (!parent_) return 0;
  auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
  return static_cast<int>(it - parent_->children_.begin());
}

void Transform::setSiblingIndex(int index) {
  if (!parent_) return;
  auto& v = parent_->children_;
  std::erase(v, this);
  if (index < 0 || index > static_cast<int>(v.size())) index = static_cast<int>(v.size());
  v.insert(v.begin() + index, this);
}

bool Transform::isChildOf(const Transform& other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &other) return true;
  return false;
}

void Transform::detachChildren() {
  auto kids = children_;
  for (Transform* c : kids) c->setParent(nullptr, true);
}

std::uint64_t Transform::worldStamp() const {
  std::uint64_t s = stamp_;
  for (Transform* t = parent_; t; t = t->parent_) s = std::max(s, t->stamp_);
  return s;
}

}  // namespace engine
