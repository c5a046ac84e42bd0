/*
 * Crash contacts become queued events, and the events become moved vertices a few meshes at a
 * time. HandleCollision filters by time and speed, Enqueue adds to Damage and gives the event its
 * own list of meshes, and Update works through the front event, calling Dent for each mesh. The
 * constructor has to see the meshes undamaged, since Repair puts back exactly what it recorded
 * then.
 */
#include "vehicle/effects/CarDamage.h"

#include <algorithm>

#include "engine/base/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "vehicle/effects/CarCollision.h"

using engine::Vector3;

CarDamage* CarDamage::Instance = nullptr;

namespace {
bool Listed(const std::vector<std::string>& tags, const std::string& tag) {
  return std::find(tags.begin(), tags.end(), tag) != tags.end();
}
}  // namespace

CarDamage::CarDamage(const CarDamageVariables& tuning, engine::GameObject& car, CarCollision& parent, engine::Rigidbody* body)
    : vars(tuning), Rigidbody(body), GO(&car), Parent(&parent) {
  Instance = this;
  for (engine::MeshFilter* filter : car.getComponentsInChildren<engine::MeshFilter>(true)) {
    // A filter whose tag differs from one of the ignore tags (with the single default: not a wheel).
    bool deformable = std::any_of(vars.collisionIgnoreTags.begin(), vars.collisionIgnoreTags.end(),
                                  [&](const std::string& t) { return t != filter->gameObject().tag(); });
    if (!deformable) continue;
    // A filter listed twice would be dented twice for each hit.
    if (std::any_of(deformableMeshFilters.begin(), deformableMeshFilters.end(),
                    [&](const engine::Ptr<engine::MeshFilter>& f) { return f.get() == filter; }))
      continue;
    // The two lists grow together and share an index, by which Repair pairs them. A filter that is
    // destroyed later keeps its slot.
    deformableMeshFilters.emplace_back(filter);
    originalMeshes.push_back(filter->sharedMesh());
  }
}

CarDamage::~CarDamage() { Dispose(); }

void CarDamage::Dispose() {
  // Runs from the owner's onDestroy and again from the destructor. The comparison makes the second
  // call harmless and spares an instance that has taken over.
  if (Instance == this) Instance = nullptr;
}

void CarDamage::HandleCollision(const engine::Collision& contact) {
  CarCollision* parent = Parent.get();
  if (!parent || !parent->enabled()) return;
  // Real time, so a slowed or paused game clock does not stretch the time-out. With
  // lastCollisionTime at 0, hits in the first time-out after startup are refused as well.
  float now = engine::Time::realtimeSinceStartup();
  if (now - lastCollisionTime < vars.collisionTimeout) return;
  float d = contact.relativeVelocity.magnitude() * 100;
  // The time-out starts only when Enqueue accepts the event; a contact with an ignored tag does
  // not block the next hit.
  if (d > vars.decelerationThreshold && Enqueue(contact, d)) {
    lastCollision = contact;
    hasLastCollision = true;
    lastCollisionTime = now;
  }
}

bool CarDamage::Enqueue(const engine::Collision& contact, float deceleration) {
  if (contact.gameObject && Listed(vars.collisionIgnoreTags, contact.gameObject->tag())) return false;
  VehicleCollision event{contact, deceleration, {}};
  if (vars.damageIntensity > 0) {
    float intensity = std::min(vars.damageIntensity, 0.99f);
    // Without a body the mass counts as 1, which avoids a null access and makes Damage grow
    // faster.
    float mass = Rigidbody ? Rigidbody->mass() : 1;
    // An impulse of 100 on a mass of 1000 with a step of 0.02 s gives 100 / 200 = 0.5; an
    // intensity of 0.5 then adds 0.5 x 0.5 x 0.005 = 0.00125. The sum stops at 1.
    Damage = engine::math::clamp01(Damage + contact.impulse.magnitude() / (engine::Time::fixedDeltaTime() * mass * 10) *
                                                intensity * 0.005f);
  }
  // Each event gets its own queue, so overlapping hits keep separate progress. The queue may end
  // up empty; Update then discards the event.
  for (auto& filter : deformableMeshFilters)
    if (filter && !Listed(vars.deformationIgnoreTags, filter->gameObject().tag())) event.deformationQueue.push_back(filter);
  collisionEvents.push_back(std::move(event));
  ++_dents;
  return true;
}

