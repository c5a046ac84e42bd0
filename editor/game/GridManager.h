#pragma once
// The horizontal placement grid of the editor: shown at the origin in an empty level, at the height of
// the object being edited, or below the camera while a palette drag runs; hidden otherwise. This
// component sits on the grid plane, whose first child is the grid mesh.
#include "engine/base/Math.h"
#include "engine/camera/Camera.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

class GridManager : public engine::Component {
 public:
  static engine::Ptr<GridManager> Instance;

  engine::Ptr<engine::Camera> _camera;  // the editor camera
  float _cameraOffset = 50;             // m below the camera when a drag starts with nothing selected
  engine::Ptr<engine::GameObject> GridMesh;
  bool StartDrag = false;  // an object is being dragged out of the palette

  bool ObjectSelected() const { return _objectSelected; }
  engine::GameObject* GetCurrentObject() const { return _currentObject.get(); }

  // Every frame (the editor's main component): an empty level with nothing selected and no drag shows
  // the grid at the origin.
  void UpdateGrid();
  // The grid follows the object's height (within [-GridPlacementYDown, GridPlacementYUp]).
  void UpdateGridYPos(engine::Vector3 objPos, engine::GameObject* currentObject);
  // A drag begins with nothing selected: the grid goes below the camera, on a multiple of 6.
  void UpdateGridYPosByCamera();
  void SelectedNothing();
  void DisableGrid(bool ignoreSelected);
  // n minus the remainder of n divided by m (the remainder takes the sign of n).
  static float ClosestNumber(float n, float m);

  void awake() override;
  void onDestroy() override;

 private:
  void show(bool on);
  void showNextFrame();
  // The grid's height bounds: [-GridPlacementYDown, GridPlacementYUp].
  static float clampHeight(float y);

  bool _objectSelected = false;
  engine::Ptr<engine::GameObject> _currentObject;
};
