/*
 * Places one grid plane and switches its object on and off. UpdateGrid serves the empty level,
 * while the object and camera variants set _objectSelected, which keeps UpdateGrid from pulling
 * the grid back to the origin. StartDrag blocks both UpdateGrid and SelectedNothing until
 * DisableGrid clears it.
 */
#include "editor/game/GridManager.h"

#include <cmath>

#include "core/data/Zelm.h"
#include "core/services/ObjectsHolderScript.h"
#include "editor/game/PlacementLimiter.h"
#include "editor/kit/LE_Object.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Scene.h"

engine::Ptr<GridManager> GridManager::Instance;

void GridManager::awake() {
  Instance = this;
  const auto& children = transform().children();
  if (!children.empty()) GridMesh = &children.front()->gameObject();
}

void GridManager::onDestroy() {
  if (Instance.raw() == this) Instance.reset();
}

void GridManager::show(bool on) { gameObject().setActive(on); }

void GridManager::showNextFrame() {
  // The wait runs on the persistent holder: the grid's own object may be hidden.
  if (!Zelm::OH) {
    show(true);
    return;
  }
  // The handle is passed as a parameter because the coroutine keeps its parameters, whereas
  // captures would go with the temporary lambda. A grid destroyed during the wait reads as null
  // and is skipped.
  engine::Ptr<GridManager> self(this);
  Zelm::OH->startRoutine(
      [](engine::Ptr<GridManager> grid) -> engine::Routine {
        co_await engine::nextFrame();
        if (GridManager* g = grid.get()) g->show(true);
      }(self),
      "GridManager.Show");
}

// yDown is a positive distance and is negated here: with yUp 60 and yDown 10, a height of -25
// becomes -10.
float GridManager::clampHeight(float y) {
  const auto box = PlacementLimiter::Current();
  if (y > static_cast<float>(box.yUp)) y = static_cast<float>(box.yUp);
  if (y < -static_cast<float>(box.yDown)) y = -static_cast<float>(box.yDown);
  return y;
}

void GridManager::UpdateGrid() {
  if (_objectSelected || StartDrag) return;
  if (!engine::findObjectsOfType<LE_Object>().empty()) return;
  transform().setPosition({0, 0, 0});
  showNextFrame();
}

void GridManager::UpdateGridYPos(engine::Vector3 objPos, engine::GameObject* currentObject) {
  _currentObject = currentObject;
  _objectSelected = true;
  transform().setPosition({0, clampHeight(objPos.y), 0});
  showNextFrame();
}

void GridManager::UpdateGridYPosByCamera() {
  show(true);
  engine::Camera* cam = _camera.get();
  const float cameraY = cam ? cam->transform().position().y : 0.0f;
  // Rounds towards zero: a camera at 75 with offset 50 gives 25 and then 24, one at 40 gives -10
  // and then -6.
  const float y = ClosestNumber(cameraY - _cameraOffset, 6);
  _objectSelected = true;
  transform().setPosition({0, clampHeight(y), 0});
}

void GridManager::SelectedNothing() {
  if (StartDrag) return;
  show(false);
  _objectSelected = false;
}

void GridManager::DisableGrid(bool ignoreSelected) {
  StartDrag = false;
  if (ignoreSelected || !_objectSelected) show(ignoreSelected);
}

float GridManager::ClosestNumber(float n, float m) { return n - std::fmod(n, m); }