void CarDamage::Update() {
  _verticesLastFrame = 0;
  if (collisionEvents.empty()) return;
  // A finished event is removed on the following call, so QueuedEvents still counts it until then.
  if (collisionEvents.front().deformationQueue.empty()) {
    collisionEvents.pop_front();
    if (collisionEvents.empty()) return;
  }
  VehicleCollision& event = collisionEvents.front();
  // The budget is checked before a mesh, not within it: with a budget of 1, one whole mesh is
  // dented per call. Budget left over when this event runs out is not spent on the next one.
  while (_verticesLastFrame < vars.deformationVerticesPerFrame && !event.deformationQueue.empty()) {
    engine::Ptr<engine::MeshFilter> filter = event.deformationQueue.front();
    event.deformationQueue.pop_front();
    // A filter destroyed while it waited is skipped and costs no budget.
    if (!filter) continue;
    _verticesLastFrame += filter->mesh().vertexCount();
    Dent(*filter, event);
  }
}

void CarDamage::Dent(engine::MeshFilter& filter, const VehicleCollision& event) {
  engine::Mesh& mesh = filter.mesh();  // the object's own copy; the undamaged one stays as it was
  engine::Transform& t = filter.transform();
  engine::Random& random = engine::Random::global();
  std::vector<Vector3> vertices = mesh.vertices();
  // Contacts add up: the second measures from the vertices as the first left them.
  for (const engine::ContactPoint& contact : event.collision.contacts) {
    float s = event.decelerationMagnitude * vars.deformationStrength / 2000;
    // A closing speed of 10 gives 1000; with a strength of 0.5, s = 0.25 and r = 0.125, unless the
    // radius caps s first.
    float r = s < 0 ? 0 : std::min(s, vars.deformationRadius) * 0.5f;
    for (Vector3& v : vertices) {
      Vector3 world = t.transformPoint(v);
      // Distances are taken in world space, so a scaled part dents by the same size. The random
      // factor roughens the edge of the dent.
      float e = Vector3::distance(world, contact.point) *
                random.range(1 - vars.deformationRandomness, 1 + vars.deformationRandomness);
      // The push fades with distance: with r = 0.125 a vertex at e = 0.05 moves 0.075 along the
      // normal, and one at e = 0.125 or more stays.
      if (r > e) v = t.inverseTransformPoint(world + contact.normal * (r - e));
    }
    mesh.setVertices(vertices);
    mesh.recalculateNormals();
    mesh.recalculateTangents();
  }
  ++_dentedMeshes;
}

void CarDamage::Repair() {
  // Filters that are gone, or that had no mesh at the start, are passed over.
  for (std::size_t i = 0; i < deformableMeshFilters.size(); ++i)
    if (auto* filter = deformableMeshFilters[i].get(); filter && originalMeshes[i]) filter->setSharedMesh(originalMeshes[i]);
  Damage = 0;
}

Vector3 CarDamage::AverageCollisionPoint(const std::vector<engine::ContactPoint>& contacts) {
  std::vector<Vector3> points;
  points.reserve(contacts.size());
  for (const auto& c : contacts) points.push_back(c.point);
  return AveragePoint(points);
}

Vector3 CarDamage::AveragePoint(const std::vector<Vector3>& points) {
  // No points give the zero vector, not a division by zero.
  if (points.empty()) return {};
  Vector3 sum;
  for (const Vector3& p : points) sum += p;
  return sum / static_cast<float>(points.size());
}
