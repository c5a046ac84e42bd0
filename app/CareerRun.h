#pragma once
// A returning player's game on the fake web transport, in a temporary folder of its own, that launches a
// career race from its level's popup and drives it with the headless driver: what the medal-run tool
// records and the whole-race benchmark times. The game boots as the executable boots it; the server's
// login, session check and rewarded-use reset get replies of their own, every other request "ok".
#include <filesystem>
#include <memory>
#include <string>

#include "app/HeadlessDriver.h"

class GameApp;
namespace engine {
class Keyboard;
}
namespace Tarvik {
class OndrimaVehicleController;
}

class CareerRun {
 public:
  // `name` tells the temporary folder and the device apart.
  explicit CareerRun(const std::string& name);
  ~CareerRun();
  CareerRun(const CareerRun&) = delete;
  CareerRun& operator=(const CareerRun&) = delete;

  // The start-up to the menu; false when the game does not get there.
  bool ToMenu();
  // In the menu: the career level of that track id from its popup, in the car of that name (bought
  // first), then the start screen's Play to "GO". Without medal runs the run sees its track as if its
  // medal file held three empty runs: no medal ghost drives beside it.
  bool Launch(int trackId, const std::string& carName, bool medalRuns = true);
  // Drives from "GO" to the finish line, taking the road again after each rewind; the frames it took,
  // 0 when the car did not get there within 5 minutes of game time.
  long Race(HeadlessDriver& driver);
  // One game frame.
  void RunFrame();
  // From the finish line until the results show; false when they do not.
  bool ToResults();
  // From the results to the next "GO" of the same track.
  bool Restart();

  engine::Keyboard& keyboard() { return *keyboard_; }
  // The player's car while the run scene has one.
  static Tarvik::OndrimaVehicleController* Car();
  // The car is out of the countdown and short of the finish.
  static bool Going();

 private:
  bool ToGo();

  std::filesystem::path folder_;
  std::unique_ptr<GameApp> app_;
  engine::Keyboard* keyboard_ = nullptr;
  bool medalRuns_ = true;
};
