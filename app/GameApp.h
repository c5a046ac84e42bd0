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

struct GameOptions {
  bool headless = true;  // no window exists yet
  std::string config = "config/game.json";
  std::string data = "var/data";
  long frames = -1;  // headless: end after this many frames (-1: at the end of the start-up)
  std::string link;  // the link that launched the app
  std::string nickname = "Driver";  // what the headless player types when the menu asks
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

  // Loads the entry scene.
  void Start();
  // One frame, then the headless player's look at the screen. Headless, a frame first waits for the
  // transfers in flight (up to kNetworkWaitSeconds of real time): frames that run as fast as the machine
  // allows would otherwise let game-time waits (an icon's 5 s for its uses, a download's 1.5 s) run out
  // before a reply can arrive, and a run would depend on the machine's speed.
  void RunFrame();
  static constexpr int kNetworkWaitSeconds = 30;
  // Frames until the engine quits, the frame limit, or (headless, without a limit) the end of the
  // start-up and of its requests; returns the frames run.
  long Run();
  // Requests queued or in flight.
  static bool RequestsPending();
  static constexpr int kDrainSeconds = 10;  // real time the queue gets to empty at the end
  long framesRun() const { return frames_; }

 private:
  void WaitForTheNetwork();

  GameOptions options_;
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<HeadlessPlayer> player_;
  long frames_ = 0;
};
