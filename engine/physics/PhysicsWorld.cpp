#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <functional>
#include <string>
#include <unordered_map>

#include "engine/base/Guard.h"
#include "engine/base/Log.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/scene/GameObject.h"

namespace engine {

namespace {

Collider* ownCollider(const btCollisionObject* o) {
  return o && o->getUserIndex() == kColliderObject ? static_cast<Collider*>(o->getUserPointer()) : nullptr;
}

bool isTriggerObject(const btCollisionObject* o) {
  Collider* c = ownCollider(o);
  return c && c->isTrigger();
}

// Layer of what a Bullet object stands for: a collider's object, or a body's object.
int layerOf(const btCollisionObject* o) {
  if (!o) return -1;
  if (o->getUserIndex() == kColliderObject) return static_cast<Collider*>(o->getUserPointer())->gameObject().layer();
  if (o->getUserIndex() == kBodyObject) return static_cast<Rigidbody*>(o->getUserPointer())->gameObject().layer();
  return -1;
}

bool isDynamicBody(const Rigidbody* rb) { return rb && !rb->isKinematic(); }

// Structural pair rules, checked when the broadphase first pairs two objects. A body's kinematic switch
// and a collider's trigger switch re-add their objects, so these never go stale.
struct PairFilter : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) || !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
      return false;
    auto* o0 = static_cast<btCollisionObject*>(p0->m_clientObject);
    auto* o1 = static_cast<btCollisionObject*>(p1->m_clientObject);
    if (o0->getUserIndex() <= 0 || o1->getUserIndex() <= 0) return true;  // not ours: Bullet's own rules
    Rigidbody* b0 = bodyOfObject(o0);
    Rigidbody* b1 = bodyOfObject(o1);
    if (b0 && b0 == b1) return false;  // a body never meets its own triggers
    if (isTriggerObject(o0) || isTriggerObject(o1)) return b0 || b1;  // a trigger needs a body on one side
    return isDynamicBody(b0) || isDynamicBody(b1);  // solids need something that moves by physics
  }
};

// Runs the layer collision matrix every step, per collider pair, so layer and matrix changes act at once.
// Pairs of single colliders are skipped before the narrow phase. A body is one compound object whose
// children may sit on other layers: its pairs are run, then the contact points of every child pair whose
// layers ignore each other are dropped (each child pair has its own manifold) before the solver sees them.
struct Dispatcher : btCollisionDispatcher {
  std::function<bool(int, int)> layersCollide;
  explicit Dispatcher(btCollisionConfiguration* c) : btCollisionDispatcher(c) { setNearCallback(&nearCallback); }

  static void clearAll(btBroadphasePair& pair, btManifoldArray& manifolds) {
    manifolds.resize(0);
    pair.m_algorithm->getAllContactManifolds(manifolds);
    for (int i = 0; i < manifolds.size(); ++i) manifolds[i]->clearManifold();
  }

  static void nearCallback(btBroadphasePair& pair, btCollisionDispatcher& d, const btDispatcherInfo& info) {
    static thread_local btManifoldArray manifolds;
    auto& self = static_cast<Dispatcher&>(d);
    auto* o0 = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    auto* o1 = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    bool ours = o0->getUserIndex() > 0 && o1->getUserIndex() > 0;
    bool compound = o0->getUserIndex() == kBodyObject || o1->getUserIndex() == kBodyObject;
    if (ours && !compound && !self.layersCollide(layerOf(o0), layerOf(o1))) {
      if (pair.m_algorithm) clearAll(pair, manifolds);
      return;
    }
    btCollisionDispatcher::defaultNearCallback(pair, d, info);
    if (!ours || !compound || !pair.m_algorithm) return;
    manifolds.resize(0);
    pair.m_algorithm->getAllContactManifolds(manifolds);
    for (int i = 0; i < manifolds.size(); ++i) {
      btPersistentManifold* m = manifolds[i];
      if (m->getNumContacts() == 0) continue;
      const btManifoldPoint& pt = m->getContactPoint(0);
      Collider* c0 = colliderOf(m->getBody0(), pt.m_index0);
      Collider* c1 = colliderOf(m->getBody1(), pt.m_index1);
      if (c0 && c1 && !self.layersCollide(c0->gameObject().layer(), c1->gameObject().layer())) m->clearManifold();
    }
  }
};

// Static friction while the surfaces stick, dynamic once they slide faster than this (m/s).
constexpr float kStickSpeed = 0.05f;

Collider* colliderOfWrapper(const btCollisionObjectWrapper* w, int index) {
  if (w->getCollisionObject()->getUserIndex() <= 0) return nullptr;  // not ours: its pointers mean nothing here
  if (auto* c = static_cast<Collider*>(w->getCollisionShape()->getUserPointer())) return c;
  return colliderOf(w->getCollisionObject(), index);
}

// Physic materials: Bullet asks for the friction and bounce of each new or refreshed contact point.
bool isMeshObject(const btCollisionObjectWrapper* w) {
  int type = w->getCollisionObject()->getCollisionShape()->getShapeType();
  return type == TRIANGLE_MESH_SHAPE_PROXYTYPE || type == TERRAIN_SHAPE_PROXYTYPE;
}

bool contactAdded(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int part0, int index0,
                  const btCollisionObjectWrapper* w1, int part1, int index1) {
  if (isMeshObject(w1))
    btAdjustInternalEdgeContacts(cp, w1, w0, part1, index1);
  else if (isMeshObject(w0))
    btAdjustInternalEdgeContacts(cp, w0, w1, part0, index0);
  Collider* c0 = colliderOfWrapper(w0, index0);
  Collider* c1 = colliderOfWrapper(w1, index1);
  const PhysicMaterial& m0 = c0 && c0->sharedMaterial() ? *c0->sharedMaterial() : PhysicMaterial::defaults();
  const PhysicMaterial& m1 = c1 && c1->sharedMaterial() ? *c1->sharedMaterial() : PhysicMaterial::defaults();
  btVector3 v(0, 0, 0);
  if (auto* b = btRigidBody::upcast(w0->getCollisionObject()))
    v += b->getVelocityInLocalPoint(cp.getPositionWorldOnA() - b->getCenterOfMassPosition());
  if (auto* b = btRigidBody::upcast(w1->getCollisionObject()))
    v -= b->getVelocityInLocalPoint(cp.getPositionWorldOnB() - b->getCenterOfMassPosition());
  btVector3 tangential = v - cp.m_normalWorldOnB * v.dot(cp.m_normalWorldOnB);
  bool sticking = tangential.length() < kStickSpeed;
  cp.m_combinedFriction = PhysicMaterial::combine(sticking ? m0.staticFriction : m0.dynamicFriction,
                                                  sticking ? m1.staticFriction : m1.dynamicFriction,
                                                  m0.frictionCombine, m1.frictionCombine);
  cp.m_combinedRestitution = PhysicMaterial::combine(m0.bounciness, m1.bounciness, m0.bounceCombine, m1.bounceCombine);
  return true;
}

