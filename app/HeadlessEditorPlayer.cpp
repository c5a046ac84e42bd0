#include "app/HeadlessEditorPlayer.h"

#include "app/HeadlessDriver.h"
#include "app/Scenes.h"
#include "core/config/CarsContainer.h"
#include "core/config/ConfigContainer.h"
#include "core/startup/LoadingScreen.h"
#include "editor/levels/ExampleGame_LoadSave.h"
#include "editor/levels/LE_SaveLoad.h"
#include "editor/levels/LevelBlocks.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/RectTransform.h"
#include "race/run/Finish.h"
#include "race/run/SpawnpointInjecter.h"
#include "race/run/TrackDataBus.h"
#include "vehicle/GameLayers.h"
#include "vehicle/physics/OndrimaVehicleController.h"
#include "vehicle/run/PlayerSetup.h"
#include "editor/game/ExampleGame_Editor.h"
#include "editor/kit/LE_GUI3dObject.h"
#include "editor/kit/LE_GUIInterface.h"
#include "editor/kit/LE_GUIInterface_uGUIimpl.h"
#include "editor/kit/LE_LevelEditorMain.h"
#include "editor/kit/LE_ObjectEditHandle.h"
#include "editor/kit/LE_ObjectPrefabNode.h"
#include "editor/game/NavigatorItem.h"
#include "engine/base/Log.h"
#include "engine/camera/Camera.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "race/run/TrackPieces.h"

using engine::Vector3;

namespace {
const std::string kStraight = std::string(TrackPieces::kRoadFolder) + "Straight";
const std::string kCurveRight = std::string(TrackPieces::kRoadFolder) + "CurveLargeRight";
const std::string kSlopeUp = std::string(TrackPieces::kRoadFolder) + "SlopeUp";
const std::string kCone = std::string(TrackPieces::kPropsFolder) + "Cone";
constexpr int kRoadEnd = 1;  // the exit point of road and run pieces

LE_GUIInterface_uGUIimpl* answers() { return engine::findObjectOfType<LE_GUIInterface_uGUIimpl>(); }

// The palette button of a template (its entry's object is named after the resource path), pressing the
// root entry that shows it first when its chapter is hidden.
engine::Button* paletteButton(const std::string& path) {
  for (LE_ObjectPrefabNode* node : engine::findObjectsOfType<LE_ObjectPrefabNode>(true)) {
    LE_Object* object = node->m_data.m_object.get();
    if (!object || object->gameObject().name() != path) continue;
    if (!node->gameObject().activeInHierarchy()) {
      // Its chapters belong to another root: the root entries switch them in.
      for (NavigatorItem* item : engine::findObjectsOfType<NavigatorItem>()) {
        if (engine::Button* b = item->Button.get()) b->click();
        if (node->gameObject().activeInHierarchy()) break;
      }
    }
    if (node->gameObject().activeInHierarchy()) return node->getComponent<engine::Button>();
  }
  return nullptr;
}
}  // namespace

LE_LevelEditorMain* HeadlessEditorPlayer::main() const { return LE_LevelEditorMain::Instance.get(); }
LE_GUI3dObject* HeadlessEditorPlayer::gui() const { return LE_GUI3dObject::Instance.get(); }

void HeadlessEditorPlayer::frames(int n) { engine_.runFrames(n); }

bool HeadlessEditorPlayer::fail(const std::string& what) {
  story_.push_back("editor: " + what);
  engine::Log::error("HeadlessEditorPlayer: " + what);
  return false;
}

Vector3 HeadlessEditorPlayer::screenPoint(Vector3 world) const {
  LE_LevelEditorMain* m = main();
  engine::Camera* cam = m ? m->Cam() : nullptr;
  if (!cam) return {};
  Vector3 s = cam->worldToScreenPoint(world);
  s.z = 0;
  return s;
}

bool HeadlessEditorPlayer::WaitForEditor() {
  for (int i = 0; i < 200 && !(main() && main()->IsReady() && gui()); ++i) frames(1);
  if (!(main() && main()->IsReady() && gui())) return fail("the editor scene did not come up");
  // The palette shows its first root a moment after the start.
  frames(10);
  return true;
}

LE_Object* HeadlessEditorPlayer::DropFromPalette(const std::string& resourcePath, Vector3 worldTarget) {
  LE_LevelEditorMain* m = main();
  LE_GUIInterface_uGUIimpl* hands = answers();
  LE_GUI3dObject* g = gui();
  if (!m || !hands || !g) return fail("no editor to drop '" + resourcePath + "' into"), nullptr;
  engine::Button* button = paletteButton(resourcePath);
  if (!button || !button->click()) return fail("the palette has no button for '" + resourcePath + "'"), nullptr;
  LE_Object* before = g->SelectedObject();
  // Down on the button, over the level, then let go at the target.
  hands->m_isObjectDragged = true;
  hands->m_isCursorOverUI = false;
  const Vector3 to = screenPoint(worldTarget);
  for (int i = 0; i < 3; ++i) {
    m->SetCursorPosition(to);
    frames(1);
  }
  hands->m_isObjectDragged = false;
  m->SetCursorPosition(to);
  frames(1);
  LE_Object* placed = g->SelectedObject();
  if (!placed || placed == before || placed->gameObject().name() != resourcePath)
    return fail("dropping '" + resourcePath + "' placed nothing (" + hands->m_draggableObjectMessage + ")"), nullptr;
  story_.push_back("editor: dropped " + resourcePath);
  return placed;
}

