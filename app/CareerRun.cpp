/*
 * Boots the game on an in-memory store and canned web replies, then takes it phase by phase from
 * the menu to the race, the results and the next start. ToMenu comes first, then Launch, then
 * Race, and Restart once the car has finished; Launch and Restart share ToGo, which waits for the
 * start of the run. Progress is read from process-wide objects such as PlayerSetup, CarStartTimer
 * and FinishScreen, and building or destroying a CareerRun resets the process state, so two of
 * them cannot be alive at once. Each wait runs game frames up to a fixed cap and reports failure
 * through its return value.
 */
#include "app/CareerRun.h"

#include <fstream>
#include <unistd.h>

#include "app/GameApp.h"
#include "app/HeadlessPlayer.h"
#include "app/Scenes.h"
#include "core/config/CarsContainer.h"
#include "core/config/ConfigContainer.h"
#include "core/config/LocalLevelsContainer.h"
#include "core/profile/PlayerInventory.h"
#include "core/startup/ProcessState.h"
#include "engine/base/Random.h"
#include "engine/input/Devices.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/UiDriver.h"
#include "engine/web/FakeTransport.h"
#include "engine/web/WebModule.h"
#include "progression/career/LocalLevelPopup.h"
#include "race/records/SaveLoadSystem.h"
#include "race/run/CarStartTimer.h"
#include "race/run/TrackDataBus.h"
#include "race/screens/FinishScreen.h"
#include "vehicle/physics/OndrimaVehicleController.h"
#include "vehicle/run/PlayerSetup.h"

namespace {
// A cap in frames, not wall-clock time: 300 s at 50 frames per second makes 15000, however fast
// the machine runs them.
constexpr long kMaxFrames = 300 * 50;  // 5 min of game time for any one phase
}

// The process state is reset before the game is built, and the fixed seed gives the global random
// numbers the same start in each run.
CareerRun::CareerRun(const std::string& name) {
  ProcessState::Reset();
  engine::Random::seedGlobal(1);
  folder_ = std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()));
  std::error_code ec;
  // Clears what an earlier process with the same name and pid may have left; with the error code,
  // a failed removal does not throw.
  std::filesystem::remove_all(folder_, ec);
  std::filesystem::create_directories(folder_);
  std::ofstream(folder_ / "phrase.txt") << "a local signing phrase\n";
  std::ofstream(folder_ / "game.json") << R"({"phpServer": "http://game.test/", "Version_Number": "1.0.0",
      "signingPhraseFile": ")" << (folder_ / "phrase.txt").string() << R"(",
      "device": {"model": "LocalPhone", "uniqueId": ")" << name << R"(", "systemLanguage": "English", "platform": 11}})";
  GameOptions options;
  options.config = (folder_ / "game.json").string();
  options.data = (folder_ / "data").string();
  // Filled before the move below, because the game owns the store from then on; these values make
  // the player a returning one.
  auto store = std::make_unique<engine::MemoryKeyValueStore>();
  store->setInt("tutorial_finished", 1);
  store->setInt("UserAcceptTerms", 1);
  store->setString("nickname", "Local");
  app_ = std::make_unique<GameApp>(options, std::move(store));
  auto fake = std::make_shared<engine::FakeTransport>();
  fake->setDefault(engine::FakeReply::ok("ok"));
  // The request code in the form picks the reply; a code without a branch here gives nullopt,
  // which leaves the default "ok" to answer.
  fake->setHandler([](const engine::WebRequest& r) -> std::optional<engine::FakeReply> {
    for (const auto& [k, v] : r.form) {
      if (k != "requestCode") continue;
      if (v == "1") return engine::FakeReply::ok(R"({"id":"31","token":"tok","t":1800000000})");
      if (v == "600") return engine::FakeReply::ok("{}");
      if (v == "705") return engine::FakeReply::ok(R"({"rewardedUses":-1,"t":1800000000})");
    }
    return std::nullopt;
  });
  // The fake must be in place before ToMenu calls Start, so that the login gets the canned reply.
  engine::WebModule::current().setTransport(fake);
  keyboard_ = &engine::InputSystem::current().addDevice<engine::Keyboard>();
}

// The order matters: the game goes first, then the process state it ran on, and last the folder
// that held its data.
CareerRun::~CareerRun() {
  app_.reset();
  ProcessState::Reset();
  std::error_code ec;
  std::filesystem::remove_all(folder_, ec);
}

Tarvik::OndrimaVehicleController* CareerRun::Car() {
  PlayerSetup* setup = PlayerSetup::Instance.get();
  return setup ? setup->GetSVC() : nullptr;
}

