#include "engine/physics/Collider.h"

#include <LinearMath/btGeometryUtil.h>
#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <BulletCollision/CollisionShapes/btTriangleInfoMap.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "engine/base/Error.h"
#include "engine/base/Log.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/GameObject.h"

namespace engine {

// ---- materials and records ----

const PhysicMaterial& PhysicMaterial::defaults() {
  static const PhysicMaterial m("Default");
  return m;
}

namespace {
std::map<std::string, std::shared_ptr<PhysicMaterial>, std::less<>>& definedMaterials() {
  static std::map<std::string, std::shared_ptr<PhysicMaterial>, std::less<>> m;
  return m;
}
}  // namespace

void PhysicMaterial::define(std::shared_ptr<PhysicMaterial> material) {
  if (!material) return;
  std::string name = material->name();
  definedMaterials()[std::move(name)] = std::move(material);
}

std::shared_ptr<PhysicMaterial> PhysicMaterial::find(std::string_view name) {
  auto it = definedMaterials().find(name);
  return it == definedMaterials().end() ? nullptr : it->second;
}

void PhysicMaterial::clearDefined() { definedMaterials().clear(); }

float PhysicMaterial::combine(float a, float b, PhysicMaterialCombine ma, PhysicMaterialCombine mb) {
  switch (std::max(ma, mb)) {
    case PhysicMaterialCombine::Average: return (a + b) * 0.5f;
    case PhysicMaterialCombine::Minimum: return std::min(a, b);
    case PhysicMaterialCombine::Multiply: return a * b;
    case PhysicMaterialCombine::Maximum: return std::max(a, b);
  }
  return (a + b) * 0.5f;
}

Transform* RaycastHit::transform() const {
  if (Rigidbody* rb = rigidbody.get()) return &rb->transform();
  if (Collider* c = collider.get()) return &c->transform();
  return nullptr;
}

ContactPoint Collision::getContact(int index) const {
  const ContactPoint* p = checkedAt(contacts, index);
  return p ? *p : ContactPoint{};
}

Transform* Collision::transform() const {
  if (Rigidbody* rb = rigidbody.get()) return &rb->transform();
  if (Collider* c = collider.get()) return &c->transform();
  return nullptr;
}

BuiltShape::BuiltShape() = default;
BuiltShape::BuiltShape(BuiltShape&&) noexcept = default;
BuiltShape& BuiltShape::operator=(BuiltShape&&) noexcept = default;
BuiltShape::~BuiltShape() = default;

// ---- collider life ----

Collider::Collider() : state_(std::make_unique<ColliderState>()) {}

Collider::~Collider() {
  if (state_->attached)
    if (Engine* e = Engine::tryCurrent())
      if (auto* w = e->findModule<PhysicsWorld>()) w->detach(*this);
}

void Collider::onEnable() { PhysicsWorld::current().attach(*this); }

void Collider::onDisable() {
  if (auto* w = Engine::current().findModule<PhysicsWorld>()) w->detach(*this);
}

void Collider::setTrigger(bool on) {
  if (trigger_ == on) return;
  trigger_ = on;
  shapeChanged();
}

void Collider::setSharedMaterial(std::shared_ptr<PhysicMaterial> material) { material_ = std::move(material); }

Rigidbody* Collider::attachedRigidbody() const { return state_->attached ? state_->body : nullptr; }

void Collider::shapeChanged() {
  if (!state_->attached) return;
  PhysicsWorld& w = PhysicsWorld::current();
  w.detach(*this);
  w.attach(*this);
}

// ---- shapes ----

namespace {
Vector3 absScale(Vector3 s) { return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}; }
constexpr float kConvexMargin = 0.01f;  // hulls grow by this much; Bullet's 0.04 is too coarse for car parts
}  // namespace

BuiltShape BoxCollider::buildShape(Vector3 scale) const {
  BuiltShape b;
  Vector3 he = Vector3::scale(absScale(size_), absScale(scale)) * 0.5f;
  auto box = std::make_unique<btBoxShape>(toBt(he));
  float smallest = std::min(he.x, std::min(he.y, he.z));
  box->setMargin(std::min(0.04f, std::max(0.0f, smallest * 0.2f)));
  b.shape = std::move(box);
  return b;
}

BuiltShape SphereCollider::buildShape(Vector3 scale) const {
  BuiltShape b;
  Vector3 s = absScale(scale);
  b.shape = std::make_unique<btSphereShape>(std::fabs(radius_) * std::max(s.x, std::max(s.y, s.z)));
  return b;
}

