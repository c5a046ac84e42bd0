/*
 * Sets up the level editor scene, drives it each frame and carries out the camera moves the input
 * devices ask for. start prepares the palette, the undo history, the object GUI and the devices;
 * the first update makes the level logic and then the object logic, and runs the actions queued by
 * ExecuteWhenReady. After that each update refreshes the object logic, the undo keys, the camera
 * pivot and the grid in turn. The camera methods share m_camPivot, which orbiting turns about,
 * focusing replaces and UpdateCameraPivotPoint keeps in front of the view.
 */
#include "editor/kit/LE_LevelEditorMain.h"

#include <algorithm>
#include <cmath>

#include "editor/game/GridManager.h"
#include "editor/game/LevelEditorManager.h"
#include "editor/kit/CPG_CameraPerspectiveGizmo.h"
#include "editor/kit/LE_GUI3dObject.h"
#include "editor/kit/LE_GUIInterface.h"
#include "editor/kit/UR_CommandMgr.h"
#include "core/config/ConfigContainer.h"
#include "core/config/MiscConfig.h"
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
  // Without a palette manager this step is skipped silently; a root that does not resolve is
  // logged, and the set-up goes on in both cases.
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
  // Widened before multiplying: 128 megabytes are 134217728 bytes, but 2048 would already overflow
  // a 32-bit int.
  undo.SetStoredBytesLimit(static_cast<std::int64_t>(UNDO_REDO_MEMORY_LIMIT) * 1048576);
  LE_EventInterface::OnLoadedLevelInEditor.subscribe(*this, [] { UR_CommandMgr::Instance().Reset(); });
  if (IS_OBJECT_EDITOR) {
    LE_GUI3dObject* gui = LE_GUI3dObject::Instance.get();
    // An object GUI already in the scene is reused; otherwise one is added to this object.
    if (!gui) gui = &gameObject().addComponent<LE_GUI3dObject>();
    gui->TERRAIN_LAYER = TERRAIN_LAYER;
    // Each bit is tested by itself: combos of 13 (1 + 4 + 8) turn focus on and leave duplicate
    // off.
    gui->m_isFocusKeyComboActive = (ACTIVE_KEY_COMBOS & LE_KEY_FOCUS) != 0;
    gui->m_isDuplicateKeyComboActive = (ACTIVE_KEY_COMBOS & LE_KEY_DUPLICATE) != 0;
    gui->OnFocused.subscribe(*this, [this](engine::Vector3 centre, float size) { OnGUI3dObjectFocused(centre, size); });
    m_gui3d = gui;
  }
  // The first pivot lies 100 units ahead, so orbiting has a centre before anything was focused.
  if (engine::Camera* cam = Cam()) m_camPivot = cam->transform().position() + cam->transform().forward() * 100;
  // The devices that move the cursor and the camera.
  gameObject().addComponent<LE_InputDeviceTouchscreen>().m_inputHandler = this;
  gameObject().addComponent<LE_InputDeviceMouse>().m_inputHandler = this;
  gameObject().getComponent<LE_InputDeviceMouse>()->m_wheelSensitivity = MOUSE_WHEEL_SENSITIVITY;
  gameObject().addComponent<LE_InputDeviceKeyboard>().m_inputHandler = this;
  if (LE_GUIInterface* ui = LE_GUIInterface::Instance.get()) {
    ui->events.OnUndoBtn.subscribe(*this, [this] { Undo(); });
    ui->events.OnRedoBtn.subscribe(*this, [this] { Redo(); });
  }
}

// The camera given to SetCam wins, then the main one. The result can be null, which the camera
// methods below test before use.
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
  // Without IS_OBJECT_EDITOR start sets no object GUI, and cursor calls have no effect.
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
  // Stored after the tests, which detect a release by comparing with the previous frame.
  m_zWasDown = z;
  m_yWasDown = y;
}

