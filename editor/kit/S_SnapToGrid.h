#pragma once
// Grid snapping of a level object's position and rotation. So far its settings, which the editor sets
// from the object's LE_Object when it adds the component and the placement clamp reads; the snapping
// itself comes with the editor's snapping.
#include "engine/base/Math.h"
#include "engine/scene/Component.h"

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
};