constexpr int kFlagsOwn = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;

}  // namespace

struct PhysicsWorld::Impl {
  btDefaultCollisionConfiguration config;
  Dispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  PairFilter filter;
  std::vector<Rigidbody*> bodies;
  std::vector<Collider*> owners;  // colliders with their own collision object

  // Bullet grows its static tree one leaf at a time, so a level's road laid out in a line becomes a
  // chain that every cast walks. After enough static changes the trees are rebuilt balanced, a few
  // steps later, once Bullet has moved the new leaves into its static tree.
  static constexpr int kRebuildAfterChanges = 16;
  static constexpr int kRebuildDelaySteps = 3;
  int staticChanges = 0;
  int rebuildIn = 0;  // steps to go; 0: none pending
  void staticChanged() {
    if (++staticChanges >= kRebuildAfterChanges && rebuildIn == 0) rebuildIn = kRebuildDelaySteps;
  }
  void afterStep() {
    if (rebuildIn == 0 || --rebuildIn > 0) return;
    static_cast<btDbvtBroadphase*>(world.getBroadphase())->optimize();
    staticChanges = 0;
  }

  // A pair by its colliders' instance ids, the lower first: never by address, so the sides of a pair
  // and the order of its events are the same in every build.
  struct PairKey {
    int a;
    int b;
    bool operator==(const PairKey&) const = default;
  };
  struct PairKeyHash {
    std::size_t operator()(const PairKey& k) const {
      return std::hash<long long>()((static_cast<long long>(k.a) << 32) ^ static_cast<unsigned>(k.b));
    }
  };
  struct Pair;
  static PairKey keyOf(const Pair& p) { return {p.idA, p.idB}; }
  struct Pair {
    Ptr<Collider> a, b;
    int idA = 0, idB = 0;
    bool trigger = false;
    bool quiet = false;  // both sides asleep: the pair goes on without stay events
    std::vector<ContactPoint> points;  // normals toward a
    Vector3 impulseOnA;
  };
  std::vector<Pair> pairs;  // from the last step
  std::unordered_map<PairKey, std::size_t, PairKeyHash> pairIndex;
};

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {
  collides_.fill(0xFFFFFFFFu);
  impl_->dispatcher.layersCollide = [this](int a, int b) { return layersCollide(a, b); };
  impl_->world.getPairCache()->setOverlapFilterCallback(&impl_->filter);
  impl_->world.setGravity(toBt(gravity_));
  // Statics are only updated when they move (see the README).
  impl_->world.setForceUpdateAllAabbs(false);
  gContactAddedCallback = &contactAdded;
}

PhysicsWorld::~PhysicsWorld() {
  // Whatever is left (components outliving the world) forgets it.
  for (Collider* c : impl_->owners) {
    impl_->world.removeCollisionObject(c->physicsState()->object.get());
    c->physicsState()->object.reset();
    c->physicsState()->attached = false;
    c->physicsState()->body = nullptr;
  }
  for (Rigidbody* b : impl_->bodies) {
    impl_->world.removeRigidBody(b->physicsState()->body.get());
    b->physicsState()->inWorld = false;
    for (Collider* c : b->physicsState()->solids) {
      c->physicsState()->attached = false;
      c->physicsState()->body = nullptr;
    }
    b->physicsState()->solids.clear();
    b->physicsState()->triggers.clear();
  }
}

btDiscreteDynamicsWorld* PhysicsWorld::bulletWorld() { return &impl_->world; }

void PhysicsWorld::setForceUpdateAllAabbs(bool on) { impl_->world.setForceUpdateAllAabbs(on); }

void PhysicsWorld::setGravity(Vector3 g) {
  gravity_ = g;
  impl_->world.setGravity(toBt(g));  // bodies with gravity off keep their own zero
}

void PhysicsWorld::ignoreLayerCollision(int a, int b, bool ignore) {
  if (a < 0 || b < 0 || a >= Layers::kCount || b >= Layers::kCount) {
    Log::error("ignoreLayerCollision: layer " + std::to_string(a) + " or " + std::to_string(b) + " is outside 0..31");
    return;
  }
  auto set = [&](int x, int y) {
    if (ignore)
      collides_[static_cast<std::size_t>(x)] &= ~(1u << y);
    else
      collides_[static_cast<std::size_t>(x)] |= (1u << y);
  };
  set(a, b);
  set(b, a);
  // Sleeping bodies must see the change too.
  for (Rigidbody* rb : impl_->bodies) rb->physicsState()->body->activate(true);
}

bool PhysicsWorld::getIgnoreLayerCollision(int a, int b) const {
  if (a < 0 || b < 0 || a >= Layers::kCount || b >= Layers::kCount) return false;
  return !layersCollide(a, b);
}

bool PhysicsWorld::layersCollide(int a, int b) const { return (collides_[static_cast<std::size_t>(a)] >> b) & 1u; }

// ---- membership ----