void LE_LevelEditorMain::update() {
  if (!m_isReady) {
    // The level logic comes first: the LE_LogicObjects constructor looks it up through
    // LE_LogicLevel::S to install its snapping callback.
    m_logicLevel = std::make_unique<LE_LogicLevel>(m_levelConfig);
    if (LE_GUI3dObject* gui = m_gui3d.get()) m_logicObjects = std::make_unique<LE_LogicObjects>(*gui);
    // Set before the queue runs, so an action that itself calls ExecuteWhenReady is carried out at
    // once instead of being queued after the only pass.
    m_isReady = true;
    if (IS_WITH_CAMERA_PERSPECTIVE_GIZMO)
      m_cameraPerspectiveGizmo = CPG_CameraPerspectiveGizmo::Create(Cam(), CAMERA_PERSPECTIVE_GIZMO_LAYER);
    // The queue is moved to a local, so the loop does not walk a member that an action could
    // reach.
    auto pending = std::move(m_executeWhenReady);
    m_executeWhenReady.clear();
    for (auto& action : pending)
      if (action) action();
  }
  if (m_logicObjects) m_logicObjects->Update();
  undoKeys();
  UpdateCameraPivotPoint();
  if (GridManager* grid = GridManager::Instance.get()) grid->UpdateGrid();
}

void LE_LevelEditorMain::onDestroy() {
  // Taken down in the reverse of the order in which they were made.
  m_logicObjects.reset();
  m_logicLevel.reset();
  if (Instance.raw() == this) Instance.reset();
}

void LE_LevelEditorMain::ExecuteWhenReady(std::function<void()> action) {
  if (m_isReady) {
    if (action) action();
    return;
  }
  // Queued actions run in the order they were added; an empty one is accepted here and skipped
  // when its turn comes.
  m_executeWhenReady.push_back(std::move(action));
}

LE_LoadEvent LE_LevelEditorMain::GetLoadEvent() {
  if (!m_logicLevel) {
    engine::Log::error("LE_LevelEditorMain: GetLoadEvent: the editor is not set up yet!");
    return {};
  }
  return m_logicLevel->GetLoadEvent();
}

// ---- the camera ----

namespace {
using engine::Vector3;
// Looks along the camera's own forward again with world up (or down, for a camera upside down), so a turn
// never leaves it rolled. Straight up or down there is no such up: the turn's own pose stays.
void levelRoll(engine::Transform& t, Vector3 target) {
  const Vector3 dir = target - t.position();
  const Vector3 up = t.up().y > 0 ? Vector3(0, 1, 0) : Vector3(0, -1, 0);
  // For unit vectors this is the squared sine of the angle between them, so the limit means within
  // about a millionth of a radian of vertical, where lookAt would have no usable up.
  if (Vector3::cross(dir.normalized(), up).sqrMagnitude() < 1e-12f) return;
  t.lookAt(target, up);
}
}  // namespace

// Moves by the difference of the two points, taken in camera axes. A perspective camera simply
// shifts; an orthographic one shifts sideways and zooms for the forward part, since moving along
// its view would not change the size of the picture.
void LE_LevelEditorMain::MoveCamera(Vector3 from, Vector3 to) {
  engine::Camera* cam = Cam();
  if (!IS_CAMERA_MOVEMENT || !cam) return;
  engine::Transform& t = cam->transform();
  Vector3 w = t.transformDirection(to - from);
  if (cam->orthographic) {
    const float width = static_cast<float>(std::max(1, engine::Camera::screenWidth()));
    const Vector3 forward = t.forward();
    // The forward part is taken out of the move and becomes zoom. With size 50, width 1000 and f =
    // 100 the size becomes 50 - 100 * 50 / 1000 = 45, and a sideways move of 100 is then scaled to
    // 100 * 45 / 1000 = 4.5 units.
    const float f = Vector3::dot(w, forward);
    w = w - forward * f;
    const float size = cam->orthographicSize;
    cam->orthographicSize = engine::math::clamp(size - f * size / width, 5.0f, 1000.0f);
    w = w * (cam->orthographicSize / width);
  }
  t.setPosition(t.position() + w);
}

