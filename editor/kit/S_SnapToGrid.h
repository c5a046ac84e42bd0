#pragma once
// Grid snapping of a level object's position and rotation: every frame (an object dragged in from the
// palette) or once it has been still for a moment (a placed one). While the player edits a snapped object
// the placement grid closes half its height gap to the object every frame. A placed object's rotation
// snap makes its edit handle check the group against the placement box again. The editor sets the settings
// from the object's LE_Object when it adds the component; the placement clamp reads GridClampBorders.
#include <array>
#include <optional>

#include "engine/base/Math.h"
#include "engine/scene/Component.h"

class LE_Object;

class S_SnapToGrid : public engine::Component {
 public:
  enum class ESnapCondition { ON_UPDATE = 0, WHEN_STILL = 1 };

  float m_epsilon = 0.001f;                   // fraction of a cell
  float m_maxVelocity_StillMode = 0.001f;     // units per second
  float m_maxEulerVelocity_StillMode = 0.01f; // degrees per second
  float m_stillTimeBeforSnap_StillMode = 0.2f;  // seconds
  engine::Vector3 m_gridOffset{0, 0, 0};
  engine::Vector3 GridClampBorders{0, 0, 0};  // read by the placement clamp
  engine::Vector3 m_gridCellSize{10, 10, 10};
  engine::Vector3 m_rotationOffset{0, 0, 0};      // degrees
  engine::Vector3 m_rotationStepSize{22.5f, 22.5f, 22.5f};  // degrees
  ESnapCondition m_snapCondition = ESnapCondition::ON_UPDATE;
  bool m_isInstantSnap = false;
  bool m_isSnapAxisX = true, m_isSnapAxisY = true, m_isSnapAxisZ = true;
  bool m_isSnapAxisXRotation = true, m_isSnapAxisYRotation = true, m_isSnapAxisZRotation = true;
  float m_stillTimePos = 0, m_stillTimeRot = 0;  // seconds
  engine::Vector3 m_lastPosition{0, 0, 0};
  engine::Vector3 m_lastEuler{0, 0, 0};
  engine::Ptr<LE_Object> _object;
  engine::Vector3 _targ{0, 0, 0};  // the last position target
  bool _objectMoving = true;

  // The grid point of v: nothing when every switched-on axis lies on the grid (a fraction of a cell up to
  // `epsilon` above a line counts as on it), else each switched-on axis rounded to the nearest line
  // (halves to even); a cell of 0 counts as 0.1.
  static std::optional<engine::Vector3> GridTarget(engine::Vector3 v, engine::Vector3 offset, engine::Vector3 cell,
                                                   std::array<bool, 3> axes, float epsilon);

  void DoSnap();
  void DoSnapPosition(bool = true);
  void DoSnapRotation();

  void start() override;
  void lateUpdate() override;
};
