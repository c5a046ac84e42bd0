/*
 * Turns a drag along one axis into a move, turn or scale of the target, and turns a finger on a
 * grip into such a drag. Each frame update() runs touchDrag(), which picks a grip with GripAt()
 * and then goes through BeginDrag(), Drag() and EndDrag(). They share m_activeAxis, which is -1
 * while no drag runs. Each of the three tells the object GUI first and raises the handle's own
 * event last. Outside a drag the handle copies the target's pose every frame; during one, Drag()
 * keeps the two together.
 */
#include "editor/kit/LE_ObjectEditHandle.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/config/ConfigContainer.h"
#include "core/config/MiscConfig.h"
#include "core/input/CommonNewInput.h"
#include "editor/kit/LE_InputDevices.h"
#include "engine/camera/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/ui/EventSystem.h"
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

// Without a target, SELF space falls back to the world axes. Rotation keeps the length at 1, so an
// amount multiplied by the result stays in metres.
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
    // The direction is already in world space, so the turn must be too; a turn in local space
    // would apply the target's rotation twice.
    case LE_EObjectEditMode::ROTATE: t.rotate(dir, amount, engine::Space::World); break;
    case LE_EObjectEditMode::SCALE: {
      Vector3 s = t.localScale();
      float* parts[3] = {&s.x, &s.y, &s.z};
      float& p = *parts[m_activeAxis];
      // Keeps the scale from reaching zero or turning negative: 0.1 with an amount of -0.2 gives
      // -0.1, which is raised to 0.05.
      p = std::max(MIN_SCALE_VALUE, p + amount);
      t.setLocalScale(s);
      break;
    }
    default: break;
  }
  if (LE_GUI3dObject* gui = LE_GUI3dObject::Instance.get())
    if (LE_Object* le = target->getComponent<LE_Object>()) gui->OnTransform(*le, m_editMode);
  if (m_editMode == LE_EObjectEditMode::ROTATE) CheckOutsideTheGrid();
  // Comes after the grid check, which may have turned the target back. update() does not follow
  // the target during a drag, so the handle is moved here.
  transform().setPositionAndRotation(t.position(), t.rotation());
  OnTransform(m_editMode, t);
}

void LE_ObjectEditHandle::CheckOutsideTheGrid() {
  engine::GameObject* target = m_target.get();
  LE_GUI3dObject* gui = LE_GUI3dObject::Instance.get();
  LE_Object* le = target ? target->getComponent<LE_Object>() : nullptr;
  if (!gui || !le || !gui->TurnGroupBackWhenOutsideTheGrid(*le)) return;
  transform().setPositionAndRotation(target->transform().position(), target->transform().rotation());
}

void LE_ObjectEditHandle::EndDrag() {
  engine::GameObject* target = m_target.get();
  const int axis = m_activeAxis;
  // Cleared before the listeners run, so IsDragged() is already false for them; the local copy
  // still tells which axis it was.
  m_activeAxis = -1;
  if (!target || axis < 0) return;
  // Tests the world direction, not the axis number: in SELF space the x axis of an object tilted
  // by 30 degrees has a y of 0.5 and counts as vertical. Settling comes before the end calls so
  // that they see the final pose.
  if ((m_editMode == LE_EObjectEditMode::MOVE) && std::abs(AxisDirection(axis).y) > 0) settleAfterVerticalMove();
  if (LE_GUI3dObject* gui = LE_GUI3dObject::Instance.get())
    if (LE_Object* le = target->getComponent<LE_Object>()) gui->OnEndTransform(*le);
  OnEndTransform(m_editMode, target->transform());
}

int LE_ObjectEditHandle::GripAt(engine::Vector2 screen) const {
  engine::GameObject* target = m_target.get();
  engine::Camera* cam = engine::Camera::main();
  if (!target || !cam || !gameObject().activeInHierarchy()) return -1;
  const engine::Ray ray = cam->screenPointToRay({screen.x, screen.y, 0});
  const Vector3 at = target->transform().position();
  const float distance = Vector3::distance(cam->transform().position(), at);
  int best = -1;
  float bestAlong = 0;
  for (int axis = 0; axis < 3; ++axis) {
    if (!IsAxisEnabled(axis)) continue;
    // Arm and radius grow with the distance, so a grip keeps about the same size on screen: from
    // 10 m away the arm is 1.2 m and the radius 0.4 m.
    const Vector3 grip = at + AxisDirection(axis) * (kGripArm * distance);
    const Vector3 toGrip = grip - ray.origin;
    const float along = Vector3::dot(toGrip, ray.direction);
    if (along <= 0) continue;
    const float off = (toGrip - ray.direction * along).magnitude();
    // Where grips overlap on screen, the one nearest along the ray wins.
    if (off <= kGripRadius * distance && (best < 0 || along < bestAlong)) {
      best = axis;
      bestAlong = along;
    }
  }
  return best;
}

// A dragged handle counts wherever the point is, since the finger may have slid off the grip by
// then.
bool LE_ObjectEditHandle::AnyGripAt(engine::Vector2 screen) {
  for (LE_ObjectEditHandle* h : engine::findObjectsOfType<LE_ObjectEditHandle>())
    if (h->IsDragged() || h->GripAt(screen) >= 0) return true;
  return false;
}

