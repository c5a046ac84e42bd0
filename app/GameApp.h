#pragma once
// The composition root: boots the engine with the settings, the data folder and the stored settings,
// runs what must happen before the first scene, registers the scenes, and runs the frame loop. Tests
// make one the same way the executable does.
#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/Engine.h"
#include "engine/storage/KeyValueStore.h"

class HeadlessPlayer;

namespace engine {
class DesktopWindow;
}

struct GameOptions {
  bool headless = true;  // false: in a desktop window
  int width = 1280, height = 720;  // the window's drawable size
  bool autoplay = false;  // in a window, the headless player drives (headless, it always does)
  // In a window: the frame `frames` is written there as PNG.
  std::string screenshot;
  // A person in a window plays on a real clock; everything else (headless, screenshots, tests) runs on
  // the fixed-step clock.
  bool realClock = false;
  std::string config = "config/game.json";
  std::string data = "var/data";
  long frames = -1;  // headless: end after this many frames (-1: at the end of the start-up)
  std::string link;  // the link that launched the app
  std::string nickname = "Driver";  // what the headless player types when the menu asks
  // In the menu the headless player also tours the garage: a car refused, the wallet funded, the car
  // bought, upgraded and applied (the executable does; tests ask for it).
  bool garageTour = false;
  // The headless player's road: the start-up alone, or on through the tutorial run, the menu and these
  // career levels (track ids), each launched from its career popup.
  bool mainRoad = false;
  std::vector<int> careerTracks;
  // On the main road, after its career: the menu's economy (a fast race, a quest claimed, a season-pass
  // cell gathered, a pack bought with Gold).
  bool economy = false;
  // After the start-up: the editor on a new track, a race track built, saved and test-driven, then
  // published from the menu.
  bool editor = false;
  // After the start-up: another player's track found by this share code in the menu, driven and liked.
  std::string findCode;
  // After the start-up: the like count of this published own track, from its sharing popup.
  std::string likesOf;
};

class GameApp {
 public:
  // With a store given, stored settings live in it instead of the SQLite file of the data folder.
  explicit GameApp(GameOptions options, std::unique_ptr<engine::KeyValueStore> store = nullptr);
  ~GameApp();
  GameApp(const GameApp&) = delete;
  GameApp& operator=(const GameApp&) = delete;

  // What must be in place before the first scene loads: the game parameters, the terms panel's
  // template, the configuration asset types.
  static void BeforeFirstScene();
  // The game's scenes in build order: "FirstScene" 0, "StartupScene" 1, then "MenuScene" and the run
  // scenes "Track_day", "Track_night" and "ManagerScene".
  static void RegisterScenes(engine::SceneManager& scenes);

  engine::Engine& engine() { return *engine_; }
  HeadlessPlayer& player() { return *player_; }
  // Why the window asked for could not open (no display, no OpenGL 3.3); empty when it did or none was.
  const std::string& WindowError() const { return windowError_; }
  engine::DesktopWindow* Window() { return window_.get(); }
  // The frame drawn last, as the PNG file the options name.
  bool SaveScreenshot() const;

  // Loads the entry scene.
  void Start();
  // One frame, drawn in the window when there is one, then the headless player's look at the screen
  // (unless a person plays). On the fixed-step clock (headless, screenshots) a frame first waits for the
  // transfers in flight (up to kNetworkWaitSeconds of real time): frames that run as fast as the machine
  // allows would otherwise let game-time waits (an icon's 5 s for its uses, a download's 1.5 s) run out
  // before a reply can arrive, and a run would depend on the machine's speed.
  void RunFrame();
  // The same frame without the headless player's look: for the editor and sharing players, whose own
  // hands act between frames.
  void RunFrameUnwatched();
  static constexpr int kNetworkWaitSeconds = 30;
  // Frames until the engine quits (the window closes), the frame limit, or (when the headless player
  // drives, without a limit) the end of the start-up and of its requests; returns the frames run.
  long Run();
  // Requests queued or in flight.
  static bool RequestsPending();
  static constexpr int kDrainSeconds = 10;  // real time the queue gets to empty at the end
  long framesRun() const { return frames_; }

 private:
  void WaitForTheNetwork();
  bool FixedClock() const { return !options_.realClock; }
  // The headless player acts: headless, or a window with --autoplay.
  bool PlayerDrives() const { return options_.headless || options_.autoplay; }

  GameOptions options_;
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<engine::DesktopWindow> window_;
  std::string windowError_;
  std::unique_ptr<HeadlessPlayer> player_;
  long frames_ = 0;
};