bool HeadlessEditorPlayer::Tap(LE_Object& object) {
  LE_LevelEditorMain* m = main();
  LE_GUI3dObject* g = gui();
  if (!m || !g) return false;
  if (g->SelectedObject() == &object) return true;
  m->SetCursorPosition(screenPoint(object.transform().position() + Vector3(0, 0.2f, 0)));
  m->SetIsCursorAction(true);
  frames(1);
  if (g->SelectedObject() != &object) return fail("tapping " + object.gameObject().name() + " did not select it");
  return true;
}

bool HeadlessEditorPlayer::MoveWithHandle(LE_Object& object, int axis, float metres) {
  LE_GUIInterface* ui = LE_GUIInterface::Instance.get();
  if (!ui || !Tap(object)) return false;
  ui->OnObjectEditModeBtn(static_cast<int>(LE_EObjectEditMode::MOVE));
  frames(1);
  LE_ObjectEditHandle* handle = object.EditHandle();
  if (!handle || !handle->BeginDrag(axis)) return fail("no move handle on " + object.gameObject().name());
  for (int i = 0; i < 4; ++i) {
    handle->Drag(metres / 4);
    frames(1);
  }
  handle->EndDrag();
  frames(1);
  story_.push_back("editor: moved " + object.gameObject().name());
  return true;
}

bool HeadlessEditorPlayer::TurnWithHandle(LE_Object& object, float degrees) {
  LE_GUIInterface* ui = LE_GUIInterface::Instance.get();
  if (!ui || !Tap(object)) return false;
  ui->OnObjectEditModeBtn(static_cast<int>(LE_EObjectEditMode::ROTATE));
  frames(1);
  LE_ObjectEditHandle* handle = object.EditHandle();
  if (!handle || !handle->BeginDrag(1)) return fail("no turn handle on " + object.gameObject().name());
  for (int i = 0; i < 3; ++i) {
    handle->Drag(degrees / 3);
    frames(1);
  }
  handle->EndDrag();
  frames(1);
  ui->OnObjectEditModeBtn(static_cast<int>(LE_EObjectEditMode::MOVE));
  story_.push_back("editor: turned " + object.gameObject().name());
  return true;
}

LE_Object* HeadlessEditorPlayer::AttachAtRoadEnd(LE_Object& piece, const std::string& resourcePath) {
  LE_GUI3dObject* g = gui();
  if (!g) return nullptr;
  S_SnapToObject* end = piece.m_objectSnapPoints.size() > kRoadEnd ? piece.m_objectSnapPoints[kRoadEnd].get() : nullptr;
  if (!end || !end->gameObject().activeInHierarchy())
    return fail(piece.gameObject().name() + " has no open road end"), nullptr;
  for (std::size_t i = 0; i < end->m_prefabs.size(); ++i) {
    if (end->m_prefabs[i].m_prefabResourcePath != resourcePath) continue;
    end->OnEntryClicked(i);
    frames(1);
    LE_Object* attached = g->SelectedObject();
    if (!attached || attached == &piece) return fail("attaching " + resourcePath + " made nothing"), nullptr;
    story_.push_back("editor: attached " + resourcePath);
    return attached;
  }
  return fail(resourcePath + " cannot be attached to " + piece.gameObject().name()), nullptr;
}

bool HeadlessEditorPlayer::Undo() {
  LE_GUIInterface* ui = LE_GUIInterface::Instance.get();
  if (!ui || !main() || !main()->IsUndoable()) return false;
  ui->OnUndoBtn();
  frames(1);
  story_.push_back("editor: undo");
  return true;
}

bool HeadlessEditorPlayer::Redo() {
  LE_GUIInterface* ui = LE_GUIInterface::Instance.get();
  if (!ui || !main() || !main()->IsRedoable()) return false;
  ui->OnRedoBtn();
  frames(1);
  story_.push_back("editor: redo");
  return true;
}

bool HeadlessEditorPlayer::Save() {
  ExampleGame_Editor* editor = ExampleGame_Editor::S.get();
  if (!editor) return fail("no level store in the editor scene");
  const int before = editor->m_lastSaveFrame;
  editor->Save();
  frames(2);
  if (editor->m_lastSaveFrame == before) return fail("the save button saved nothing");
  story_.push_back("editor: saved");
  return true;
}