namespace {
Rigidbody* nearestLiveBody(Collider& c) {
  for (Transform* t = &c.transform(); t; t = t->parent())
    for (Rigidbody* rb : t->gameObject().getComponents<Rigidbody>())
      if (rb->isActiveAndEnabled() && rb->physicsState()->inWorld) return rb;
  return nullptr;
}

btTransform colliderPose(const Collider& c, Vector3 origin) {
  const Transform& t = c.transform();
  return pose(t.transformPoint(origin), t.rotation());
}

btTransform transformPose(const Transform& t) { return pose(t.position(), t.rotation()); }

Vector3 absVec(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
}  // namespace

void PhysicsWorld::attach(Collider& c) {
  ColliderState& s = *c.physicsState();
  if (s.attached) return;
  Rigidbody* body = nearestLiveBody(c);
  s.body = body;
  s.bakedScale = absVec(c.transform().lossyScale());
  s.built = c.buildShape(s.bakedScale);
  s.attached = true;
  s.stamp = c.transform().worldStamp();
  if (!s.built.shape) return;  // nothing to collide with (an empty mesh): attached, but not in the world
  s.built.shape->setUserPointer(&c);
  btTransform world = colliderPose(c, c.shapeOrigin());
  if (body) poseInBody(c, *body, s.relative);
  if (!c.isTrigger() && body) {
    body->physicsState()->solids.push_back(&c);
    rebuildBody(*body);
    return;
  }
  s.object = std::make_unique<btCollisionObject>();
  btCollisionObject& o = *s.object;
  o.setCollisionShape(s.built.shape.get());
  o.setUserIndex(kColliderObject);
  o.setUserPointer(&c);
  int flags = kFlagsOwn;
  if (c.isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  if (body) {
    // A trigger riding on a body: moved by us before each step, so it must stay awake.
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    o.setActivationState(DISABLE_DEACTIVATION);
    btTransform root = body->physicsState()->inWorld ? rootPoseOf(*body) : transformPose(body->transform());
    o.setWorldTransform(root * s.relative);
    body->physicsState()->triggers.push_back(&c);
  } else {
    // Static: asleep, so Bullet leaves its bounding box alone until we move it.
    flags |= btCollisionObject::CF_STATIC_OBJECT;
    o.setActivationState(ISLAND_SLEEPING);
    o.setWorldTransform(world);
  }
  o.setCollisionFlags(flags);
  o.setFriction(0.6f);
  impl_->world.addCollisionObject(&o, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  if (!body) impl_->staticChanged();
  impl_->world.updateSingleAabb(&o);
  impl_->owners.push_back(&c);
}

void PhysicsWorld::detach(Collider& c) {
  ColliderState& s = *c.physicsState();
  if (!s.attached) return;
  Rigidbody* body = s.body;
  if (s.object) {
    impl_->world.removeCollisionObject(s.object.get());
    std::erase(impl_->owners, &c);
    if (body) std::erase(body->physicsState()->triggers, &c);
    s.object.reset();
  } else if (body) {
    auto& solids = body->physicsState()->solids;
    if (std::find(solids.begin(), solids.end(), &c) != solids.end()) {
      std::erase(solids, &c);
      if (body->physicsState()->inWorld) rebuildBody(*body);
    }
  }
  s.built = BuiltShape{};
  s.attached = false;
  s.body = nullptr;
  s.childIndex = -1;
}

void PhysicsWorld::addBody(Rigidbody& b) {
  BodyState& s = *b.physicsState();
  if (s.inWorld) return;
  if (!s.body) {
    s.placeholder = std::make_unique<btSphereShape>(0.01f);
    btRigidBody::btRigidBodyConstructionInfo info(b.mass(), nullptr, s.placeholder.get(), btVector3(1, 1, 1));
    s.body = std::make_unique<btRigidBody>(info);
    s.body->setUserIndex(kBodyObject);
    s.body->setUserPointer(&b);
    s.body->setDamping(0, 0);  // drag is ours: Bullet's damping cannot go past c * dt = 1
    s.body->setSleepingThresholds(0.05f, 0.05f);
    s.body->setFriction(0.6f);
  }
  s.inWorld = true;
  s.stamp = 0;
  impl_->bodies.push_back(&b);
  rebuildBody(b);
  // Colliders below that were static (or on a farther body) now move with this one.
  for (Collider* c : b.gameObject().getComponentsInChildren<Collider>())
    if (c->physicsState()->attached && c->physicsState()->body != &b && nearestLiveBody(*c) == &b) {
      detach(*c);
      attach(*c);
    }
}

void PhysicsWorld::removeBody(Rigidbody& b) {
  BodyState& s = *b.physicsState();
  if (!s.inWorld) return;
  impl_->world.removeRigidBody(s.body.get());
  s.inWorld = false;
  std::erase(impl_->bodies, &b);
  std::vector<Collider*> riders = s.solids;
  riders.insert(riders.end(), s.triggers.begin(), s.triggers.end());
  for (Collider* c : riders) {
    detach(*c);
    if (c->isActiveAndEnabled()) attach(*c);  // now static or on the next body up
  }
  s.solids.clear();
  s.triggers.clear();
  s.compound.reset();
}

void PhysicsWorld::rebuildBody(Rigidbody& b) {
  BodyState& s = *b.physicsState();
  btRigidBody& body = *s.body;
  bool wasIn = body.isInWorld();
  // A game-side move since the last step wins over Bullet's pose.
  btTransform root = wasIn && b.transform().worldStamp() == s.stamp ? rootPoseOf(b) : transformPose(b.transform());
  if (wasIn) impl_->world.removeRigidBody(&body);

  // Mass shares by volume of each shape's box: good enough for centre and inertia of car parts.
  std::vector<float> volume(s.solids.size());
  float total = 0;
  for (std::size_t i = 0; i < s.solids.size(); ++i) {
    btVector3 lo, hi;
    s.solids[i]->physicsState()->built.shape->getAabb(btTransform::getIdentity(), lo, hi);
    btVector3 d = hi - lo;
    volume[i] = std::max(d.x() * d.y() * d.z(), 1e-9f);
    total += volume[i];
  }
  if (b.autoCom_) {
    Vector3 com;
    for (std::size_t i = 0; i < s.solids.size(); ++i)
      com += fromBt(s.solids[i]->physicsState()->relative.getOrigin()) * (volume[i] / total);
    b.com_ = com;
  }
  btVector3 com = toBt(b.com_);

  // Inertia per kg about the centre of mass, in the body's axes (off-diagonal terms dropped).
  if (!s.solids.empty()) {
    btMatrix3x3 sum(0, 0, 0, 0, 0, 0, 0, 0, 0);
    for (std::size_t i = 0; i < s.solids.size(); ++i) {
      float share = volume[i] / total;
      const ColliderState& cs = *s.solids[i]->physicsState();
      btVector3 local(0, 0, 0);
      if (!cs.built.concave) cs.built.shape->calculateLocalInertia(share, local);
      const btMatrix3x3& r = cs.relative.getBasis();
      btMatrix3x3 rotated = r.scaled(local) * r.transpose();
      btVector3 d = cs.relative.getOrigin() - com;
      btMatrix3x3 shift(d.dot(d) - d.x() * d.x(), -d.x() * d.y(), -d.x() * d.z(), -d.y() * d.x(),
                        d.dot(d) - d.y() * d.y(), -d.y() * d.z(), -d.z() * d.x(), -d.z() * d.y(),
                        d.dot(d) - d.z() * d.z());
      for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) sum[row][col] += rotated[row][col] + shift[row][col] * share;
    }
    Vector3 diag{sum[0][0], sum[1][1], sum[2][2]};
    s.inertiaPerKg = {std::max(diag.x, 1e-6f), std::max(diag.y, 1e-6f), std::max(diag.z, 1e-6f)};
  } else {
    s.inertiaPerKg = {1, 1, 1};
  }

  if (!s.solids.empty()) {
    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(s.solids.size()));
    for (std::size_t i = 0; i < s.solids.size(); ++i) {
      ColliderState& cs = *s.solids[i]->physicsState();
      cs.childIndex = static_cast<int>(i);
      compound->addChildShape(btTransform(btMatrix3x3::getIdentity(), -com) * cs.relative, cs.built.shape.get());
    }
    body.setCollisionShape(compound.get());
    s.compound = std::move(compound);  // the old one goes only after the body stopped using it
  } else {
    body.setCollisionShape(s.placeholder.get());
    s.compound.reset();
  }

  int flags = kFlagsOwn;
  if (b.isKinematic()) {
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    body.setMassProps(0, btVector3(0, 0, 0));
  } else {
    body.setMassProps(b.mass(), toBt(s.inertiaPerKg * b.mass()));
  }
  body.setCollisionFlags(flags);
  body.updateInertiaTensor();
  btTransform t(root.getBasis(), root.getOrigin() + root.getBasis() * com);
  body.setWorldTransform(t);
  body.setInterpolationWorldTransform(t);
  body.forceActivationState(b.isKinematic() ? DISABLE_DEACTIVATION : ACTIVE_TAG);
  body.setDeactivationTime(0);

  // Bullet's own swept test skips compound shapes, so fast bodies get ours (writeBack).
  s.sweepRadius = 0;
  if (b.continuousCollision() && !s.solids.empty()) {
    btVector3 lo, hi;
    s.compound->getAabb(btTransform::getIdentity(), lo, hi);
    btVector3 e = (hi - lo) * 0.5f;
    s.sweepRadius = std::max(0.001f, std::min(e.x(), std::min(e.y(), e.z())));
  }

  bool solid = !s.solids.empty();
  impl_->world.addRigidBody(&body, solid ? btBroadphaseProxy::DefaultFilter : 0, solid ? btBroadphaseProxy::AllFilter : 0);
  if (b.useGravity()) {
    body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(toBt(gravity_));
  } else {
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(btVector3(0, 0, 0));
  }
  s.stamp = b.transform().worldStamp();
  // Triggers riding on the body follow at the next step; place them now for casts in between.
  for (Collider* c : s.triggers) c->physicsState()->object->setWorldTransform(root * c->physicsState()->relative);
}

// ---- the step ----

// A collider on a child object of its body may be moved by the game relative to the body's root. Its pose
// in the root's frame is built from local poses only, so it stays bit for bit the same while nothing moves.
bool PhysicsWorld::refreshRelative(Collider& c, Rigidbody& rb) {
  if (&c.gameObject() == &rb.gameObject()) return false;
  btTransform rel;
  if (!poseInBody(c, rb, rel)) return false;  // no longer under its body: it stays where it was
  ColliderState& cs = *c.physicsState();
  if (rel.getOrigin() == cs.relative.getOrigin() && rel.getRotation() == cs.relative.getRotation()) return false;
  cs.relative = rel;
  return true;
}

bool PhysicsWorld::poseInBody(const Collider& c, const Rigidbody& rb, btTransform& out) {
  const Transform& root = rb.transform();
  Vector3 p = c.shapeOrigin();
  Quaternion q = Quaternion::identity();
  const Transform* t = &c.transform();
  for (; t && t != &root; t = t->parent()) {
    p = t->localRotation() * Vector3::scale(p, t->localScale()) + t->localPosition();
    q = t->localRotation() * q;
  }
  if (!t) return false;
  out = pose(Vector3::scale(p, root.lossyScale()), q);
  return true;
}

void PhysicsWorld::syncTransforms() {
  for (Rigidbody* rb : impl_->bodies) {
    BodyState& s = *rb->physicsState();
    if (s.compound) {
      bool moved = false;
      for (std::size_t i = 0; i < s.solids.size(); ++i)
        if (refreshRelative(*s.solids[i], *rb)) {
          btTransform child = btTransform(btMatrix3x3::getIdentity(), -toBt(rb->centerOfMass())) * s.solids[i]->physicsState()->relative;
          s.compound->updateChildTransform(static_cast<int>(i), child, false);
          moved = true;
        }
      if (moved) {
        s.compound->recalculateLocalAabb();
        s.body->activate(true);
        impl_->world.updateSingleAabb(s.body.get());
      }
    }
    for (Collider* c : s.triggers) refreshRelative(*c, *rb);
    std::uint64_t stamp = rb->transform().worldStamp();
    if (stamp == s.stamp) continue;
    btTransform root = transformPose(rb->transform());
    btTransform t(root.getBasis(), root.getOrigin() + root.getBasis() * toBt(rb->centerOfMass()));
    s.body->setWorldTransform(t);
    // A dynamic body is teleported; a kinematic one moves (Bullet takes its velocity from the move).
    if (!rb->isKinematic()) s.body->setInterpolationWorldTransform(t);
    s.body->activate(true);
    impl_->world.updateSingleAabb(s.body.get());
    s.stamp = stamp;
  }
  for (Collider* c : impl_->owners) {
    ColliderState& s = *c->physicsState();
    if (s.body) {
      s.object->setWorldTransform(rootPoseOf(*s.body) * s.relative);
      impl_->world.updateSingleAabb(s.object.get());
      continue;
    }
    std::uint64_t stamp = c->transform().worldStamp();
    if (stamp == s.stamp) continue;
    s.stamp = stamp;
    // A new scale needs a new shape; a new parent may put the collider on a body.
    if (absVec(c->transform().lossyScale()) != s.bakedScale || nearestLiveBody(*c)) {
      detach(*c);
      attach(*c);
      return syncTransforms();  // the owner list changed under us
    }
    s.object->setWorldTransform(colliderPose(*c, c->shapeOrigin()));
    impl_->world.updateSingleAabb(s.object.get());
    impl_->staticChanged();
  }
}

void PhysicsWorld::syncBodies(float dt) {
  for (Rigidbody* rb : impl_->bodies) {
    BodyState& s = *rb->physicsState();
    btRigidBody& b = *s.body;
    if (s.hasMovePosition || s.hasMoveRotation) {
      btTransform root = rootPoseOf(*rb);
      Vector3 p = s.hasMovePosition ? s.movePosition : fromBt(root.getOrigin());
      Quaternion q = s.hasMoveRotation ? s.moveRotation : fromBt(root.getRotation());
      btTransform t = pose(p, q);
      t.setOrigin(t.getOrigin() + t.getBasis() * toBt(rb->centerOfMass()));
      b.setWorldTransform(t);
      if (!rb->isKinematic()) b.setInterpolationWorldTransform(t);
      b.activate(true);
      rb->transform().setPositionAndRotation(p, q);
      s.stamp = rb->transform().worldStamp();
      s.hasMovePosition = s.hasMoveRotation = false;
    }
    if (rb->isKinematic()) {
      s.queuedDv = s.queuedAngularImpulse = s.queuedDw = Vector3{};
      continue;
    }
    btVector3 v = b.getLinearVelocity() + toBt(s.queuedDv);
    btVector3 w = b.getAngularVelocity() + toBt(s.queuedDw) + b.getInvInertiaTensorWorld() * toBt(s.queuedAngularImpulse);
    s.queuedDv = s.queuedAngularImpulse = s.queuedDw = Vector3{};
    v *= std::max(0.0f, 1.0f - rb->drag() * dt);
    w *= std::max(0.0f, 1.0f - rb->angularDrag() * dt);
    b.setLinearVelocity(v);
    b.setAngularVelocity(w);
    s.preStepVelocity = fromBt(v);
    s.preStepCentre = b.getCenterOfMassPosition();
  }
}

namespace {
// The first solid a fast body's inscribed sphere meets between its centre before and after the step.
struct FastBodySweep : btCollisionWorld::ClosestConvexResultCallback {
  const btCollisionObject* self;
  const PhysicsWorld* world;
  FastBodySweep(const btVector3& a, const btVector3& b, const btCollisionObject* me, const PhysicsWorld* w)
      : ClosestConvexResultCallback(a, b), self(me), world(w) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (o == self || !o->hasContactResponse() || o->getUserIndex() <= 0) return false;
    if (bodyOfObject(o) == bodyOfObject(self)) return false;
    int l0 = layerOf(o), l1 = layerOf(self);
    return world->getIgnoreLayerCollision(l0, l1) == false;
  }
};
}  // namespace

