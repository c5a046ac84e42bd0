#include "editor/game/EditorObjectClamper.h"

#include <cmath>

#include "editor/game/PlacementLimiter.h"
#include "editor/kit/LE_GUI3dObject.h"
#include "editor/kit/LE_Object.h"
#include "editor/kit/S_SnapToGrid.h"

namespace {
float clampLowerWins(float v, float lo, float hi) {
  if (v < lo) return lo;
  if (v > hi) return hi;
  return v;
}

bool multipleSelection() {
  LE_GUI3dObject* gui = LE_GUI3dObject::Instance.get();
  return gui && gui->MultipleSelection;
}
}  // namespace

engine::Vector3 EditorObjectClamper::ClampNewPosition(engine::GameObject& target, engine::Vector3 newPos) {
  if (const S_SnapToGrid* grid = target.getComponent<S_SnapToGrid>()) {
    GridCellSize = grid->m_gridCellSize;
    GridClamp = multipleSelection() ? engine::Vector3{0, 0, 0} : grid->GridClampBorders;
  }
  const auto box = PlacementLimiter::Current();
  const float w = static_cast<float>(box.width), h = static_cast<float>(box.height);
  const engine::Vector3 c = GridCellSize, b = GridClamp;
  return {clampLowerWins(newPos.x, c.x - w - b.x, w - c.x + b.x),
          clampLowerWins(newPos.y, static_cast<float>(box.yDown), static_cast<float>(box.yUp) - c.y),
          clampLowerWins(newPos.z, c.z - h - b.z, h - c.z + b.z)};
}

engine::Vector3 EditorObjectClamper::GetClampedPos(engine::GameObject& target, engine::Vector3 newAxis,
                                                   engine::Vector3 newPos) {
  LE_GUI3dObject* gui = LE_GUI3dObject::Instance.get();
  LE_Object* parent = gui && gui->MultipleSelection ? gui->ParentObject.get() : nullptr;
  if (!parent) return ClampNewPosition(target, newPos);

  std::vector<LE_Object*> members;
  for (const auto& child : parent->Children)
    if (LE_Object* m = child.get()) members.push_back(m);
  members.push_back(parent);

  const auto box = PlacementLimiter::Current();
  const float w = static_cast<float>(box.width), h = static_cast<float>(box.height);
  const float yUp = static_cast<float>(box.yUp), yDown = static_cast<float>(box.yDown);
  engine::Vector3 r = newPos;
  for (LE_Object* m : members) {
    const engine::Vector3 p = ClampNewPosition(target, m->gameObject().transform().position() + newAxis);
    const engine::Vector3 c = GridCellSize;
    const engine::Vector3 at = target.transform().position();
    // Which axes of the group stop: a member has reached the box in the direction of the move.
    const struct {
      bool stop;
      float engine::Vector3::*axis;
    } flags[] = {
        {p.x == w - c.x && newAxis.x > 0.01f, &engine::Vector3::x},
        {p.x == c.x - w && newAxis.x < -0.01f, &engine::Vector3::x},
        {p.y == yUp - c.y && newAxis.y > 0.01f, &engine::Vector3::y},
        {p.y == yDown && newAxis.y < -0.01f, &engine::Vector3::y},
        {p.z == h - c.z && newAxis.z > 0.01f, &engine::Vector3::z},
        {p.z == c.z - h && newAxis.z < -0.01f, &engine::Vector3::z},
    };
    for (const auto& f : flags) {
      if (!f.stop) continue;
      r.*f.axis = at.*f.axis;
      r = ClampNewPosition(target, r);
    }
  }
  return r;
}

bool EditorObjectClamper::OutsideTheGrid(const engine::GameObject& target) {
  const auto box = PlacementLimiter::Current();
  const engine::Vector3 p = target.transform().position();
  return std::fabs(p.x) > static_cast<float>(box.width + 2) || p.y < static_cast<float>(box.yDown - 2) ||
         p.y > static_cast<float>(box.yUp + 2) || std::fabs(p.z) > static_cast<float>(box.height + 2);
}