// Turns the camera by the angle between the view rays through the two screen points. The angle is
// negated, so with a combined speed factor of 1 what was under the first point comes under the
// second.
void LE_LevelEditorMain::RotateCamera(Vector3 from, Vector3 to) {
  engine::Camera* cam = Cam();
  if (!IS_CAMERA_MOVEMENT || !cam) return;
  const auto* settings = ConfigContainer::GetConfigFile<EditorControlsSettings>();
  if (!settings) return;
  engine::Transform& t = cam->transform();
  const engine::Ray a = cam->screenPointToRay(from), b = cam->screenPointToRay(to);
  Vector3 u = a.direction, v = b.direction;
  // Orthographic rays are parallel and would give an angle of zero, so directions from the camera
  // to points 100 units along the rays are used instead.
  if (cam->orthographic) {
    u = (a.getPoint(100) - t.position()).normalized();
    v = (b.getPoint(100) - t.position()).normalized();
  }
  const float lengths = u.magnitude() * v.magnitude();
  const float angle = lengths < 1e-15f ? 0.0f : Vector3::angle(u, v);
  Vector3 axis = Vector3::cross(u, v).normalized();
  const Vector3 forward = t.forward();
  if (std::abs(forward.y) > 0.9f) {
    // Near straight up or down a turn about the view's own right axis only: no roll.
    const float k = (1 - std::abs(forward.y)) / 0.1f;
    const Vector3 right = t.right();
    axis = axis - (axis - right * Vector3::dot(axis, right)) * (1 - k * k);
  }
  // Equal points, or a turn whose axis was faded away entirely, leave the camera as it is.
  if (axis.sqrMagnitude() < 1e-12f || angle == 0) return;
  t.rotate(axis, -angle * settings->MaxRotationSpeed * settings->RotationSpeed, engine::Space::World);
  levelRoll(t, t.position() + t.forward());
}

void LE_LevelEditorMain::RotateCameraAroundPivot(Vector3 from, Vector3 to) {
  engine::Camera* cam = Cam();
  if (!IS_CAMERA_MOVEMENT || !cam) return;
  engine::Transform& t = cam->transform();
  const float w = static_cast<float>(std::max(1, engine::Camera::screenWidth()));
  const float h = static_cast<float>(std::max(1, engine::Camera::screenHeight()));
  // A drag over the full height or width turns by 300 degrees: 108 pixels on a screen 1080 high
  // give 30. The second turn uses the up axis as the first one left it.
  t.rotateAround(m_camPivot, t.right(), (to.y - from.y) / h * 300);
  t.rotateAround(m_camPivot, t.up(), (to.x - from.x) / w * -300);
  // Aims at the pivot itself, so the orbit ends with the pivot in the centre of the view.
  levelRoll(t, m_camPivot);
}

void LE_LevelEditorMain::UpdateCameraPivotPoint() {
  engine::Camera* cam = Cam();
  if (!cam) return;
  const engine::Transform& t = cam->transform();
  const Vector3 p = t.position(), forward = t.forward();
  float dist = Vector3::dot(m_camPivot - p, forward);
  // A pivot behind the camera is put back in front: a distance of -2 places it 3.5 units ahead.
  if (dist < 1) {
    m_camPivot = p + forward * (1.5f - dist);
    dist = Vector3::dot(m_camPivot - p, forward);
  }
  // As forward has length 1, this is the pivot's distance from the view line. Up to 1 unit is
  // tolerated; beyond that the pivot moves onto the line at the same depth.
  if (Vector3::cross(m_camPivot - p, forward).magnitude() > 1) m_camPivot = p + forward * dist;
}

CPG_CameraPerspectiveGizmo* LE_LevelEditorMain::CameraPerspectiveGizmo() const { return m_cameraPerspectiveGizmo.get(); }

void LE_LevelEditorMain::OnGUI3dObjectFocused(Vector3 centre, float size) {
  m_camPivot = centre;
  engine::Camera* cam = Cam();
  CPG_CameraPerspectiveGizmo* gizmo = m_cameraPerspectiveGizmo.get();
  // Every focus moves the pivot, but the camera is placed here only when it is orthographic and
  // there is a gizmo to supply the offset.
  if (!cam || !cam->orthographic || !gizmo) return;
  engine::Transform& t = cam->transform();
  // The absolute value keeps the camera on the near side of the centre: an offset of -500 with
  // size 20 puts it 480 units back.
  t.setPosition(m_camPivot - t.forward() * std::abs(gizmo->m_orthoOffset + size));
  cam->orthographicSize = size;
}