void PhysicsWorld::sweepBack(Rigidbody& rb) {
  BodyState& s = *rb.physicsState();
  btRigidBody& b = *s.body;
  btVector3 from = s.preStepCentre, to = b.getCenterOfMassPosition();
  btVector3 motion = to - from;
  if (motion.length() <= s.sweepRadius) return;  // slow enough for the normal contacts
  FastBodySweep cb(from, to, &b, this);
  btSphereShape probe(s.sweepRadius);
  impl_->world.convexSweepTest(&probe, btTransform(btQuaternion::getIdentity(), from),
                               btTransform(btQuaternion::getIdentity(), to), cb, 0.0f);
  if (!cb.hasHit()) return;
  btTransform t = b.getWorldTransform();
  t.setOrigin(from + motion * cb.m_closestHitFraction);
  b.setWorldTransform(t);
  b.setInterpolationWorldTransform(t);
  impl_->world.updateSingleAabb(&b);
}

void PhysicsWorld::writeBack() {
  for (Rigidbody* rb : impl_->bodies) {
    BodyState& s = *rb->physicsState();
    if (rb->isKinematic()) {
      s.preStepVelocity = fromBt(s.body->getLinearVelocity());
      s.teleported = false;
      continue;
    }
    if (!s.body->isActive()) continue;
    if (s.sweepRadius > 0) sweepBack(*rb);
    btTransform root = rootPoseOf(*rb);
    rb->transform().setPositionAndRotation(fromBt(root.getOrigin()), fromBt(root.getRotation()));
    s.stamp = rb->transform().worldStamp();
  }
}

