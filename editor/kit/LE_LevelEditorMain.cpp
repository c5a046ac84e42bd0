#include "editor/kit/LE_LevelEditorMain.h"

#include "editor/game/GridManager.h"
#include "editor/game/LevelEditorManager.h"
#include "editor/kit/LE_GUI3dObject.h"
#include "editor/kit/LE_GUIInterface.h"
#include "editor/kit/UR_CommandMgr.h"
#include "engine/base/Log.h"
#include "engine/camera/Camera.h"
#include "engine/input/InputSystem.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"

engine::Ptr<LE_LevelEditorMain> LE_LevelEditorMain::Instance;

void LE_LevelEditorMain::awake() {
  Instance = this;
  LE_EventInterface::OnChangeLevelData.subscribe(*this, [this](LE_ELevelDataChangeType) {
    m_lastChangeFrame = engine::Time::frameCount();
  });
}

void LE_LevelEditorMain::start() {
  if (LevelEditorManager* palette = LevelEditorManager::Instance.get()) {
    if (LE_ObjectMap* root = LE_ObjectMap::Resolve(ROOT_OBJECT_MAP))
      palette->BuildModulesTree(*root);
    else
      engine::Log::error("LE_LevelEditorMain: the root object map '" + ROOT_OBJECT_MAP.path + "' is not an object map!");
  }
  // The undo history lives with this scene and starts afresh with every level loaded into it.
  UR_CommandMgr& undo = UR_CommandMgr::Instance();
  undo.Reset();
  undo.SetIsDestroyedOnSceneLoad(true);
  undo.SetStoredBytesLimit(static_cast<std::int64_t>(UNDO_REDO_MEMORY_LIMIT) * 1048576);
  LE_EventInterface::OnLoadedLevelInEditor.subscribe(*this, [] { UR_CommandMgr::Instance().Reset(); });
  if (IS_OBJECT_EDITOR) {
    LE_GUI3dObject* gui = LE_GUI3dObject::Instance.get();
    if (!gui) gui = &gameObject().addComponent<LE_GUI3dObject>();
    gui->TERRAIN_LAYER = TERRAIN_LAYER;
    gui->m_isFocusKeyComboActive = (ACTIVE_KEY_COMBOS & LE_KEY_FOCUS) != 0;
    gui->m_isDuplicateKeyComboActive = (ACTIVE_KEY_COMBOS & LE_KEY_DUPLICATE) != 0;
    gui->OnFocused.subscribe(*this, [this](engine::Vector3 centre, float) { m_camPivot = centre; });
    m_gui3d = gui;
  }
  if (engine::Camera* cam = Cam()) m_camPivot = cam->transform().position() + cam->transform().forward() * 100;
  if (LE_GUIInterface* ui = LE_GUIInterface::Instance.get()) {
    ui->events.OnUndoBtn.subscribe(*this, [this] { Undo(); });
    ui->events.OnRedoBtn.subscribe(*this, [this] { Redo(); });
  }
}

engine::Camera* LE_LevelEditorMain::Cam() const {
  if (engine::Camera* c = m_cam.get()) return c;
  return engine::Camera::main();
}

void LE_LevelEditorMain::SetCam(engine::Camera* cam) { m_cam = cam; }

LE_GUI3dObject* LE_LevelEditorMain::ObjectGUI() const { return m_gui3d.get(); }

bool LE_LevelEditorMain::IsUndoable() const { return UR_CommandMgr::Instance().IsUndoable(); }
bool LE_LevelEditorMain::Undo() { return UR_CommandMgr::Instance().Undo(); }
bool LE_LevelEditorMain::IsRedoable() const { return UR_CommandMgr::Instance().IsRedoable(); }
bool LE_LevelEditorMain::Redo() { return UR_CommandMgr::Instance().Redo(); }

void LE_LevelEditorMain::SetCursorPosition(engine::Vector3 screen) {
  if (LE_GUI3dObject* gui = m_gui3d.get()) gui->SetCursorPosition(screen, Cam());
}

void LE_LevelEditorMain::SetIsCursorAction(bool action) {
  if (LE_GUI3dObject* gui = m_gui3d.get()) gui->m_isCursorAction = action;
}

void LE_LevelEditorMain::undoKeys() {
  if ((ACTIVE_KEY_COMBOS & (LE_KEY_UNDO | LE_KEY_REDO)) == 0) return;
  engine::Keyboard* keyboard = engine::InputSystem::current().device<engine::Keyboard>();
  if (!keyboard) return;
  const bool z = keyboard->isDown("z"), y = keyboard->isDown("y");
  // A key acts when it is let go.
  if (m_zWasDown && !z) Undo();
  if (m_yWasDown && !y) Redo();
  m_zWasDown = z;
  m_yWasDown = y;
}

void LE_LevelEditorMain::update() {
  if (!m_isReady) {
    m_logicLevel = std::make_unique<LE_LogicLevel>(m_levelConfig);
    if (LE_GUI3dObject* gui = m_gui3d.get()) m_logicObjects = std::make_unique<LE_LogicObjects>(*gui);
    m_isReady = true;
    auto pending = std::move(m_executeWhenReady);
    m_executeWhenReady.clear();
    for (auto& action : pending)
      if (action) action();
  }
  undoKeys();
  if (GridManager* grid = GridManager::Instance.get()) grid->UpdateGrid();
}

void LE_LevelEditorMain::onDestroy() {
  m_logicObjects.reset();
  m_logicLevel.reset();
  if (Instance.raw() == this) Instance.reset();
}

void LE_LevelEditorMain::ExecuteWhenReady(std::function<void()> action) {
  if (m_isReady) {
    if (action) action();
    return;
  }
  m_executeWhenReady.push_back(std::move(action));
}

LE_LoadEvent LE_LevelEditorMain::GetLoadEvent() {
  if (!m_logicLevel) {
    engine::Log::error("LE_LevelEditorMain: GetLoadEvent: the editor is not set up yet!");
    return {};
  }
  return m_logicLevel->GetLoadEvent();
}