bool HeadlessEditorPlayer::BuildRaceTrack() {
  if (!WaitForEditor()) return false;
  LE_Object* start = DropFromPalette(TrackPieces::kStart, {0, 0, 0});
  if (!start) return false;
  LE_Object* cone = DropFromPalette(kCone, {14, 0, 12});
  if (!cone || !MoveWithHandle(*cone, 0, 4) || !TurnWithHandle(*cone, 45)) return false;

  LE_Object* last = start;
  auto attach = [&](const std::string& path) {
    LE_Object* next = last ? AttachAtRoadEnd(*last, path) : nullptr;
    if (next) last = next;
    return next != nullptr;
  };
  if (!attach(kStraight) || !attach(kStraight)) return false;
  // A wrong piece, taken off and put back by the history, then off again.
  LE_Object* road = last;
  if (!attach(kSlopeUp)) return false;
  if (!Undo()) return fail("the undo of the slope did nothing");
  if (!Redo()) return fail("the redo of the slope did nothing");
  if (!Undo()) return fail("the second undo of the slope did nothing");
  last = road;
  if (!attach(kCurveRight) || !attach(kStraight) || !attach(TrackPieces::kCheckpoint) || !attach(kStraight) ||
      !attach(kStraight) || !attach(TrackPieces::kFinish))
    return false;
  return Save();
}

HeadlessEditorPlayer::Session HeadlessEditorPlayer::PlaySession(const std::string& trackName) {
  Session out;
  TrackData& run = TrackDataBus::Instance().Data;
  run = TrackData{};  // a new track of the player's own, not the career run the start-up left
  run.TrackName = trackName;
  run.CustomData.TrackType = TrackType::Race;
  run.CustomData.BiomeType = BiomeType::Day;
  if (LoadingScreen* screen = LoadingScreen::Instance.get())
    screen->LoadEditorHere(false);
  else
    engine_.scenes().loadScene(Scenes::kLevelEditorScene);
  if (!BuildRaceTrack()) return out;
  frames(10);
  LevelBytes stored = ExampleGame_LoadSave::LoadCorName(trackName);
  if (!stored) return fail("the saved track '" + trackName + "' cannot be read back"), out;
  const engine::Bytes data = stored->first;
  out.savedBytes = data.size();
  out.objects = LevelBlocks::readData(data).block.objects.size();

  // The test drive: the stored track built as a run builds it, the starter car at its start.
  engine_.scenes().unloadScene(Scenes::kLevelEditorScene);
  for (LE_Object* o : engine::findObjectsOfType<LE_Object>(true)) engine::GameObject::destroy(o->gameObject());
  frames(1);
  static const TerrainTextures none;
  static const std::vector<engine::Vector2> noVectors;
  auto level = LE_SaveLoad::LoadLevelDataFromByteArray(&data, GameLayers::Terrain, &none, &noVectors, &noVectors);
  if (!level || !SpawnpointInjecter::Instance) return fail("the saved track has no start to drive from"), out;
  LE_SaveLoad::DisableLevelEditing(*level);
  if (!HeadlessDriver::UseStarterCar()) return fail("no starter car to test-drive with"), out;
  engine::Transform& spawn = SpawnpointInjecter::Instance->GetSpawnpoint();
  {
    engine::ConstructionScope scope;
    auto& spawnObject = engine::GameObject::create("TestDriveSpawn");
    spawnObject.transform().setPositionAndRotation(spawn.position(), spawn.rotation());
    spawnObject.addComponent<SpawnpointInjecter>();
    auto& hud = engine::GameObject::create("TestDriveHUD");
    auto& setup = engine::GameObject::create("PlayerSetup").addComponent<PlayerSetup>();
    setup._steeringSlider = &engine::GameObject::createChild(hud, "SteeringSlider").addComponent<engine::Slider>();
    setup._steeringButtons = {&engine::GameObject::createChild(hud, "Left"), &engine::GameObject::createChild(hud, "Right")};
    setup._brakesButton = &engine::GameObject::createChild(hud, "Brake").addComponent<engine::RectTransform>();
    setup._speedText = &engine::GameObject::createChild(hud, "Speed").addComponent<engine::Text>();
  }
  frames(1);
  auto* controller = Tarvik::OndrimaVehicleController::Instance.get();
  auto& input = engine::InputSystem::current();
  engine::Keyboard* keyboard = input.device<engine::Keyboard>();
  if (!keyboard) keyboard = &input.addDevice<engine::Keyboard>();
  if (!controller) return fail("the test drive made no car"), out;
  HeadlessDriver driver(*keyboard);
  if (!driver.Begin(controller->transform().position(), TrackType::Race)) return fail("the driver found no road"), out;
  auto finishes = engine::findObjectsOfType<Finish>();
  if (finishes.empty()) return fail("the track has no finish"), out;
  const TrackRoute& route = *driver.Route();
  const float finish = route.samples()[static_cast<std::size_t>(route.Nearest(finishes.front()->transform().position()))].distance;
  const float begin = engine::Time::time();
  while (engine::Time::time() - begin < 120 && driver.Progress() < finish) {
    controller = Tarvik::OndrimaVehicleController::Instance.get();
    if (!controller) return fail("the car is gone"), out;
    driver.Drive(&controller->transform(), controller->getComponent<engine::Rigidbody>(), controller->steerInput);
    frames(1);
  }
  driver.Stop();
  out.runSeconds = engine::Time::time() - begin;
  if (driver.Progress() < finish) return fail("the test drive did not reach the finish"), out;
  story_.push_back("editor: test drive reached the finish");
  out.ok = true;
  return out;
}