void PhysicsWorld::onFixedStep(float dt) {
  syncTransforms();
  syncBodies(dt);
  impl_->world.stepSimulation(dt, 0, dt);
  impl_->afterStep();
  ++steps_;
  writeBack();
  collectEvents();
}

// ---- events ----

namespace {
std::vector<GameObject*> receiversOf(Collider& c) {
  std::vector<GameObject*> out{&c.gameObject()};
  if (Rigidbody* rb = c.attachedRigidbody())
    if (&rb->gameObject() != &c.gameObject()) out.push_back(&rb->gameObject());
  return out;
}

template <class F>
void deliver(Collider& receiver, F&& call) {
  for (GameObject* go : receiversOf(receiver)) {
    Ptr<GameObject> alive(go);
    std::vector<Ptr<Component>> comps;
    for (auto& c : go->components()) comps.emplace_back(c.get());
    for (auto& pc : comps) {
      if (!alive) return;
      if (Component* c = pc.get())
        if (c->isActiveAndEnabled()) guarded("physics event", [&] { call(*c); });
    }
  }
}

Vector3 preVelocity(Collider* c) {
  Rigidbody* rb = c ? c->attachedRigidbody() : nullptr;
  return rb ? rb->physicsState()->preStepVelocity : Vector3{};
}

Collision viewFrom(bool sideA, Collider& self, Collider& other, const std::vector<ContactPoint>& points,
                   Vector3 impulseOnA) {
  Collision col;
  col.collider = &other;
  col.rigidbody = other.attachedRigidbody();
  col.gameObject = &other.gameObject();
  col.impulse = sideA ? impulseOnA : -impulseOnA;
  col.relativeVelocity = preVelocity(&other) - preVelocity(&self);
  col.contacts.reserve(points.size());
  for (const ContactPoint& p : points) {
    ContactPoint q = p;
    if (!sideA) q.normal = -q.normal;
    q.thisCollider = &self;
    q.otherCollider = &other;
    col.contacts.push_back(q);
  }
  return col;
}
}  // namespace