BuiltShape CapsuleCollider::buildShape(Vector3 scale) const {
  BuiltShape b;
  Vector3 s = absScale(scale);
  float axisScale = s[direction_];
  float radialScale = direction_ == 0 ? std::max(s.y, s.z) : direction_ == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
  float r = std::fabs(radius_) * radialScale;
  float cylinder = std::max(0.0f, std::fabs(height_) * axisScale - 2.0f * r);
  if (direction_ == 0)
    b.shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
  else if (direction_ == 2)
    b.shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
  else
    b.shape = std::make_unique<btCapsuleShape>(r, cylinder);
  return b;
}

void MeshCollider::setMesh(std::vector<Vector3> vertices, std::vector<int> triangles) {
  if (vertices.size() > kMaxVertices || triangles.size() > kMaxTriangleIndices) {
    Log::error("MeshCollider: " + std::to_string(vertices.size()) + " vertices and " +
               std::to_string(triangles.size() / 3) + " triangles is over the limit; mesh ignored");
    vertices.clear();
    triangles.clear();
  }
  vertices_ = std::move(vertices);
  triangles_ = std::move(triangles);
  shapeChanged();
}

BuiltShape MeshCollider::buildShape(Vector3 scale) const {
  BuiltShape b;
  // Bullet moves no triangle meshes: on a dynamic body a mesh stands in as its convex hull.
  const Rigidbody* body = physicsState()->body;
  bool asHull = convex_ || (body && !body->isKinematic() && !isTrigger());
  if (asHull && !convex_) Log::warning("MeshCollider on a dynamic body: using the convex hull of its mesh");
  if (asHull) {
    if (vertices_.empty()) return b;
    auto hull = std::make_unique<btConvexHullShape>();
    btAlignedObjectArray<btVector3> pts;
    for (Vector3 v : vertices_) {
      btVector3 p = toBt(Vector3::scale(v, scale));
      hull->addPoint(p, false);
      pts.push_back(p);
    }
    hull->recalcLocalAabb();
    hull->setMargin(kConvexMargin);
    btAlignedObjectArray<btVector3> planes;
    btGeometryUtil::getPlaneEquationsFromVertices(pts, planes);
    for (int i = 0; i < planes.size(); ++i) b.planes.push_back(planes[i]);
    b.shape = std::move(hull);
    return b;
  }
  auto mesh = std::make_shared<btTriangleMesh>();
  int n = static_cast<int>(vertices_.size());
  int skipped = 0;
  for (std::size_t i = 0; i + 2 < triangles_.size(); i += 3) {
    int a = triangles_[i], c = triangles_[i + 1], d = triangles_[i + 2];
    if (a < 0 || c < 0 || d < 0 || a >= n || c >= n || d >= n) {
      ++skipped;
      continue;
    }
    btVector3 p0 = toBt(Vector3::scale(vertices_[a], scale)), p1 = toBt(Vector3::scale(vertices_[c], scale)),
              p2 = toBt(Vector3::scale(vertices_[d], scale));
    mesh->addTriangle(p0, p1, p2, false);
    b.meshVertices.insert(b.meshVertices.end(), {p0, p1, p2});
  }
  if (skipped > 0 || triangles_.size() % 3 != 0)
    Log::error("MeshCollider: " + std::to_string(skipped) + " triangles with indices outside the " +
               std::to_string(n) + " vertices skipped");
  if (mesh->getNumTriangles() == 0) return b;
  auto shape = std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true);
  // Edge facts let contacts slide over the seams between triangles instead of catching on them.
  auto edges = std::make_shared<btTriangleInfoMap>();
  btGenerateInternalEdgeInfo(shape.get(), edges.get());
  b.shape = std::move(shape);
  b.data = std::make_shared<std::pair<std::shared_ptr<btTriangleMesh>, std::shared_ptr<btTriangleInfoMap>>>(mesh, edges);
  b.concave = true;
  return b;
}

bool TerrainCollider::setHeights(int resolutionX, int resolutionZ, std::vector<float> heights, Vector2 sizeXZ) {
  bool sizesOk = resolutionX >= 2 && resolutionZ >= 2 && resolutionX <= kMaxResolution &&
                 resolutionZ <= kMaxResolution &&
                 heights.size() == static_cast<std::size_t>(resolutionX) * static_cast<std::size_t>(resolutionZ) &&
                 sizeXZ.x > 0 && sizeXZ.y > 0 && std::isfinite(sizeXZ.x) && std::isfinite(sizeXZ.y);
  if (sizesOk)
    for (float h : heights)
      if (!std::isfinite(h)) sizesOk = false;
  if (!sizesOk) {
    Log::error("TerrainCollider: a height grid of " + std::to_string(resolutionX) + " x " +
               std::to_string(resolutionZ) + " with " + std::to_string(heights.size()) +
               " heights is not usable; the old grid is kept");
    return false;
  }
  resX_ = resolutionX;
  resZ_ = resolutionZ;
  heights_ = std::move(heights);
  size_ = sizeXZ;
  auto [lo, hi] = std::minmax_element(heights_.begin(), heights_.end());
  minHeight_ = *lo;
  maxHeight_ = *hi;
  shapeChanged();
  return true;
}

