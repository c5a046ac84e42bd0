/*
 * Pulls an object's position and local rotation onto a grid, either in each lateUpdate or only
 * after it has stayed slow enough for long enough. GridTarget does the arithmetic for both; the
 * snap methods write its result back and record it as the last pose, from which the next speed
 * test measures. start therefore has to set the last pose first. Once a position has settled,
 * lateUpdate also draws the placement grid towards the object being edited.
 */
#include "editor/kit/S_SnapToGrid.h"

#include <cmath>

#include "editor/game/GridManager.h"
#include "editor/kit/LE_Object.h"
#include "editor/kit/LE_ObjectEditHandle.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"

using engine::Vector3;

namespace {
float cellOf(float c) { return c == 0 ? 0.1f : c; }
}  // namespace

std::optional<Vector3> S_SnapToGrid::GridTarget(Vector3 v, Vector3 offset, Vector3 cell, std::array<bool, 3> axes,
                                                float epsilon) {
  const float vs[3] = {v.x, v.y, v.z}, os[3] = {offset.x, offset.y, offset.z};
  const float cs[3] = {cellOf(cell.x), cellOf(cell.y), cellOf(cell.z)};
  float q[3];
  bool off = false;
  for (int i = 0; i < 3; ++i) {
    // The value in cells from the offset: 13 with offset 1 and cell 10 gives 1.2, whose fraction
    // 0.2 is over an epsilon of 0.001. floor keeps the fraction positive for negative values too,
    // and a value just below a line has a fraction near 1, so it is snapped.
    q[i] = (vs[i] - os[i]) / cs[i];
    if (axes[static_cast<std::size_t>(i)] && q[i] - std::floor(q[i]) > epsilon) off = true;
  }
  if (!off) return std::nullopt;
  float out[3];
  for (int i = 0; i < 3; ++i)
    out[i] = axes[static_cast<std::size_t>(i)] ? os[i] + cs[i] * std::nearbyint(q[i]) : vs[i];  // halves to even
  return Vector3(out[0], out[1], out[2]);
}

void S_SnapToGrid::start() {
  if (m_gridCellSize.x == 0) m_gridCellSize.x = 0.1f;
  if (m_gridCellSize.y == 0) m_gridCellSize.y = 0.1f;
  if (m_gridCellSize.z == 0) m_gridCellSize.z = 0.1f;
  _object = getComponent<LE_Object>();
  m_lastPosition = transform().position();
  m_lastEuler = transform().localEulerAngles();
}

void S_SnapToGrid::DoSnap() {
  DoSnapPosition();
  DoSnapRotation();
}

void S_SnapToGrid::DoSnapPosition(bool) {
  engine::Transform& t = transform();
  const Vector3 p = t.position();
  Vector3 target = p;
  if (auto snapped = GridTarget(p, m_gridOffset, m_gridCellSize, {m_isSnapAxisX, m_isSnapAxisY, m_isSnapAxisZ}, m_epsilon))
    target = *snapped;
  t.setPosition(target);
  // Set even when nothing had to move, because lateUpdate takes a target of exactly (0, 0, 0) to
  // mean that there is none yet.
  _targ = target;
  m_lastPosition = target;
}

void S_SnapToGrid::DoSnapRotation() {
  engine::Transform& t = transform();
  const Vector3 e = t.localEulerAngles();
  if (auto snapped = GridTarget(e, m_rotationOffset, m_rotationStepSize,
                                {m_isSnapAxisXRotation, m_isSnapAxisYRotation, m_isSnapAxisZRotation}, m_epsilon)) {
    t.setLocalEulerAngles(*snapped);
    m_lastEuler = *snapped;
    // A placed object's snap may turn a group over the box's edge: its handle checks again.
    if (!m_isInstantSnap) {
      // Looked up again when the pointer is empty, as it is if a caller snaps before start has
      // run.
      LE_Object* object = _object ? _object.get() : getComponent<LE_Object>();
      if (LE_ObjectEditHandle* handle = object ? object->EditHandle() : nullptr) handle->CheckOutsideTheGrid();
    }
  } else {
    m_lastEuler = e;
  }
}

void S_SnapToGrid::lateUpdate() {
  engine::Transform& t = transform();
  if (m_snapCondition == ESnapCondition::WHEN_STILL) {
    const float dt = engine::Time::deltaTime();
    const Vector3 p = t.position();
    // A frame of zero length counts as still but adds nothing to the timer, and the division is
    // avoided.
    const float speed = dt > 0 ? Vector3::distance(p, m_lastPosition) / dt : 0;
    m_stillTimePos = speed <= m_maxVelocity_StillMode ? m_stillTimePos + dt : 0;
    m_lastPosition = p;
    const bool snapPosition = m_stillTimePos >= m_stillTimeBeforSnap_StillMode;
    if (snapPosition) DoSnapPosition();
    _objectMoving = !snapPosition;
    const Vector3 e = t.localEulerAngles();
    const float turn = dt > 0 ? (e - m_lastEuler).magnitude() / dt : 0;
    m_stillTimeRot = turn <= m_maxEulerVelocity_StillMode ? m_stillTimeRot + dt : 0;
    m_lastEuler = e;
    if (m_stillTimeRot >= m_stillTimeBeforSnap_StillMode) DoSnapRotation();
  } else {
    DoSnap();
  }
  // The grid follows the edited object, closing half the height gap each frame.
  LE_Object* object = _object.get();
  GridManager* grid = GridManager::Instance.get();
  if (object && !object->DontShowGrid && !_objectMoving && _targ.sqrMagnitude() != 0 && grid &&
      grid->ObjectSelected() && grid->GetCurrentObject() == &gameObject()) {
    const Vector3 gridPos = grid->transform().position();
    // The mean of both points: a grid at height 0 and an object at 4, without offset, give 2, and
    // from there 3.
    grid->UpdateGridYPos((gridPos + (t.position() - m_gridOffset)) * 0.5f, &gameObject());
  }
}
