/*
 * Casts a ray along a set direction, moves the object to the surface it meets and, if asked, tilts
 * it to that surface while keeping its heading. update only counts the frames between snaps;
 * DoSnap does the work and leaves the counter alone.
 */
#include "editor/kit/S_SnapToWorld.h"

#include <cmath>

#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/GameObject.h"

using engine::Vector3;

void S_SnapToWorld::update() {
  if (m_snapFrameRate == -1) return;
  if (m_snapCounter > 0) {
    --m_snapCounter;
    return;
  }
  // A rate of 5 lets five frames count down and snaps in the sixth.
  m_snapCounter = m_snapFrameRate;
  DoSnap();
}

bool S_SnapToWorld::DoSnap() {
  engine::Transform& t = transform();
  const Vector3 dir = m_snapDirection.normalized();
  if (dir.sqrMagnitude() == 0) return false;
  // Starting far back lets an object that has sunk below the surface be lifted onto it again.
  const Vector3 origin = t.position() - dir * m_maxSnapDistanceAgainstDirection;
  engine::PhysicsWorld& world = engine::PhysicsWorld::current();
  engine::RaycastHit hit;
  bool found = false;
  if ((m_snapToLayers & (1u << static_cast<unsigned>(gameObject().layer() & 31))) != 0) {
    // The object itself is in the way: the nearest hit that is not it or one of its children.
    for (const engine::RaycastHit& h : world.raycastAll(origin, dir, engine::math::kInfinity, m_snapToLayers)) {
      engine::GameObject* go = h.gameObject.get();
      bool own = false;
      for (const engine::Transform* p = go ? &go->transform() : nullptr; p; p = p->parent())
        if (p == &t) own = true;
      if (own) continue;
      // The first foreign hit ends the search, so raycastAll has to give the nearest first.
      hit = h;
      found = true;
      break;
    }
  } else {
    found = world.raycast(origin, dir, hit, engine::math::kInfinity, m_snapToLayers);
  }
  if (!found) return false;
  t.setPosition(hit.point);
  if (!m_isRotationSnap) return true;
  // Kept before the tilt, which may twist the heading; its projection onto the surface is what the
  // last turn restores.
  const Vector3 forward = t.forward();
  t.setRotation(engine::Quaternion::fromToRotation(t.up(), hit.normal) * t.rotation());
  const Vector3 up = t.up();
  Vector3 projected = forward - up * Vector3::dot(forward, up);
  projected = projected.magnitude() < 0.00001f ? Vector3() : projected.normalized();
  const Vector3 now = t.forward();
  const float angle = Vector3::angle(now, projected);
  if (projected.sqrMagnitude() == 0 || !std::isfinite(angle)) return true;  // left unturned
  // The angle has no sign, so the cross product against the normal tells which way to turn.
  const float sign = Vector3::dot(hit.normal, Vector3::cross(now, projected)) < 0 ? -1.0f : 1.0f;
  t.rotate(up, sign * angle, engine::Space::World);
  return true;
}