void PhysicsWorld::collectEvents() {
  using Pair = Impl::Pair;
  using PairKey = Impl::PairKey;
  std::vector<Pair> now;
  std::unordered_map<PairKey, std::size_t, Impl::PairKeyHash> index;
  btDispatcher& d = impl_->dispatcher;
  for (int i = 0, n = d.getNumManifolds(); i < n; ++i) {
    btPersistentManifold* m = d.getManifoldByIndexInternal(i);
    const btCollisionObject* o0 = m->getBody0();
    const btCollisionObject* o1 = m->getBody1();
    if (o0->getUserIndex() <= 0 || o1->getUserIndex() <= 0) continue;
    bool trigger = isTriggerObject(o0) || isTriggerObject(o1);
    bool quiet = !o0->isActive() && !o1->isActive();
    for (int j = 0; j < m->getNumContacts(); ++j) {
      const btManifoldPoint& pt = m->getContactPoint(j);
      if (pt.getDistance() > (trigger ? 0.0f : kContactOffset)) continue;
      Collider* c0 = colliderOf(o0, pt.m_index0);
      Collider* c1 = colliderOf(o1, pt.m_index1);
      if (!c0 || !c1 || c0 == c1) continue;
      bool flip = c1->instanceId() < c0->instanceId();
      Collider* first = flip ? c1 : c0;
      Collider* second = flip ? c0 : c1;
      PairKey key{first->instanceId(), second->instanceId()};
      auto [it, fresh] = index.try_emplace(key, now.size());
      if (fresh) {
        Pair p;
        p.a = first;
        p.b = second;
        p.idA = key.a;
        p.idB = key.b;
        p.trigger = trigger;
        p.quiet = quiet;
        now.push_back(std::move(p));
      }
      Pair& p = now[it->second];
      if (trigger) continue;
      // Bullet's normal points from the second object toward the first.
      Vector3 n = fromBt(pt.m_normalWorldOnB) * (flip ? -1.0f : 1.0f);
      ContactPoint cp;
      cp.point = fromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
      cp.normal = n;
      cp.separation = pt.getDistance();
      p.points.push_back(cp);
      p.impulseOnA += n * pt.getAppliedImpulse();
    }
  }

  struct Event {
    enum Kind { Enter, Stay, Exit } kind;
    std::size_t pair;
    bool fromNow;
  };
  std::vector<Event> events;
  for (std::size_t i = 0; i < now.size(); ++i) {
    auto it = impl_->pairIndex.find(Impl::keyOf(now[i]));
    bool was = it != impl_->pairIndex.end() && impl_->pairs[it->second].a && impl_->pairs[it->second].b &&
               impl_->pairs[it->second].trigger == now[i].trigger;
    if (!was)
      events.push_back({Event::Enter, i, true});
    else if (!now[i].quiet)
      events.push_back({Event::Stay, i, true});
  }
  for (std::size_t i = 0; i < impl_->pairs.size(); ++i) {
    Pair& p = impl_->pairs[i];
    if (!index.count(Impl::keyOf(p))) events.push_back({Event::Exit, i, false});
  }
  std::vector<Pair> previous = std::move(impl_->pairs);
  impl_->pairs = std::move(now);
  impl_->pairIndex = std::move(index);

  for (const Event& e : events) {
    const Pair& p = e.fromNow ? impl_->pairs[e.pair] : previous[e.pair];
    Collider* a = p.a.get();
    Collider* b = p.b.get();
    // A pair whose collider went away (destroyed, disabled) ends without an exit event.
    if (!a || !b || !a->physicsState()->attached || !b->physicsState()->attached) continue;
    if (p.trigger) {
      Ptr<Collider> pa(a), pb(b);
      auto call = [&](Collider& self, Ptr<Collider>& otherPtr) {
        deliver(self, [&](Component& c) {
          Collider* other = otherPtr.get();
          if (!other) return;
          if (e.kind == Event::Enter) c.onTriggerEnter(*other);
          else if (e.kind == Event::Stay) c.onTriggerStay(*other);
          else c.onTriggerExit(*other);
        });
      };
      call(*a, pb);
      if (Collider* bb = pb.get())
        if (pa) call(*bb, pa);
      continue;
    }
    static const std::vector<ContactPoint> kNone;
    const std::vector<ContactPoint>& pts = e.kind == Event::Exit ? kNone : p.points;
    Vector3 impulse = e.kind == Event::Exit ? Vector3{} : p.impulseOnA;
    Collision forA = viewFrom(true, *a, *b, pts, impulse);
    Collision forB = viewFrom(false, *b, *a, pts, impulse);
    Ptr<Collider> pb(b);
    auto send = [&](Component& c, const Collision& col) {
      if (e.kind == Event::Enter) c.onCollisionEnter(col);
      else if (e.kind == Event::Stay) c.onCollisionStay(col);
      else c.onCollisionExit(col);
    };
    deliver(*a, [&](Component& c) { send(c, forA); });
    if (Collider* bb = pb.get()) deliver(*bb, [&](Component& c) { send(c, forB); });
  }
}

// ---- queries ----

namespace {
constexpr float kMeshStartFraction = 1e-5f;

float castLength(float maxDistance) {
  if (!(maxDistance >= 0)) return 0;  // negative or NaN
  return std::min(maxDistance, PhysicsWorld::kMaxCastDistance);
}

bool acceptsCollider(const Collider* c, std::uint32_t mask, bool hitTriggers) {
  if (!c || !c->physicsState()->attached) return false;
  if (c->isTrigger() && !hitTriggers) return false;
  return (mask >> c->gameObject().layer()) & 1u;
}

bool acceptsObject(const btCollisionObject* o, std::uint32_t mask, bool hitTriggers) {
  if (o->getUserIndex() == kColliderObject) return acceptsCollider(ownCollider(o), mask, hitTriggers);
  if (o->getUserIndex() == kBodyObject) {
    auto* rb = static_cast<Rigidbody*>(o->getUserPointer());
    for (Collider* c : rb->physicsState()->solids)
      if (acceptsCollider(c, mask, hitTriggers)) return true;
  }
  return false;
}

void fill(RaycastHit& hit, Collider& c, Vector3 point, Vector3 normal, float distance, int triangle) {
  hit.point = point;
  hit.normal = normal;
  hit.distance = distance;
  hit.collider = &c;
  hit.rigidbody = c.attachedRigidbody();
  hit.gameObject = &c.gameObject();
  hit.layer = c.gameObject().layer();
  hit.tag = c.gameObject().tag();
  hit.sharedMaterial = c.sharedMaterial();
  hit.triangleIndex = c.physicsState()->built.concave ? triangle : -1;
}

struct RayCallback : btCollisionWorld::RayResultCallback {
  std::uint32_t mask;
  bool hitTriggers;
  bool all;
  btVector3 from, to;
  float length;
  std::vector<RaycastHit> hits;  // every hit (raycastAll)
  RaycastHit* closest = nullptr;   // else the nearest goes here, without allocating
  bool found = false;

  RayCallback(btVector3 f, btVector3 t, float len, std::uint32_t m, bool trig, bool everyHit)
      : mask(m), hitTriggers(trig), all(everyHit), from(f), to(t), length(len) {
    m_flags = btTriangleRaycastCallback::kF_FilterBackfaces;
  }
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return acceptsObject(static_cast<btCollisionObject*>(proxy->m_clientObject), mask, hitTriggers);
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    int part = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    Collider* c = colliderOf(r.m_collisionObject, part);
    if (!acceptsCollider(c, mask, hitTriggers) || pointInside(*c, from)) return m_closestHitFraction;
    btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    m_collisionObject = r.m_collisionObject;
    Vector3 point = fromBt(from.lerp(to, r.m_hitFraction));
    Vector3 normal = fromBt(n.safeNormalize());
    if (all) {
      hits.emplace_back();
      fill(hits.back(), *c, point, normal, r.m_hitFraction * length, part);
      return m_closestHitFraction;
    }
    m_closestHitFraction = r.m_hitFraction;
    fill(*closest, *c, point, normal, r.m_hitFraction * length, part);
    found = true;
    return r.m_hitFraction;
  }
};

