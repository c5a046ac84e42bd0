/*
 * Works the level editor through a simulated touchscreen: it finds widgets and objects on the
 * screen, puts touches there, runs frames and then reads the editor's state to see whether the
 * touch had its effect. Small gestures (tap, drag, hold) carry the editing steps; BuildRaceTrack
 * strings these into a track, and PlaySession adds the track's settings, a read-back of the saved
 * bytes and a test drive. The steps lean on the editor's selection: a dropped or attached piece is
 * recognised as the newly selected object. WaitForEditor has to succeed before the other steps can
 * work. Results and failures go into one shared story, and a failed step ends BuildRaceTrack.
 */
#include "app/HeadlessEditorPlayer.h"

#include "app/HeadlessDriver.h"
#include "app/HeadlessRun.h"
#include "app/Scenes.h"
#include "core/config/CarsContainer.h"
#include "core/startup/LoadingScreen.h"
#include "editor/levels/ExampleGame_LoadSave.h"
#include "editor/levels/LevelBlocks.h"
#include "engine/base/Text.h"
#include "race/records/LocalPaths.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/RectTransform.h"
#include "race/run/StartRace.h"
#include "race/run/TrackDataBus.h"
#include "editor/game/ExampleGame_Editor.h"
#include "editor/kit/LE_GUI3dObject.h"
#include "editor/kit/LE_GUIInterface.h"
#include "editor/kit/LE_GUIInterface_uGUIimpl.h"
#include "editor/kit/LE_LevelEditorMain.h"
#include "editor/kit/LE_ObjectEditHandle.h"
#include "editor/kit/LE_ObjectPrefabNode.h"
#include "editor/game/NavigatorItem.h"
#include "editor/game/LevelEditorManager.h"
#include "engine/base/Log.h"
#include "engine/camera/Camera.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiDriver.h"
#include "editor/kit/S_SnapToObject.h"
#include <algorithm>
#include <filesystem>
#include <functional>
#include <cmath>
#include "race/run/TrackPieces.h"

using engine::Vector3;

namespace {
const std::string kStraight = std::string(TrackPieces::kRoadFolder) + "Straight";
const std::string kCurveRight = std::string(TrackPieces::kRoadFolder) + "CurveLargeRight";
const std::string kSlopeUp = std::string(TrackPieces::kRoadFolder) + "SlopeUp";
const std::string kCone = std::string(TrackPieces::kPropsFolder) + "Cone";
const std::string kFlag = std::string(TrackPieces::kPropsFolder) + "Flag";
constexpr int kRoadEnd = 1;  // the exit point of road and run pieces

LE_GUIInterface_uGUIimpl* answers() { return engine::findObjectOfType<LE_GUIInterface_uGUIimpl>(); }

// The palette button of a template (its entry's object is named after the resource path); `press` taps the
// root entries that show its chapter first when it is hidden.
engine::Button* paletteButton(const std::string& path, const std::function<void(engine::GameObject&)>& press) {
  // The search takes in inactive nodes, because the entry wanted may sit in a chapter that is
  // hidden at the moment. The navigator items below are searched without that flag, since they
  // have to be tapped on the screen.
  for (LE_ObjectPrefabNode* node : engine::findObjectsOfType<LE_ObjectPrefabNode>(true)) {
    LE_Object* object = node->m_data.m_object.get();
    if (!object || object->gameObject().name() != path) continue;
    if (!node->gameObject().activeInHierarchy()) {
      // Taps the root entries one after another until the node becomes visible. If none of them
      // shows it, the search goes on with the next node of the same name and may end in nullptr.
      for (NavigatorItem* item : engine::findObjectsOfType<NavigatorItem>()) {
        press(item->gameObject());
        if (node->gameObject().activeInHierarchy()) break;
      }
    }
    if (node->gameObject().activeInHierarchy()) return node->getComponent<engine::Button>();
  }
  return nullptr;
}
}  // namespace

// The singletons are looked up at every call and not kept, as they exist only while an editor is
// up; callers have to expect null.
LE_LevelEditorMain* HeadlessEditorPlayer::main() const { return LE_LevelEditorMain::Instance.get(); }
LE_GUI3dObject* HeadlessEditorPlayer::gui() const { return LE_GUI3dObject::Instance.get(); }