Vector3 TerrainCollider::shapeOrigin() const {
  // Bullet centres a height field on the middle of its grid and of its height range.
  return {size_.x * 0.5f, (minHeight_ + maxHeight_) * 0.5f, size_.y * 0.5f};
}

BuiltShape TerrainCollider::buildShape(Vector3 scale) const {
  BuiltShape b;
  if (resX_ < 2 || resZ_ < 2) return b;
  auto data = std::make_shared<std::vector<float>>(heights_);
  auto hf = std::make_unique<btHeightfieldTerrainShape>(resX_, resZ_, data->data(), minHeight_, maxHeight_, 1, false);
  hf->setLocalScaling(btVector3(size_.x / static_cast<float>(resX_ - 1) * scale.x, scale.y,
                                size_.y / static_cast<float>(resZ_ - 1) * scale.z));
  auto edges = std::make_shared<btTriangleInfoMap>();
  btGenerateInternalEdgeInfo(hf.get(), edges.get());
  b.shape = std::move(hf);
  b.data = std::make_shared<std::pair<std::shared_ptr<std::vector<float>>, std::shared_ptr<btTriangleInfoMap>>>(data, edges);
  b.concave = true;
  return b;
}

// ---- geometry tests on shapes in the world ----

const btCollisionShape* shapeInWorld(const Collider& c, btTransform& out) {
  const ColliderState* s = c.physicsState();
  if (!s->attached || !s->built.shape) return nullptr;
  if (s->object) {
    out = s->object->getWorldTransform();
    return s->object->getCollisionShape();
  }
  if (!s->body) return nullptr;
  const BodyState* bs = s->body->physicsState();
  if (!bs->compound || s->childIndex < 0 || s->childIndex >= bs->compound->getNumChildShapes()) return nullptr;
  out = bs->body->getWorldTransform() * bs->compound->getChildTransform(s->childIndex);
  return bs->compound->getChildShape(s->childIndex);
}

namespace {
float segmentDistance(const btVector3& p, const btVector3& a, const btVector3& b) {
  btVector3 ab = b - a;
  float len2 = ab.length2();
  float t = len2 > 0 ? btClamped((p - a).dot(ab) / len2, btScalar(0), btScalar(1)) : 0.0f;
  return (p - (a + ab * t)).length();
}

// Distance from a local point to a convex shape's surface; negative inside. Hulls use their face planes.
bool convexDistance(const btCollisionShape* shape, const std::vector<btVector3>& planes, const btVector3& p,
                    float& dist) {
  switch (shape->getShapeType()) {
    case BOX_SHAPE_PROXYTYPE: {
      btVector3 he = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
      btVector3 q(std::fabs(p.x()) - he.x(), std::fabs(p.y()) - he.y(), std::fabs(p.z()) - he.z());
      btVector3 outside(std::max(q.x(), 0.0f), std::max(q.y(), 0.0f), std::max(q.z(), 0.0f));
      dist = outside.length() + std::min(std::max(q.x(), std::max(q.y(), q.z())), 0.0f);
      return true;
    }
    case SPHERE_SHAPE_PROXYTYPE:
      dist = p.length() - static_cast<const btSphereShape*>(shape)->getRadius();
      return true;
    case CAPSULE_SHAPE_PROXYTYPE: {
      auto* cap = static_cast<const btCapsuleShape*>(shape);
      btVector3 a(0, 0, 0), b(0, 0, 0);
      a[cap->getUpAxis()] = -cap->getHalfHeight();
      b[cap->getUpAxis()] = cap->getHalfHeight();
      dist = segmentDistance(p, a, b) - cap->getRadius();
      return true;
    }
    case CONVEX_HULL_SHAPE_PROXYTYPE: {
      if (planes.empty()) return false;
      float d = -BT_LARGE_FLOAT;
      for (const btVector3& pl : planes) d = std::max(d, pl.dot(p) + pl.w());
      dist = d - shape->getMargin();
      return true;
    }
    default:
      return false;
  }
}
}  // namespace

bool pointInside(const Collider& c, const btVector3& p) {
  btTransform t;
  const btCollisionShape* shape = shapeInWorld(c, t);
  if (!shape || c.physicsState()->built.concave) return false;
  float d;
  return convexDistance(shape, c.physicsState()->built.planes, t.invXform(p), d) && d < 0.0f;
}

bool sphereOverlaps(const Collider& c, const btVector3& center, float radius) {
  btTransform t;
  const btCollisionShape* shape = shapeInWorld(c, t);
  if (!shape || c.physicsState()->built.concave) return false;
  float d;
  return convexDistance(shape, c.physicsState()->built.planes, t.invXform(center), d) && d < radius;
}

}  // namespace engine
