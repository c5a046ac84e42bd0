/*
 * Turns a finished tap or left click into m_onClick on a single detector. Detectors join a shared
 * list in awake and leave it in onDestroy, and the first of them to update in a frame reads the
 * input for the whole list through dispatch. dispatch compares the devices with the state
 * remembered from its last look and passes a release that stayed within the drag threshold to
 * deliver, with its start and end points. deliver asks the enabled detectors by HitDistance
 * whether both points hit them, ranks those that qualify by camera depth and then OffCentre, and
 * raises the winner's event.
 */
#include "editor/kit/UtilityClickTouchDetector.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "engine/camera/Camera.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/EventSystem.h"

using engine::Vector2;
using engine::Vector3;

namespace {
// A static inside the function is built on first use, so the list exists whenever the first awake
// runs, whatever the order of static initialisation.
std::vector<engine::Ptr<UtilityClickTouchDetector>>& detectors() {
  static std::vector<engine::Ptr<UtilityClickTouchDetector>> all;
  return all;
}
// The input as the detectors last saw it, so each release counts once and an old one never does.
struct Seen {
  const engine::Engine* engine = nullptr;
  // The frame of the last finished look. dispatch tests it against the current frame minus one to
  // learn whether a frame went by unwatched.
  int frame = -1;
  // The id last found in each slot; a different id there means that a new touch has taken the slot
  // since.
  std::array<int, engine::Touchscreen::kTouchSlots> touchId{};
  std::array<bool, engine::Touchscreen::kTouchSlots> inProgress{};
  bool mouseDown = false;
  Vector2 mouseDownAt;
};
Seen g_seen;

// Solves t*t + 2*b*t + c = 0 for a direction of length 1. From z = -20 looking along +z at a unit
// sphere in the origin, b = -20, c = 399 and disc = 1, so t = 19. With the sphere wholly behind
// the ray both roots are negative, and the result reads as a miss.
float raySphere(const engine::Ray& ray, Vector3 centre, float radius) {
  const Vector3 oc = ray.origin - centre;
  const float b = Vector3::dot(oc, ray.direction);
  const float c = Vector3::dot(oc, oc) - radius * radius;
  const float disc = b * b - c;
  if (disc < 0) return -1;
  const float s = std::sqrt(disc);
  float t = -b - s;
  if (t < 0) t = -b + s;  // from inside the sphere
  return t;
}

// Cuts the ray with the three pairs of box faces in the collider's local space, keeping the
// stretch [near, far] that lies between all of them. The local direction is not normalised again,
// so that t keeps counting along the world ray.
float rayBox(const engine::Ray& ray, const engine::Transform& t, Vector3 centre, Vector3 size) {
  const Vector3 o = t.inverseTransformPoint(ray.origin);
  const Vector3 d = t.inverseTransformVector(ray.direction);
  float near = -std::numeric_limits<float>::infinity(), far = std::numeric_limits<float>::infinity();
  const float oa[3] = {o.x, o.y, o.z}, da[3] = {d.x, d.y, d.z};
  const float lo[3] = {centre.x - size.x / 2, centre.y - size.y / 2, centre.z - size.z / 2};
  const float hi[3] = {centre.x + size.x / 2, centre.y + size.y / 2, centre.z + size.z / 2};
  for (int i = 0; i < 3; ++i) {
    // A ray parallel to this pair of faces would divide by nearly zero. It either stays between
    // them for its whole length, and the axis sets no limit, or it misses the box.
    if (std::abs(da[i]) < 1e-12f) {
      if (oa[i] < lo[i] || oa[i] > hi[i]) return -1;
      continue;
    }
    float a = (lo[i] - oa[i]) / da[i], b = (hi[i] - oa[i]) / da[i];
    if (a > b) std::swap(a, b);
    near = std::max(near, a);
    far = std::min(far, b);
  }
  if (near > far || far < 0) return -1;
  // A negative near means the ray starts inside the box, so the exit distance is returned, as
  // raySphere does.
  return near >= 0 ? near : far;
}
}  // namespace

// Looked up on every call, so without a camera of its own the detector follows a change of main
// camera.
engine::Camera* UtilityClickTouchDetector::Camera() const {
  if (engine::Camera* c = m_camera.get()) return c;
  return engine::Camera::main();
}

engine::Collider* UtilityClickTouchDetector::Collider() const {
  if (engine::Collider* c = m_collider.get()) return c;
  return getComponent<engine::Collider>();
}

float UtilityClickTouchDetector::HitDistance(Vector2 screen) const {
  engine::Camera* cam = Camera();
  engine::Collider* collider = Collider();
  if (!cam || !collider || !collider->gameObject().activeInHierarchy()) return -1;
  const engine::Rect view = cam->pixelRect();
  // The edges count as inside. A camera drawing to part of the screen takes no taps from the rest
  // of it.
  if (screen.x < view.xMin() || screen.x > view.xMax() || screen.y < view.yMin() || screen.y > view.yMax()) return -1;
  const engine::Ray ray = cam->screenPointToRay({screen.x, screen.y, 0});
  const engine::Transform& t = collider->transform();
  if (auto* sphere = dynamic_cast<engine::SphereCollider*>(collider)) {
    const Vector3 s = t.lossyScale();
    // The largest axis scales the radius, and abs copes with mirrored objects: radius 0.5 under
    // scale (1, 2, -3) becomes 1.5.
    const float scale = std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)});
    return raySphere(ray, t.transformPoint(sphere->center()), sphere->radius() * scale);
  }
  if (auto* box = dynamic_cast<engine::BoxCollider*>(collider)) return rayBox(ray, t, box->center(), box->size());
  // Goes through all hits, not just the nearest, so a collider standing behind others is still
  // found.
  for (const engine::RaycastHit& hit :
       engine::PhysicsWorld::current().raycastAll(ray.origin, ray.direction, engine::math::kInfinity,
                                                  engine::Layers::kEverything, engine::QueryTriggerInteraction::Collide))
    if (hit.collider.get() == collider) return hit.distance;
  return -1;
}

