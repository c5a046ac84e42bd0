#pragma once
// The editor scene's main component: the palette built from the root object map when it starts, the
// undo history (reset when the scene unloads and after every level load), the object GUI, the level and
// object logics made in its first frame (then it is ready and runs what waited for that), the cursor,
// the undo keys, the frame of the level's last change, the choice to leave or test-drive unsaved, and the
// placement grid each frame.
#include <functional>
#include <memory>
#include <vector>

#include "editor/kit/LE_EventInterface.h"
#include "editor/kit/LE_LogicLevel.h"
#include "editor/kit/LE_LogicObjects.h"
#include "editor/kit/LE_ObjectMap.h"
#include "engine/base/Math.h"
#include "engine/scene/Component.h"

namespace engine {
class Camera;
}
class LE_GUI3dObject;

enum class LE_EEditMode { OBJECT = 0, NONE = 1, TERRAIN = 2 };
// Key combos the editor answers (flags).
enum LE_EKeyCombo : int { LE_KEY_FOCUS = 1, LE_KEY_DUPLICATE = 2, LE_KEY_UNDO = 4, LE_KEY_REDO = 8 };

class LE_LevelEditorMain : public engine::Component {
 public:
  static engine::Ptr<LE_LevelEditorMain> Instance;

  // Set when the player chose to leave or test-drive without saving.
  bool KeepTrackUnsaved = false;
  LE_ObjectMap::MapRef ROOT_OBJECT_MAP;  // the palette's root
  LE_LogicLevel::Config m_levelConfig;
  bool IS_WITH_CAMERA_PERSPECTIVE_GIZMO = false;
  int CAMERA_PERSPECTIVE_GIZMO_LAYER = 30;
  bool IS_OBLIQUE_FOCUS_CENTERING = false;
  bool IS_CAMERA_MOVEMENT = true;
  bool IS_TERRAIN_EDITOR = false;
  bool IS_OBJECT_EDITOR = true;
  int UNDO_REDO_MEMORY_LIMIT = 128;  // megabytes
  int ACTIVE_KEY_COMBOS = LE_KEY_FOCUS | LE_KEY_DUPLICATE | LE_KEY_UNDO | LE_KEY_REDO;
  float MOUSE_WHEEL_SENSITIVITY = 1;
  std::uint32_t HitLayerMask = 0xffffffffu;
  int TERRAIN_LAYER = 28;

  LE_EEditMode EditMode() const { return m_editMode; }
  engine::Vector3 CamPivot() const { return m_camPivot; }
  void SetCamPivot(engine::Vector3 p) { m_camPivot = p; }
  engine::Camera* Cam() const;
  void SetCam(engine::Camera* cam);

  bool IsUndoable() const;
  bool Undo();
  bool IsRedoable() const;
  bool Redo();

  // The input handler's cursor: the object GUI casts its ray through the screen point.
  void SetCursorPosition(engine::Vector3 screen);
  void SetIsCursorAction(bool action);
  LE_GUI3dObject* ObjectGUI() const;
  LE_LogicObjects* LogicObjects() const { return m_logicObjects.get(); }

  bool IsReady() const { return m_isReady; }
  // Runs the action once the editor is ready (at once when it is).
  void ExecuteWhenReady(std::function<void()> action);
  // The frame of the level's last change (OnChangeLevelData).
  int LastChangeFrame() const { return m_lastChangeFrame; }
  // The level logic's load event; an empty one (with an error) before the editor is ready.
  LE_LoadEvent GetLoadEvent();
  LE_LogicLevel* LogicLevel() const { return m_logicLevel.get(); }

  void awake() override;
  void start() override;
  void update() override;
  void onDestroy() override;

 private:
  void undoKeys();

  bool m_isReady = false;
  int m_lastChangeFrame = 0;
  std::vector<std::function<void()>> m_executeWhenReady;
  std::unique_ptr<LE_LogicLevel> m_logicLevel;
  std::unique_ptr<LE_LogicObjects> m_logicObjects;
  LE_EEditMode m_editMode = LE_EEditMode::OBJECT;
  engine::Vector3 m_camPivot;
  engine::Ptr<engine::Camera> m_cam;
  engine::Ptr<LE_GUI3dObject> m_gui3d;
  bool m_zWasDown = false, m_yWasDown = false;
  std::vector<int> m_uiListeners;
};