// Whether the triangle of a mesh hit faces away from the cast.
bool backFace(const Collider& c, int triangle, const btVector3& direction) {
  const BuiltShape& b = c.physicsState()->built;
  if (!b.concave || b.meshVertices.empty() || triangle < 0 ||
      static_cast<std::size_t>(triangle) * 3 + 2 >= b.meshVertices.size())
    return false;
  btTransform t;
  if (!shapeInWorld(c, t)) return false;
  const btVector3* v = &b.meshVertices[static_cast<std::size_t>(triangle) * 3];
  btVector3 n = t.getBasis() * (v[1] - v[0]).cross(v[2] - v[0]);
  return n.dot(direction) >= 0;
}

struct SweepCallback : btCollisionWorld::ConvexResultCallback {
  std::uint32_t mask;
  bool hitTriggers;
  btVector3 from, to;
  float radius, length;
  RaycastHit* best = nullptr;
  bool found = false;

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return acceptsObject(static_cast<btCollisionObject*>(proxy->m_clientObject), mask, hitTriggers);
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    int part = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    Collider* c = colliderOf(r.m_hitCollisionObject, part);
    if (!acceptsCollider(c, mask, hitTriggers)) return m_closestHitFraction;
    if (c->physicsState()->built.concave) {
      if (r.m_hitFraction <= kMeshStartFraction || backFace(*c, part, to - from)) return m_closestHitFraction;
    } else if (sphereOverlaps(*c, from, radius)) {
      return m_closestHitFraction;
    }
    btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                     : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    m_closestHitFraction = r.m_hitFraction;
    fill(*best, *c, fromBt(r.m_hitPointLocal), fromBt(n.safeNormalize()), r.m_hitFraction * length, part);
    found = true;
    return r.m_hitFraction;
  }
};

// ---- analytic casts against boxes and spheres ----
// Road pieces, props and triggers are boxes and spheres of their own collision objects. Bullet's general
// convex casts run GJK on them at several times the cost of solving them outright, so those are solved
// here (in the shape's frame) and everything else goes to Bullet.

// Entry of the segment a→b into a box of half extents h: fraction and outward normal; false when it
// misses or starts inside.
bool segmentBox(const btVector3& a, const btVector3& d, const btVector3& h, float& t, btVector3& n) {
  float tmin = 0, tmax = 1;
  int axis = -1;
  float sign = 0;
  for (int i = 0; i < 3; ++i) {
    if (std::fabs(d[i]) < 1e-12f) {
      if (a[i] < -h[i] || a[i] > h[i]) return false;
      continue;
    }
    float inv = 1.0f / d[i];
    float t0 = (-h[i] - a[i]) * inv, t1 = (h[i] - a[i]) * inv;
    float s0 = -1;  // moving up the axis, it enters through the lower face
    if (t0 > t1) {
      std::swap(t0, t1);
      s0 = 1;
    }
    if (t0 > tmin) {
      tmin = t0;
      axis = i;
      sign = s0;
    }
    tmax = std::min(tmax, t1);
    if (tmin > tmax) return false;
  }
  if (axis < 0) return false;
  t = tmin;
  n = btVector3(0, 0, 0);
  n[axis] = sign;
  return true;
}

// Entry of the segment into a sphere of radius r about c; false when it misses or starts inside.
bool segmentSphere(const btVector3& a, const btVector3& d, const btVector3& c, float r, float& t) {
  btVector3 m = a - c;
  float qa = d.dot(d), qb = m.dot(d), qc = m.dot(m) - r * r;
  if (qc <= 0 || qb > 0) return false;  // inside, or moving away
  float disc = qb * qb - qa * qc;
  if (disc < 0) return false;
  t = (-qb - std::sqrt(disc)) / qa;
  return t >= 0 && t <= 1;
}

// Entry into the cylinder of radius r about the box edge along `axis` at offsets (u, v) of the other two.
bool segmentEdge(const btVector3& a, const btVector3& d, int axis, float len, float u, float v, float r, float& t) {
  int i = (axis + 1) % 3, j = (axis + 2) % 3;
  float mx = a[i] - u, my = a[j] - v, dx = d[i], dy = d[j];
  float qa = dx * dx + dy * dy, qb = mx * dx + my * dy, qc = mx * mx + my * my - r * r;
  if (qa < 1e-12f || qc <= 0 || qb > 0) return false;
  float disc = qb * qb - qa * qc;
  if (disc < 0) return false;
  float tt = (-qb - std::sqrt(disc)) / qa;
  if (tt < 0 || tt > 1) return false;
  float along = a[axis] + d[axis] * tt;
  if (along < -len || along > len) return false;  // past the edge's ends: the corners take it
  t = tt;
  return true;
}

// Entry of a sphere of radius r moving a→b into a box: the first touch of its centre with the box
// grown by r (three slabs, twelve edge cylinders, eight corner spheres).
bool sphereBox(const btVector3& a, const btVector3& d, const btVector3& h, float r, float& t) {
  float best = 2, tt = 0;
  auto keep = [&](bool ok) {
    if (ok && tt < best) best = tt;
  };
  btVector3 n;
  for (int axis = 0; axis < 3; ++axis) {
    btVector3 slab = h;
    slab[axis] += r;
    keep(segmentBox(a, d, slab, tt, n));
    int i = (axis + 1) % 3, j = (axis + 2) % 3;
    for (float su : {-1.0f, 1.0f})
      for (float sv : {-1.0f, 1.0f}) keep(segmentEdge(a, d, axis, h[axis], su * h[i], sv * h[j], r, tt));
  }
  for (int k = 0; k < 8; ++k) {
    btVector3 corner((k & 1) ? h.x() : -h.x(), (k & 2) ? h.y() : -h.y(), (k & 4) ? h.z() : -h.z());
    keep(segmentSphere(a, d, corner, r, tt));
  }
  t = best;
  return best <= 1;
}

btVector3 clampToBox(const btVector3& p, const btVector3& h) {
  return {btClamped(p.x(), -h.x(), h.x()), btClamped(p.y(), -h.y(), h.y()), btClamped(p.z(), -h.z(), h.z())};
}