HeadlessEditorPlayer::HeadlessEditorPlayer(engine::Engine& engine)
    : engine_(engine), frame_([&engine] { engine.runFrame(); }) {}

void HeadlessEditorPlayer::frames(int n) {
  for (int i = 0; i < n; ++i) frame_();
}

// Returns false so that a bool step can end with `return fail(...)`. Steps that return a pointer
// or a Session use the comma form, `return fail(...), nullptr`, to log and still give back their
// own type.
bool HeadlessEditorPlayer::fail(const std::string& what) {
  story_.push_back("editor: " + what);
  engine::Log::error("HeadlessEditorPlayer: " + what);
  return false;
}

// Without an editor camera the result is the zero point, which a caller cannot tell from a real
// screen position. Depth is dropped because touches are flat.
Vector3 HeadlessEditorPlayer::screenPoint(Vector3 world) const {
  LE_LevelEditorMain* m = main();
  engine::Camera* cam = m ? m->Cam() : nullptr;
  if (!cam) return {};
  Vector3 s = cam->worldToScreenPoint(world);
  s.z = 0;
  return s;
}

bool HeadlessEditorPlayer::WaitForEditor() {
  // The condition is tested before a frame is run, so an editor that is already up costs no frames
  // here; one that is not gets at most 200.
  for (int i = 0; i < 200 && !(main() && main()->IsReady() && gui()); ++i) frames(1);
  if (!(main() && main()->IsReady() && gui())) return fail("the editor scene did not come up");
  // The palette shows its first root (and chooses its first entry) a moment after the start.
  frames(static_cast<int>(LevelEditorManager::kFirstRootDelay / engine::Time::kFixedDeltaTime) + 5);
  return true;
}

namespace {
// Reuses the input system's touchscreen and adds one on first need, so that a touch begun in one
// call can be moved and ended through the same device.
engine::Touchscreen& touchscreen() {
  auto& input = engine::InputSystem::current();
  if (auto* ts = input.device<engine::Touchscreen>()) return *ts;
  return input.addDevice<engine::Touchscreen>();
}
engine::Vector2 flat(Vector3 v) { return {v.x, v.y}; }
engine::Vector2 centreOf(const engine::GameObject& o) {
  const engine::Rect r = engine::ui::screenRect(o);
  return {r.x + r.width / 2, r.y + r.height / 2};
}
}  // namespace

// Press and release fall in separate frames: with both in the same frame, the interface would have
// no frame in which the finger is down.
void HeadlessEditorPlayer::tapAt(engine::Vector2 at) {
  engine::Touchscreen& ts = touchscreen();
  ts.beginTouch(0, at);
  frames(1);
  ts.endTouch(0);
  frames(1);
}

void HeadlessEditorPlayer::dragAlong(engine::Vector2 from, engine::Vector2 to, int steps) {
  engine::Touchscreen& ts = touchscreen();
  ts.beginTouch(0, from);
  frames(1);
  for (int i = 1; i <= steps; ++i) {
    // The last step has i equal to steps, so the finger reaches `to` exactly before it lifts. With
    // 8 steps the drag takes 10 frames: one for the press, eight for the moves, one for the
    // release.
    ts.moveTouch(0, engine::Vector2::lerp(from, to, static_cast<float>(i) / static_cast<float>(steps)));
    frames(1);
  }
  ts.endTouch(0);
  frames(1);
}

// True means that the widget was visible and its centre was touched, not that it reacted. Callers
// check the effect themselves, as Save does with the save frame.
bool HeadlessEditorPlayer::tapWidget(const char* name) {
  engine::GameObject* o = engine::ui::findObject(name);
  if (!o || !o->activeInHierarchy()) return fail(std::string("no ") + name + " on the screen");
  tapAt(centreOf(*o));
  return true;
}

