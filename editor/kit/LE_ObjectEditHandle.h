#pragma once
// The handle of the selected object in MOVE, ROTATE, SCALE or SMART mode: a drag along one of its axes
// moves, turns or scales the target. The object GUI hears the begin and end of a drag (the end becomes
// the undoable transform command), and each handle settles a vertically moved object on the surface
// under it once the drag ends.
#include <functional>

#include "editor/kit/LE_Object.h"
#include "engine/base/Event.h"
#include "engine/base/Math.h"
#include "engine/scene/Component.h"

class LE_ObjectEditHandle : public engine::Component {
 public:
  static constexpr int SKIP_FRAMES = 4;
  static constexpr float MIN_SCALE_VALUE = 0.05f;

  LE_EObjectEditSpace m_editSpace = LE_EObjectEditSpace::SELF;
  LE_EObjectEditMode m_editMode = LE_EObjectEditMode::MOVE;
  engine::Ptr<engine::GameObject> m_target;
  bool m_isAxisXEnabled = true, m_isAxisYEnabled = true, m_isAxisZEnabled = true;
  int m_activeAxis = -1;  // 0 x, 1 y, 2 z; -1 no drag
  int m_dragSkipFrames = 0;

  engine::Event<LE_EObjectEditMode, engine::Transform&> OnBeginTransform;
  engine::Event<LE_EObjectEditMode, engine::Transform&> OnTransform;
  engine::Event<LE_EObjectEditMode, engine::Transform&> OnEndTransform;

  // The axis of a drag in world space (the target's own axes in SELF space).
  engine::Vector3 AxisDirection(int axis) const;
  bool IsAxisEnabled(int axis) const;
  bool IsDragged() const { return m_activeAxis >= 0; }
  // A drag on one axis: false (logged) on a disabled axis, without a target, or while another runs.
  bool BeginDrag(int axis);
  // Moves (metres), turns (degrees) or scales (factor added) the target along the drag's axis.
  void Drag(float amount);
  void EndDrag();
  // The outside-the-grid check of a turned group: when a member of the group the target heads lies
  // outside the placement box, the target turns back to its rotation at the drag's begin. Run after each
  // turn step and after a rotation snap of the target.
  void CheckOutsideTheGrid();

  // Touch grips: a ball at the end of each enabled axis, sized by the camera's distance, so a finger
  // that lands on one drags along that axis (moves by the metres the finger covers along the axis on
  // screen, turns by kDegreesPerPixel of its sideways motion). The axis under the point, or -1.
  static constexpr float kGripArm = 0.12f;     // of the camera distance
  static constexpr float kGripRadius = 0.04f;  // of the camera distance
  static constexpr float kDegreesPerPixel = 0.5f;
  int GripAt(engine::Vector2 screen) const;
  // Any handle's grip under the point (the object GUI leaves such a tap to the handle).
  static bool AnyGripAt(engine::Vector2 screen);

  void update() override;
  void onDestroy() override;

 private:
  void settleAfterVerticalMove();
  void touchDrag();
  int m_touchId = 0;            // the finger that drags, 0: none
  int m_pendingTouchId = 0;     // a finger that landed on a grip
  int m_pendingAxis = -1;
  engine::Vector2 m_lastTouch;  // where it was last frame
};
