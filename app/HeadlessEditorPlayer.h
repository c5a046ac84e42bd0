#pragma once
// The headless player's hands in the track editor: one finger on the touchscreen, as a person works the
// editor on a phone. It taps palette entries and drags the chosen object's icon onto the level, taps
// objects, drags the move and turn handles' grips, taps a road end to open its ring and a preview to
// attach that piece, flies the camera with the hold buttons and turns it with a drag, and taps undo, redo
// and save. BuildRaceTrack lays out a small race track with them.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Math.h"

class LE_Object;
class LE_LevelEditorMain;
class LE_GUI3dObject;

namespace engine {
class Engine;
}

class HeadlessEditorPlayer {
 public:
  explicit HeadlessEditorPlayer(engine::Engine& engine);
  // With the game's own frames (GameApp::RunFrameUnwatched), which let the network answer between them.
  HeadlessEditorPlayer(engine::Engine& engine, std::function<void()> frame) : engine_(engine), frame_(std::move(frame)) {}

  // Runs frames until the editor scene is ready; false when it has none.
  bool WaitForEditor();
  // Presses the palette button of the template, drags it over the level to the screen point of
  // `worldTarget` and lets go; the placed object, or nothing when the drop placed none.
  LE_Object* DropFromPalette(const std::string& resourcePath, engine::Vector3 worldTarget);
  // Taps the object on the screen (it becomes the selection).
  bool Tap(LE_Object& object);
  // Selects the object, takes the edit mode's handle and drags it along one axis.
  bool MoveWithHandle(LE_Object& object, int axis, float metres);
  bool TurnWithHandle(LE_Object& object, float degrees);
  // Opens the piece's open road end and clicks the entry of `resourcePath`; the attached piece.
  LE_Object* AttachAtRoadEnd(LE_Object& piece, const std::string& resourcePath);
  bool Undo();
  bool Redo();
  // Holds the hold buttons until the point shows near the middle of the screen (false when it never
  // does within a while).
  bool FlyCameraToward(engine::Vector3 world);
  // A one-finger drag over the level, there and back.
  bool TurnCamera(float pixels);
  // The save button; true when the level text was written.
  bool Save();

  // Start, roads attached end to end with a turn, a checkpoint, roads, the finish; a cone moved and turned
  // with the handles, a streamed flag beside the road; a wrong piece attached, undone and redone, then
  // deleted by undo again.
  bool BuildRaceTrack();

  // What a whole editor session came to.
  struct Session {
    bool ok = false;
    std::size_t objects = 0;     // level objects in the saved track
    std::size_t savedBytes = 0;  // its DATA block
    float runSeconds = 0;        // the test drive's race time at the finish
  };
  // The game's own path: the editor opened on a new track `trackName` for the class of the free starter
  // car, the race track built and saved, then test-driven as a player does: the editor's play button
  // opens the track's run scene, HeadlessDriver drives the starter car from "GO" to the finish (120 s of
  // game time at most), the finish keeps the track's editor run record, and the results' menu button
  // goes back to the menu.
  Session PlaySession(const std::string& trackName);

  const std::vector<std::string>& Story() const { return story_; }

 private:
  LE_LevelEditorMain* main() const;
  LE_GUI3dObject* gui() const;
  engine::Vector3 screenPoint(engine::Vector3 world) const;
  void frames(int n);
  // One finger: a tap, or a drag in steps of one frame each.
  void tapAt(engine::Vector2 at);
  void dragAlong(engine::Vector2 from, engine::Vector2 to, int steps);
  bool tapWidget(const char* name);
  bool holdWidget(const char* name, int frames);
  bool fail(const std::string& what);

  bool testDrive(const std::string& trackName, Session& out);

  engine::Engine& engine_;
  std::function<void()> frame_;
  std::vector<std::string> story_;
};