bool HeadlessEditorPlayer::holdWidget(const char* name, int n) {
  engine::GameObject* o = engine::ui::findObject(name);
  if (!o || !o->activeInHierarchy()) return fail(std::string("no ") + name + " on the screen");
  engine::Touchscreen& ts = touchscreen();
  // Holds with finger 1, while taps and drags use finger 0. The centre is taken once, so the touch
  // does not follow a widget that moves during the hold.
  ts.beginTouch(1, centreOf(*o));
  frames(n);
  ts.endTouch(1);
  frames(1);
  return true;
}

// Three stages: show and tap the palette button, find the icon that the choice brings up, and drag
// that icon to the target's screen point. The target has to be in the camera's view, as the drop
// is made by screen position.
LE_Object* HeadlessEditorPlayer::DropFromPalette(const std::string& resourcePath, Vector3 worldTarget) {
  LE_GUI3dObject* g = gui();
  if (!main() || !g) return fail("no editor to drop '" + resourcePath + "' into"), nullptr;
  engine::Button* button = paletteButton(resourcePath, [this](engine::GameObject& entry) {
    frames(1);  // laid out
    tapAt(centreOf(entry));
  });
  if (!button) return fail("the palette has no button for '" + resourcePath + "'"), nullptr;
  frames(1);  // the palette lays out what its root shows
  tapAt(centreOf(button->gameObject()));
  engine::GameObject* icon = engine::ui::findObject("DragIcon");
  if (!icon || !icon->activeInHierarchy()) return fail("choosing '" + resourcePath + "' showed no icon to drag"), nullptr;
  // Remembered before the drag, so that a drop that places nothing is not mistaken for a success
  // when an object of the same template was already selected.
  LE_Object* before = g->SelectedObject();
  // The icon, dragged over the level, let go at the target.
  dragAlong(centreOf(*icon), flat(screenPoint(worldTarget)), 8);

  frames(1);
  LE_Object* placed = g->SelectedObject();
  LE_GUIInterface_uGUIimpl* hands = answers();
  if (!placed || placed == before || placed->gameObject().name() != resourcePath)
    return fail("dropping '" + resourcePath + "' placed nothing (" + (hands ? hands->m_draggableObjectMessage : "") + ")"),
           nullptr;
  story_.push_back("editor: dropped " + resourcePath);
  return placed;
}

bool HeadlessEditorPlayer::Tap(LE_Object& object) {
  LE_GUI3dObject* g = gui();
  if (!main() || !g) return false;
  // An object that is already selected is not tapped again, so Tap can be called freely before a
  // handle step.
  if (g->SelectedObject() == &object) return true;
  // Aims 0.2 above the object's origin and not at the origin itself. The tap can still land on
  // something in front of the object, hence the check of the selection afterwards.
  tapAt(flat(screenPoint(object.transform().position() + Vector3(0, 0.2f, 0))));
  if (g->SelectedObject() != &object) return fail("tapping " + object.gameObject().name() + " did not select it");
  return true;
}

namespace {
// Where the grip of the handle's axis is on the screen, and where it is after `amount` along it.
bool gripPath(LE_ObjectEditHandle& handle, int axis, float metres, engine::Vector2& from, engine::Vector2& to) {
  engine::Camera* cam = engine::Camera::main();
  engine::GameObject* target = handle.m_target.get();
  if (!cam || !target) return false;
  const Vector3 at = target->transform().position();
  const float distance = Vector3::distance(cam->transform().position(), at);
  // The grip's arm grows with the camera's distance: from twice as far away it reaches twice as
  // far into the world. The same factor has to be used here as in the handle, or the touch misses
  // the grip.
  const Vector3 grip = at + handle.AxisDirection(axis) * (LE_ObjectEditHandle::kGripArm * distance);
  const Vector3 a = cam->worldToScreenPoint(grip), b = cam->worldToScreenPoint(grip + handle.AxisDirection(axis) * metres);
  from = {a.x, a.y};
  to = {b.x, b.y};
  return true;
}
}  // namespace