float UtilityClickTouchDetector::OffCentre(Vector2 screen) const {
  engine::Camera* cam = Camera();
  engine::Collider* collider = Collider();
  if (!cam || !collider) return 1;
  const engine::Ray ray = cam->screenPointToRay({screen.x, screen.y, 0});
  const engine::Transform& t = collider->transform();
  Vector3 centre = t.position();
  float size = 1;
  const Vector3 s = t.lossyScale();
  const float scale = std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)});
  if (auto* sphere = dynamic_cast<engine::SphereCollider*>(collider)) {
    centre = t.transformPoint(sphere->center());
    size = sphere->radius() * scale;
  } else if (auto* box = dynamic_cast<engine::BoxCollider*>(collider)) {
    centre = t.transformPoint(box->center());
    // Half the box's diagonal stands in for a radius: a 2 by 2 by 2 box at scale 1 gives about
    // 1.73.
    size = box->size().magnitude() / 2 * scale;
  }
  const Vector3 to = centre - ray.origin;
  // Taking away the part of `to` that runs along the ray leaves the perpendicular from the ray to
  // the centre.
  const float off = (to - ray.direction * Vector3::dot(to, ray.direction)).magnitude();
  return size > 0 ? off / size : off;
}

void UtilityClickTouchDetector::awake() { detectors().push_back(this); }

void UtilityClickTouchDetector::onDestroy() {
  auto& all = detectors();
  all.erase(std::remove_if(all.begin(), all.end(),
                           [this](const auto& p) { return !p || p.raw() == this; }),
            all.end());
}

void UtilityClickTouchDetector::update() {
  // The first detector of the frame reads the input for all of them.
  const int frame = engine::Time::frameCount();
  // Another engine or a frame count that went backwards means a new run, so touches and presses
  // remembered from the old one are dropped.
  if (g_seen.engine != &engine::Engine::current() || frame < g_seen.frame) g_seen = Seen{&engine::Engine::current()};
  if (g_seen.frame == frame) return;
  dispatch();
  // Stamped after dispatch, which still needs the previous look's frame to work out `watching`.
  g_seen.frame = frame;
}

void UtilityClickTouchDetector::dispatch() {
  auto* input = engine::Engine::current().findModule<engine::InputSystem>();
  if (!input) return;
  const float threshold = engine::EventSystem::current().dragThreshold;
  if (engine::Touchscreen* ts = input->device<engine::Touchscreen>()) {
    const bool watching = g_seen.frame == engine::Time::frameCount() - 1;
    for (int slot = 0; slot < ts->touchSlotCount(); ++slot) {
      engine::TouchControl& t = ts->touch(slot);
      // Both old values are read before the slot is overwritten. A touch that stays in the Ended
      // phase is then known but no longer in progress at the next look, so it is not delivered
      // twice.
      const bool known = g_seen.touchId[static_cast<std::size_t>(slot)] == t.touchId();
      const bool wasInProgress = g_seen.inProgress[static_cast<std::size_t>(slot)];
      g_seen.touchId[static_cast<std::size_t>(slot)] = t.touchId();
      g_seen.inProgress[static_cast<std::size_t>(slot)] = t.isInProgress();
      if (t.phase() != engine::TouchPhase::Ended) continue;
      // Released since the last look: a touch seen down, or a whole tap between two watched frames.
      if (!(known ? wasInProgress : watching)) continue;
      if ((t.position() - t.startPosition()).magnitude() <= threshold) deliver(t.startPosition(), t.position());
    }
  }
  if (engine::Mouse* mouse = input->device<engine::Mouse>()) {
    const bool down = (*mouse)["leftButton"].isPressed();
    const Vector2 at = (*mouse)["position"].readVector2();
    // The press point is stored on the change from up to down and stays put while the button is
    // held, so the release is measured against it.
    if (down && !g_seen.mouseDown) g_seen.mouseDownAt = at;
    if (!down && g_seen.mouseDown && (at - g_seen.mouseDownAt).magnitude() <= threshold) deliver(g_seen.mouseDownAt, at);
    g_seen.mouseDown = down;
  }
}

void UtilityClickTouchDetector::deliver(Vector2 from, Vector2 to) {
  if (engine::EventSystem::isPointerOverUi(from)) return;  // a press on the interface is the interface's
  UtilityClickTouchDetector* best = nullptr;
  float bestDepth = 0, bestOff = 0;
  for (const auto& p : std::vector(detectors())) {
    UtilityClickTouchDetector* d = p.get();
    if (!d || !d->isActiveAndEnabled()) continue;
    // Both ends must hit the same area: pressing on one detector and releasing on another clicks
    // neither by that path.
    const float a = d->HitDistance(from), b = d->HitDistance(to);
    if (a < 0 || b < 0) continue;
    const float depth = d->Camera()->depth, off = d->OffCentre(to);
    // Greater depth wins outright and off decides between equal depths; on a full tie the detector
    // registered earlier stays.
    if (!best || depth > bestDepth || (depth == bestDepth && off < bestOff)) {
      best = d;
      bestDepth = depth;
      bestOff = off;
    }
  }
  if (best) best->m_onClick();
}
