#include "editor/kit/LE_ObjectEditHandle.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/config/ConfigContainer.h"
#include "core/config/MiscConfig.h"
#include "editor/kit/LE_GUI3dObject.h"
#include "engine/base/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/GameObject.h"

using engine::Vector3;

namespace {
const Vector3 kAxes[3] = {Vector3(1, 0, 0), Vector3(0, 1, 0), Vector3(0, 0, 1)};
}

bool LE_ObjectEditHandle::IsAxisEnabled(int axis) const {
  switch (axis) {
    case 0: return m_isAxisXEnabled;
    case 1: return m_isAxisYEnabled;
    case 2: return m_isAxisZEnabled;
    default: return false;
  }
}

Vector3 LE_ObjectEditHandle::AxisDirection(int axis) const {
  if (axis < 0 || axis > 2) return {};
  engine::GameObject* target = m_target.get();
  if (m_editSpace == LE_EObjectEditSpace::SELF && target) return target->transform().rotation() * kAxes[axis];
  return kAxes[axis];
}

bool LE_ObjectEditHandle::BeginDrag(int axis) {
  engine::GameObject* target = m_target.get();
  if (!target || IsDragged() || !IsAxisEnabled(axis)) {
    engine::Log::error("LE_ObjectEditHandle: BeginDrag: the axis " + std::to_string(axis) + " cannot be dragged now");
    return false;
  }
  m_activeAxis = axis;
  m_dragSkipFrames = SKIP_FRAMES;
  if (LE_GUI3dObject* gui = LE_GUI3dObject::Instance.get())
    if (LE_Object* le = target->getComponent<LE_Object>()) gui->OnBeginTransform(*le);
  OnBeginTransform(m_editMode, target->transform());
  return true;
}

void LE_ObjectEditHandle::Drag(float amount) {
  engine::GameObject* target = m_target.get();
  if (!target || !IsDragged()) return;
  engine::Transform& t = target->transform();
  const Vector3 dir = AxisDirection(m_activeAxis);
  switch (m_editMode) {
    case LE_EObjectEditMode::MOVE:
    case LE_EObjectEditMode::SMART: t.setPosition(t.position() + dir * amount); break;
    case LE_EObjectEditMode::ROTATE: t.rotate(dir, amount, engine::Space::World); break;
    case LE_EObjectEditMode::SCALE: {
      Vector3 s = t.localScale();
      float* parts[3] = {&s.x, &s.y, &s.z};
      float& p = *parts[m_activeAxis];
      p = std::max(MIN_SCALE_VALUE, p + amount);
      t.setLocalScale(s);
      break;
    }
    default: break;
  }
  if (LE_GUI3dObject* gui = LE_GUI3dObject::Instance.get())
    if (LE_Object* le = target->getComponent<LE_Object>()) gui->OnTransform(*le, m_editMode);
  transform().setPositionAndRotation(t.position(), t.rotation());
  OnTransform(m_editMode, t);
}

void LE_ObjectEditHandle::EndDrag() {
  engine::GameObject* target = m_target.get();
  const int axis = m_activeAxis;
  m_activeAxis = -1;
  if (!target || axis < 0) return;
  if ((m_editMode == LE_EObjectEditMode::MOVE) && std::abs(AxisDirection(axis).y) > 0) settleAfterVerticalMove();
  if (LE_GUI3dObject* gui = LE_GUI3dObject::Instance.get())
    if (LE_Object* le = target->getComponent<LE_Object>()) gui->OnEndTransform(*le);
  OnEndTransform(m_editMode, target->transform());
}

void LE_ObjectEditHandle::update() {
  if (m_dragSkipFrames > 0) --m_dragSkipFrames;
  if (engine::GameObject* target = m_target.get(); target && !IsDragged())
    transform().setPositionAndRotation(target->transform().position(), target->transform().rotation());
}

void LE_ObjectEditHandle::settleAfterVerticalMove() {
  engine::GameObject* target = m_target.get();
  if (!target) return;
  const LE_Object* le = target->getComponent<LE_Object>();
  if (le && !le->DontShowGrid) return;
  const auto* settings = ConfigContainer::GetConfigFile<EditorControlsSettings>();
  const float length = 2 * (settings ? settings->YDetectionLength : 5.0f);
  auto& physics = engine::PhysicsWorld::current();
  physics.syncTransforms();
  const Vector3 at = target->transform().position();
  auto usable = [&](const engine::RaycastHit& hit) {
    engine::GameObject* go = hit.gameObject.get();
    if (!go || hit.layer == 2 || hit.layer == 10) return false;
    if (go->transform().isChildOf(transform())) return false;  // the handle's own parts
    if (go == target) return false;
    if (go->transform().parent() == &target->transform()) return false;
    return true;
  };
  // Hits come nearest first: the first usable one is the surface right under (or over) the object.
  auto nearest = [&](Vector3 origin, Vector3 dir) -> const engine::RaycastHit* {
    static thread_local std::vector<engine::RaycastHit> hits;
    hits = physics.raycastAll(origin, dir, length);
    for (const auto& h : hits)
      if (usable(h)) return &h;
    return nullptr;
  };
  const engine::RaycastHit* hit = nearest(at + Vector3(0, 1, 0), Vector3(0, -1, 0));
  if (!hit) hit = nearest(at, Vector3(0, 1, 0));
  if (!hit) return;
  target->transform().setPosition(Vector3(at.x, hit->point.y, at.z));
}