// Selecting comes first, then the move mode, and only then is the handle fetched, since it belongs
// to the selected object and its current mode. `axis` is passed to the handle's AxisDirection.
bool HeadlessEditorPlayer::MoveWithHandle(LE_Object& object, int axis, float metres) {
  if (!Tap(object) || !tapWidget("MoveModeButton")) return false;
  LE_ObjectEditHandle* handle = object.EditHandle();
  engine::Vector2 from, to;
  if (!handle || !gripPath(*handle, axis, metres, from, to)) return fail("no move handle on " + object.gameObject().name());
  const Vector3 before = object.transform().position();
  dragAlong(from, to, 6);
  frames(1);
  // The drag is converted through the screen and need not land exactly, so half the distance is
  // enough: a move of 4 has to shift the object by at least 2. The direction is not checked.
  if (Vector3::distance(object.transform().position(), before) < 0.5f * std::abs(metres))
    return fail("dragging the move handle of " + object.gameObject().name() + " did not move it");
  story_.push_back("editor: moved " + object.gameObject().name());
  return true;
}

bool HeadlessEditorPlayer::TurnWithHandle(LE_Object& object, float degrees) {
  if (!Tap(object) || !tapWidget("RotateModeButton")) return false;
  LE_ObjectEditHandle* handle = object.EditHandle();
  engine::Vector2 from, unused;
  // Only the starting point of the grip on axis 1 is needed, so the distance is 0 and the second
  // point is ignored. The turn comes from the sideways pixels dragged, not from a path along the
  // axis.
  if (!handle || !gripPath(*handle, 1, 0, from, unused)) return fail("no turn handle on " + object.gameObject().name());
  const engine::Quaternion before = object.transform().rotation();
  dragAlong(from, from + engine::Vector2(degrees / LE_ObjectEditHandle::kDegreesPerPixel, 0), 6);
  frames(1);
  // Goes back to the move mode before the result is judged, so the editor is not left in rotate
  // mode when the turn fails. The outcome of this tap does not decide the step.
  tapWidget("MoveModeButton");
  if (engine::Quaternion::angle(before, object.transform().rotation()) < 0.5f * std::abs(degrees))
    return fail("dragging the turn handle of " + object.gameObject().name() + " did not turn it");
  story_.push_back("editor: turned " + object.gameObject().name());
  return true;
}

// Corrects in rounds: measure the offset from the middle, hold one button for a while, measure
// again. The point's position is worked out afresh in each round because the camera has moved; 60
// rounds without success is a failure.
bool HeadlessEditorPlayer::FlyCameraToward(Vector3 world) {
  constexpr float kNear = 80;  // pixels from the middle of the screen that will do
  const engine::Vector2 middle{static_cast<float>(engine::Camera::screenWidth()) / 2,
                               static_cast<float>(engine::Camera::screenHeight()) / 2};
  for (int i = 0; i < 60; ++i) {
    const engine::Vector2 off = flat(screenPoint(world)) - middle;
    if (off.magnitude() <= kNear) return true;
    // The larger offset first: right or left, up or down in the camera's own axes.
    const bool sideways = std::abs(off.x) > std::abs(off.y);
    const char* button = sideways ? (off.x > 0 ? "HoldD" : "HoldA") : (off.y > 0 ? "HoldE" : "HoldQ");
    const float pixels = sideways ? std::abs(off.x) : std::abs(off.y);
    // One frame of holding for 8 pixels of offset, kept between 1 and 30. An offset of 120 holds
    // for 15 frames; 400 would give 50 and is cut to 30, so that a far point is approached in
    // several measured rounds.
    if (!holdWidget(button, std::clamp(static_cast<int>(pixels / 8), 1, 30))) return false;
  }
  return fail("the camera never came over the road end");
}

bool HeadlessEditorPlayer::TurnCamera(float pixels) {
  LE_LevelEditorMain* m = main();
  engine::Camera* cam = m ? m->Cam() : nullptr;
  if (!cam) return false;
  const engine::Quaternion before = cam->transform().rotation();
  // Over the level, clear of the interface and of the track.
  const engine::Vector2 at{1300, 700};
  dragAlong(at, at + engine::Vector2(pixels, 0), 4);
  // Measured between the two drags, because the way back undoes the turn and a comparison at the
  // end could find no difference. The return drag is made even when nothing turned.
  const bool turned = engine::Quaternion::angle(before, cam->transform().rotation()) > 0.01f;
  dragAlong(at + engine::Vector2(pixels, 0), at, 4);
  if (!turned) return fail("a finger over the level did not turn the camera");
  story_.push_back("editor: turned the camera");
  return true;
}

