#pragma once
// Keeps every move of an object, or of a group, inside the placement box (PlacementLimiter), with the
// grid cell and clamp borders of the object clamped last.
#include "engine/base/Math.h"
#include "engine/scene/GameObject.h"

class EditorObjectClamper {
 public:
  // Of the object clamped last (its grid snapper); kept when an object without one is clamped.
  static inline engine::Vector3 GridCellSize{0, 0, 0};
  static inline engine::Vector3 GridClamp{0, 0, 0};  // zero while several objects are selected

  // Where the moved target (a group's parent for a group) may go: newPos clamped, or for a group
  // stopped axis by axis as soon as a member reaches the box in the direction of motion (newAxis).
  static engine::Vector3 GetClampedPos(engine::GameObject& target, engine::Vector3 newAxis, engine::Vector3 newPos);
  // newPos inside the box, with the target's cell size and clamp borders. On an empty interval the
  // lower bound wins.
  static engine::Vector3 ClampNewPosition(engine::GameObject& target, engine::Vector3 newPos);
  // More than 2 units outside the box.
  static bool OutsideTheGrid(const engine::GameObject& target);

  static void Reset() { GridCellSize = GridClamp = {0, 0, 0}; }
};