// The analytic cast of a point (radius 0) or sphere from a to b against an object of one box or sphere:
// false when the object is of another shape (Bullet takes it); else `hit` tells whether it was met, with
// the fraction, the world point on its surface and the world normal toward the caster.
bool analyticCast(const btCollisionObject* o, const btVector3& from, const btVector3& to, float radius, bool& hit,
                  float& fraction, btVector3& point, btVector3& normal) {
  if (o->getUserIndex() != kColliderObject) return false;
  const btCollisionShape* shape = o->getCollisionShape();
  const btTransform& t = o->getWorldTransform();
  btVector3 a = t.invXform(from), d = t.invXform(to) - a;
  hit = false;
  if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
    btVector3 h = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
    btVector3 n;
    if (radius <= 0) {
      if (!segmentBox(a, d, h, fraction, n)) return true;
      point = t(a + d * fraction);
      normal = t.getBasis() * n;
    } else {
      if (!sphereBox(a, d, h, radius, fraction)) return true;
      btVector3 centre = a + d * fraction;
      btVector3 onBox = clampToBox(centre, h);
      btVector3 out = centre - onBox;
      point = t(onBox);
      normal = t.getBasis() * (out.length2() > 1e-12f ? out.normalized() : btVector3(0, 1, 0));
    }
    hit = true;
    return true;
  }
  if (shape->getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
    float r = static_cast<const btSphereShape*>(shape)->getRadius();
    if (!segmentSphere(a, d, btVector3(0, 0, 0), r + std::max(radius, 0.0f), fraction)) return true;
    btVector3 out = (a + d * fraction).normalized();
    point = t(out * r);
    normal = t.getBasis() * out;
    hit = true;
    return true;
  }
  return false;
}

// What the broadphase finds along a cast, handed to the analytic cast or to Bullet's own.
struct CastCandidates : btBroadphaseRayCallback {
  btVector3 from, to;
  float radius = 0;  // 0: a ray
  btCollisionWorld::RayResultCallback* ray = nullptr;
  btCollisionWorld::ConvexResultCallback* sweep = nullptr;
  const btConvexShape* sphere = nullptr;
  btTransform fromT, toT;

  CastCandidates(const btVector3& f, const btVector3& t) : from(f), to(t) {
    btVector3 dir = (t - f).normalized();
    for (int i = 0; i < 3; ++i) m_rayDirectionInverse[i] = dir[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / dir[i];
    m_signs[0] = m_rayDirectionInverse[0] < 0;
    m_signs[1] = m_rayDirectionInverse[1] < 0;
    m_signs[2] = m_rayDirectionInverse[2] < 0;
    m_lambda_max = dir.dot(t - f);
    fromT = btTransform(btQuaternion::getIdentity(), f);
    toT = btTransform(btQuaternion::getIdentity(), t);
  }

  bool process(const btBroadphaseProxy* proxy) override {
    auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
    float closest = ray ? ray->m_closestHitFraction : sweep->m_closestHitFraction;
    if (closest == 0) return false;
    if (ray ? !ray->needsCollision(o->getBroadphaseHandle()) : !sweep->needsCollision(o->getBroadphaseHandle()))
      return true;
    bool hit = false;
    float fraction = 0;
    btVector3 point, normal;
    if (analyticCast(o, from, to, radius, hit, fraction, point, normal)) {
      if (!hit || fraction >= closest) return true;
      if (ray) {
        btCollisionWorld::LocalRayResult r(o, nullptr, normal, fraction);
        ray->addSingleResult(r, true);
      } else {
        btCollisionWorld::LocalConvexResult r(o, nullptr, normal, point, fraction);
        sweep->addSingleResult(r, true);
      }
      return true;
    }
    if (ray)
      btCollisionWorld::rayTestSingle(fromT, toT, o, o->getCollisionShape(), o->getWorldTransform(), *ray);
    else
      btCollisionWorld::objectQuerySingle(sphere, fromT, toT, o, o->getCollisionShape(), o->getWorldTransform(),
                                          *sweep, 0.0f);
    return true;
  }
};
}  // namespace

std::vector<RaycastHit> PhysicsWorld::raycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                                 std::uint32_t layerMask, QueryTriggerInteraction triggers) {
  float len = castLength(maxDistance);
  Vector3 dir = direction.normalized();
  if (len <= 0 || dir == Vector3{}) return {};
  bool hitTriggers = triggers == QueryTriggerInteraction::UseGlobal ? queriesHitTriggers
                                                                    : triggers == QueryTriggerInteraction::Collide;
  btVector3 from = toBt(origin), to = toBt(origin + dir * len);
  RayCallback cb(from, to, len, layerMask, hitTriggers, true);
  CastCandidates candidates(from, to);
  candidates.ray = &cb;
  impl_->world.getBroadphase()->rayTest(from, to, candidates);
  std::stable_sort(cb.hits.begin(), cb.hits.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
  return std::move(cb.hits);
}

bool PhysicsWorld::raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
                           std::uint32_t layerMask, QueryTriggerInteraction triggers) {
  hit = RaycastHit{};
  float len = castLength(maxDistance);
  Vector3 dir = direction.normalized();
  if (len <= 0 || dir == Vector3{}) return false;
  bool hitTriggers = triggers == QueryTriggerInteraction::UseGlobal ? queriesHitTriggers
                                                                    : triggers == QueryTriggerInteraction::Collide;
  btVector3 from = toBt(origin), to = toBt(origin + dir * len);
  RayCallback cb(from, to, len, layerMask, hitTriggers, false);
  cb.closest = &hit;
  CastCandidates candidates(from, to);
  candidates.ray = &cb;
  impl_->world.getBroadphase()->rayTest(from, to, candidates);
  if (!cb.found) hit = RaycastHit{};
  return cb.found;
}

bool PhysicsWorld::raycast(Vector3 origin, Vector3 direction, float maxDistance, std::uint32_t layerMask,
                           QueryTriggerInteraction triggers) {
  RaycastHit hit;
  return raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

bool PhysicsWorld::sphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit, float maxDistance,
                              std::uint32_t layerMask, QueryTriggerInteraction triggers) {
  hit = RaycastHit{};
  float len = castLength(maxDistance);
  Vector3 dir = direction.normalized();
  if (len <= 0 || dir == Vector3{} || !(radius > 0)) return false;
  SweepCallback cb;
  cb.mask = layerMask;
  cb.hitTriggers = triggers == QueryTriggerInteraction::UseGlobal ? queriesHitTriggers
                                                                  : triggers == QueryTriggerInteraction::Collide;
  cb.from = toBt(origin);
  cb.to = toBt(origin + dir * len);
  cb.radius = radius;
  cb.length = len;
  cb.best = &hit;
  btSphereShape sphere(radius);
  CastCandidates candidates(cb.from, cb.to);
  candidates.radius = radius;
  candidates.sweep = &cb;
  candidates.sphere = &sphere;
  btVector3 extent(radius, radius, radius);
  impl_->world.getBroadphase()->rayTest(cb.from, cb.to, candidates, -extent, extent);
  if (!cb.found) hit = RaycastHit{};
  return cb.found;
}

}  // namespace engine