LE_Object* HeadlessEditorPlayer::AttachAtRoadEnd(LE_Object& piece, const std::string& resourcePath) {
  LE_GUI3dObject* g = gui();
  if (!g) return nullptr;
  // The size has to be checked before indexing, as a piece may have fewer than two snap points. An
  // inactive snap point is treated below like a missing one: nothing can be attached there.
  S_SnapToObject* end = piece.m_objectSnapPoints.size() > kRoadEnd ? piece.m_objectSnapPoints[kRoadEnd].get() : nullptr;
  if (!end || !end->gameObject().activeInHierarchy())
    return fail(piece.gameObject().name() + " has no open road end"), nullptr;
  // Starts at the list's size, which stands for "not found". The index is kept, and not just a yes
  // or no, because it later picks this entry's preview from the same list.
  std::size_t entry = end->m_prefabs.size();
  for (std::size_t i = 0; i < end->m_prefabs.size(); ++i)
    if (end->m_prefabs[i].m_prefabResourcePath == resourcePath) entry = i;
  if (entry == end->m_prefabs.size()) return fail(resourcePath + " cannot be attached to " + piece.gameObject().name()), nullptr;
  // The end has to be near the middle of the screen before it is tapped, since both the tap on it
  // and the one on the preview go by screen position.
  if (!FlyCameraToward(end->ClickAreaCentre())) return nullptr;
  // Tapped only when the ring is closed; an open one is used as it is.
  if (!end->IsPrefabSelectionOpen()) tapAt(flat(screenPoint(end->ClickAreaCentre())));
  if (!end->IsPrefabSelectionOpen()) return fail("tapping the road end of " + piece.gameObject().name() + " opened nothing"), nullptr;
  // Waits out the zoom time plus two frames, so that the preview's position is read after the zoom
  // and not during it.
  frames(static_cast<int>(S_SnapToObject::ZOOM_OUT_TIME / engine::Time::kFixedDeltaTime) + 2);
  engine::GameObject* preview = end->m_prefabs[entry].m_currentInstance.get();
  if (!preview) return fail("the ring of " + piece.gameObject().name() + " shows no " + resourcePath), nullptr;
  tapAt(flat(screenPoint(preview->transform().position())));
  frames(1);
  LE_Object* attached = g->SelectedObject();
  // The name alone would not do: when a straight is attached to a straight, the old piece has the
  // right name too, so the pointer has to differ from `piece` as well.
  if (!attached || attached == &piece || attached->gameObject().name() != resourcePath)
    return fail("tapping the preview of " + resourcePath + " attached " + (attached ? attached->gameObject().name() : "nothing")), nullptr;
  story_.push_back("editor: attached " + resourcePath);
  return attached;
}

// With nothing to undo it returns false and leaves the story as it is, so the caller has to report
// that case. True means that the button was tapped; the level is not compared.
bool HeadlessEditorPlayer::Undo() {
  if (!main() || !main()->IsUndoable()) return false;
  if (!tapWidget("UndoButton")) return false;
  story_.push_back("editor: undo");
  return true;
}

bool HeadlessEditorPlayer::Redo() {
  if (!main() || !main()->IsRedoable()) return false;
  if (!tapWidget("RedoButton")) return false;
  story_.push_back("editor: redo");
  return true;
}