// The tests run left to right, so the timer is not touched while it is null. False means both "not
// yet started" and "already finished"; Race looks at TrackFinished to tell them apart.
bool CareerRun::Going() {
  return Car() && CarStartTimer::Instance && CarStartTimer::Instance->TimeWorking() && !FinishScreen::TrackFinished;
}

bool CareerRun::ToMenu() {
  app_->Start();
  // Done only ends the wait; whether the player got to the menu is asked separately below.
  for (long i = 0; i < kMaxFrames && !app_->player().Done(); ++i) app_->RunFrame();
  return app_->player().ReachedMenu();
}

// Needs the menu open, since the popup must exist. An unknown car or track id, or a popup left
// without a car, gives false.
bool CareerRun::Launch(int trackId, const std::string& carName, bool medalRuns) {
  medalRuns_ = medalRuns;
  auto* cars = ConfigContainer::GetConfigFile<CarsContainer>();
  auto* levels = ConfigContainer::GetConfigFile<LocalLevelsContainer>();
  if (!cars || !levels || !LocalLevelPopup::Instance) return false;
  const int car = cars->GetIndexByName(carName);
  if (car < 0) return false;
  // The purchase goes by the car's ID, which is not its index in the list.
  PlayerInventory::BuyCar(cars->Cars[static_cast<std::size_t>(car)].ID);
  bool found = false;
  for (const LevelsList& cup : levels->LevelsLists)
    for (const LocalLevel& level : cup.Levels)
      if (!found && level.TrackID == trackId) {
        // Only the first match opens the popup, even if the same track id stands in several cups.
        LocalLevelPopup::Instance->OpenWindow(cup, level, true);
        found = true;
      }
  if (!found || !LocalLevelPopup::Instance->CurrentCar()) return false;
  // What the menu's career tab sets: built-in levels are read from the shipped folder.
  TrackDataBus::Instance().Data.TrackMenuCaller = MenuCaller::Carrier;
  if (!engine::ui::click(Scenes::kCareerPlay)) return false;
  return ToGo();
}

// Which frame shows a button is not known ahead, so both are looked for before each frame and
// clicked only while visible.
bool CareerRun::ToGo() {
  for (long i = 0; i < kMaxFrames && !Going(); ++i) {
    // The medal runs load at every pre-run reset; the ghosts spawn from them at "GO".
    if (!medalRuns_ && SaveLoadSystem::MedalsRequirments)
      SaveLoadSystem::MedalsRequirments = SaveLoadSystem::InitMedalsRequirments();
    for (const char* play : {Scenes::kStartRaceButton, Scenes::kPlayButton})
      if (engine::GameObject* button = engine::ui::findObject(play); button && button->activeInHierarchy())
        engine::ui::click(play);
    app_->RunFrame();
  }
  return Going();
}

// Call it while Going() is true. If the finish falls in the third frame run here, the result is 3;
// running into the cap or having no road to drive gives 0.
long CareerRun::Race(HeadlessDriver& driver) {
  long frames = 0;
  for (; frames < kMaxFrames && Going(); ++frames) {
    auto* car = Car();
    // A rewind puts the car back at its last checkpoint: the driver takes the road from there again.
    ResetVehicle* resetter = PlayerSetup::Instance ? PlayerSetup::Instance->GetResetter() : nullptr;
    // Stopping clears the driver's hold on the road, so the first frame after the rewind calls
    // Begin again from the car's new position.
    if (resetter && resetter->IsResettingFromCheckpoint) {
      driver.Stop();
    } else {
      // Begin runs on the first frame and after a rewind. The car needs no null check, as Going()
      // has just found one in the loop condition.
      if (!driver.Driving() && !driver.Begin(car->transform().position(), TrackDataBus::Instance().Data.CustomData.TrackType))
        break;
      driver.Drive(&car->transform(), car->getComponent<engine::Rigidbody>(), car->steerInput);
    }
    app_->RunFrame();
  }
  driver.Stop();
  return FinishScreen::TrackFinished ? frames : 0;
}

void CareerRun::RunFrame() { app_->RunFrame(); }

// The flag alone is not enough for callers: Restart uses the screen's instance, so that must exist
// too.
bool CareerRun::ToResults() {
  for (long i = 0; i < kMaxFrames && !FinishScreen::ShowingScreen; ++i) app_->RunFrame();
  return FinishScreen::ShowingScreen && FinishScreen::Instance;
}

// Waits for the results itself, so it can follow Race directly. The choice about medal runs made
// in Launch still holds in ToGo.
bool CareerRun::Restart() {
  if (!ToResults()) return false;
  FinishScreen::Instance->Restart();
  return ToGo();
}