// Works as a small state machine: m_touchId is nonzero while a finger drags, and the pending
// fields hold a finger that has landed but not yet moved far enough.
void LE_ObjectEditHandle::touchDrag() {
  CommonNewInput* input = CommonNewInput::Instance.get();
  if (!input) return;
  engine::TouchControl* finger = nullptr;
  for (int slot = 0; slot < engine::Touchscreen::kTouchSlots && !finger; ++slot)
    if (engine::TouchControl* t = input->GetTouch(slot); t && (t->isInProgress() || t->touchId() == m_touchId))
      finger = t;
  if (m_touchId != 0) {
    if (!finger || finger->touchId() != m_touchId || !finger->isInProgress()) {
      m_touchId = 0;
      LE_InputDeviceTouchscreen::SetBlocked(false);
      EndDrag();
      return;
    }
    const engine::Vector2 p = finger->position(), delta = p - m_lastTouch;
    m_lastTouch = p;
    if (delta.sqrMagnitude() == 0) return;
    float amount = delta.x * kDegreesPerPixel;
    if (m_editMode != LE_EObjectEditMode::ROTATE) {
      engine::Camera* cam = engine::Camera::main();
      engine::GameObject* target = m_target.get();
      if (!cam || !target) return;
      const Vector3 at = target->transform().position();
      // Projects the target and a point one metre along the axis, anew each frame because
      // perspective changes the pixels per metre as the target moves.
      const Vector3 a = cam->worldToScreenPoint(at), b = cam->worldToScreenPoint(at + AxisDirection(m_activeAxis));
      const engine::Vector2 perMetre{b.x - a.x, b.y - a.y};  // pixels per metre along the axis
      const float sq = perMetre.sqrMagnitude();
      if (sq < 1e-6f) return;  // the axis points at the camera
      // Projects the finger's motion onto the axis: with 40 pixels per metre to the right and a
      // motion of (20, 5), this is 800 / 1600 = 0.5 m. The motion across the axis drops out.
      amount = (delta.x * perMetre.x + delta.y * perMetre.y) / sq;
    }
    Drag(amount);
    return;
  }
  if (!finger || !finger->isInProgress() || IsDragged()) return;
  // A finger that lands on a grip and then moves past the UI's drag threshold drags the handle; a tap
  // on a grip does nothing.
  if (finger->phase() == engine::TouchPhase::Began) {
    // Recorded only in the frame of landing, so a finger that lands elsewhere and slides over a
    // grip starts nothing.
    m_pendingTouchId = finger->touchId();
    m_pendingAxis = GripAt(finger->startPosition());
  }
  if (finger->touchId() != m_pendingTouchId || m_pendingAxis < 0) return;
  if ((finger->position() - finger->startPosition()).magnitude() <= engine::EventSystem::current().dragThreshold) return;
  const int axis = m_pendingAxis;
  // Cleared before BeginDrag(), so a refused drag is not tried and logged again every frame.
  m_pendingAxis = -1;
  if (!BeginDrag(axis)) return;
  m_touchId = finger->touchId();
  // Starts from the landing point, so the nested call below also applies the distance spent on
  // reaching the threshold. With m_touchId set, that call takes the dragging branch.
  m_lastTouch = finger->startPosition();
  LE_InputDeviceTouchscreen::SetBlocked(true);  // the finger drags the handle, not the camera
  touchDrag();  // the way it came since it landed
}

void LE_ObjectEditHandle::onDestroy() {
  // A handle destroyed in mid-drag never sees the finger lift, so the block would otherwise stay
  // on.
  if (m_touchId != 0) LE_InputDeviceTouchscreen::SetBlocked(false);
}

void LE_ObjectEditHandle::update() {
  if (m_dragSkipFrames > 0) --m_dragSkipFrames;
  touchDrag();
  if (engine::GameObject* target = m_target.get(); target && !IsDragged())
    transform().setPositionAndRotation(target->transform().position(), target->transform().rotation());
}

void LE_ObjectEditHandle::settleAfterVerticalMove() {
  engine::GameObject* target = m_target.get();
  if (!target) return;
  const LE_Object* le = target->getComponent<LE_Object>();
  // An object that shows the grid keeps the height it was dragged to.
  if (le && !le->DontShowGrid) return;
  const auto* settings = ConfigContainer::GetConfigFile<EditorControlsSettings>();
  const float length = 2 * (settings ? settings->YDetectionLength : 5.0f);
  auto& physics = engine::PhysicsWorld::current();
  // The drag changed transforms directly; the rays must meet the colliders where they are now.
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
    // Outlives the call because the returned pointer points into it. The next call overwrites it,
    // so a hit must be used before then.
    static thread_local std::vector<engine::RaycastHit> hits;
    hits = physics.raycastAll(origin, dir, length);
    for (const auto& h : hits)
      if (usable(h)) return &h;
    return nullptr;
  };
  // Starts 1 m above the position, so a surface slightly above it is still found. With the default
  // length of 10 m the ray reaches 9 m below. The upward ray is tried only when this one finds
  // nothing.
  const engine::RaycastHit* hit = nearest(at + Vector3(0, 1, 0), Vector3(0, -1, 0));
  if (!hit) hit = nearest(at, Vector3(0, 1, 0));
  if (!hit) return;
  target->transform().setPosition(Vector3(at.x, hit->point.y, at.z));
}