bool HeadlessEditorPlayer::Save() {
  ExampleGame_Editor* editor = ExampleGame_Editor::S.get();
  if (!editor) return fail("no level store in the editor scene");
  // The save is proved by a change in the editor's last save frame, so the old value has to be
  // read before the button is tapped.
  const int before = editor->m_lastSaveFrame;
  if (!tapWidget("SaveButton")) return false;
  frames(1);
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
  if (!TurnCamera(60)) return false;
  // A flag beside the road: a streamed prop, made and removed with the camera's distance once loaded.
  if (!DropFromPalette(kFlag, {-20, 0, 40})) return false;

  LE_Object* last = start;
  // Moves `last` on only after a successful attachment, so that the next piece goes on the end of
  // the newest one. Eight pieces are attached to the start in this way, the undone slope not
  // counted.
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
  // Here `last` still points at the slope that the undo has just taken off. It has to go back to
  // the straight before it, or the curve would be attached to a removed piece.
  last = road;
  if (!attach(kCurveRight) || !attach(kStraight) || !attach(TrackPieces::kCheckpoint) || !attach(kStraight) ||
      !attach(kStraight) || !attach(TrackPieces::kFinish))
    return false;
  return Save();
}

HeadlessEditorPlayer::Session HeadlessEditorPlayer::PlaySession(const std::string& trackName) {
  Session out;
  // A reference to the shared run data, so these settings are in place before the editor is
  // opened. The name has to be the one used later for reading the track back.
  TrackData& run = TrackDataBus::Instance().Data;
  run = TrackData{};  // a new track of the player's own, not the career run the start-up left
  run.TrackName = trackName;
  run.CustomData.TrackType = TrackType::Race;
  run.CustomData.BiomeType = BiomeType::Day;
  // A track for the class of the car it is driven with, which a new player has too.
  const Car* starter = HeadlessDriver::UseStarterCar();
  if (!starter) return fail("no starter car to test-drive with"), out;
  // A rating letter that cannot be parsed falls back to class C.
  run.SafeCustomData.CarRating = ParseCarRatingLetter(starter->RatingLetter).value_or(CarRatingLetter::C);
  if (LoadingScreen* screen = LoadingScreen::Instance.get())
    screen->LoadEditorHere(false);
  else
    engine_.scenes().loadScene(Scenes::kLevelEditorScene);
  if (!BuildRaceTrack()) return out;
  // Ground under the start, where the car waits for "GO": the run scenes have no ground of their own.
  StartRace* start = engine::findObjectOfType<StartRace>();
  // BuildRaceTrack has already saved, but without this ground, so a second save is needed for the
  // stored track to contain it.
  if (!start || !DropFromPalette(TrackPieces::kGrass, start->transform().position()) || !Save()) return out;
  frames(10);
  LevelBytes stored = ExampleGame_LoadSave::LoadCorName(trackName);
  if (!stored) return fail("the saved track '" + trackName + "' cannot be read back"), out;
  // Size and object count are filled in before the drive, so they stay usable when it fails; `ok`
  // alone tells whether the whole session succeeded.
  out.savedBytes = stored->first.size();
  out.objects = LevelBlocks::readData(stored->first).block.objects.size();
  out.ok = testDrive(trackName, out);
  return out;
}

bool HeadlessEditorPlayer::testDrive(const std::string& trackName, Session& out) {
  if (!LoadingScreen::Instance) return fail("no loading screen to open the test drive's run scene");
  HeadlessDriver::UseStarterCar();
  if (!tapWidget("TestDriveButton")) return false;
  const HeadlessRun::Outcome drive = HeadlessRun::DriveToResults(frame_, 120);
  if (!drive.finished) return fail("the test drive did not reach its results: " + drive.failure);
  // Set as soon as the finish is reached, so a session that fails at the record or on the way back
  // to the menu still reports its race time.
  out.runSeconds = drive.result;
  story_.push_back("editor: test drive reached the finish in " + engine::text::timeText(drive.result));
  // Publishing asks for the record the finish keeps of the track's test drives.
  const std::string record = LocalPaths::GetEditorShadowPath(trackName);
  // The record may be written some frames after the results appear, so the file is looked for over
  // up to 100 frames before leaving for the menu.
  if (!HeadlessRun::FramesUntil(frame_, [&record] { return std::filesystem::exists(record); }, 100))
    return fail("the test drive left no editor run record");
  story_.push_back("editor: the finish stored the track's editor run record");
  if (!HeadlessRun::BackToMenu(frame_)) return fail("the results' menu button led nowhere");
  story_.push_back("editor: back in the main menu");
  return true;
}
