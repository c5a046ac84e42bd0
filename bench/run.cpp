// A whole headless race on the largest shipped track (CUP1_6): the game booted as the executable boots it,
// the server's replies on the fake web transport, a career run launched from its popup and driven by keys
// from "GO" to the finish; each iteration one race, restarted from the results. Beside it, the same
// track's physics world stepped with no game code (the car's body resting at the start), so the game's
// share of a frame shows. Counter: simulated seconds per wall second.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>

#include "app/GameApp.h"
#include "app/HeadlessDriver.h"
#include "app/HeadlessPlayer.h"
#include "app/Scenes.h"
#include "core/config/CarsContainer.h"
#include "core/config/ConfigContainer.h"
#include "core/config/LocalLevelsContainer.h"
#include "core/profile/PlayerInventory.h"
#include "core/startup/ProcessState.h"
#include "engine/base/Log.h"
#include "engine/input/Devices.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Time.h"
#include "engine/ui/UiDriver.h"
#include "engine/web/FakeTransport.h"
#include "engine/web/WebModule.h"
#include "progression/career/LocalLevelPopup.h"
#include "race/run/CarStartTimer.h"
#include "race/run/TrackDataBus.h"
#include "race/screens/FinishScreen.h"
#include "vehicle/physics/OndrimaVehicleController.h"
#include "vehicle/run/PlayerSetup.h"

namespace {

constexpr int kTrackId = 6;                   // CUP1_6, the largest shipped track
constexpr const char* kCar = "Iron Horse";    // a car of its class
constexpr long kMaxFrames = 300 * 50;         // 5 min of game time for any one phase

using Clock = std::chrono::steady_clock;

Tarvik::OndrimaVehicleController* Car() {
  PlayerSetup* setup = PlayerSetup::Instance.get();
  return setup ? setup->GetSVC() : nullptr;
}
bool Going() {
  return Car() && CarStartTimer::Instance && CarStartTimer::Instance->TimeWorking() && !FinishScreen::TrackFinished;
}

// A returning player's game on the fake transport, in a folder of its own, launched into the run.
class RaceBench {
 public:
  RaceBench() {
    engine::Log::setEcho(false);
    ProcessState::Reset();
    folder_ = std::filesystem::temp_directory_path() / ("bench-run-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_);
    std::ofstream(folder_ / "phrase.txt") << "a bench signing phrase\n";
    std::ofstream(folder_ / "game.json") << R"({"phpServer": "http://game.test/", "Version_Number": "1.0.0",
      "signingPhraseFile": ")" << (folder_ / "phrase.txt").string() << R"(",
      "device": {"model": "BenchPhone", "uniqueId": "bench-device", "systemLanguage": "English", "platform": 11}})";
    GameOptions options;
    options.config = (folder_ / "game.json").string();
    options.data = (folder_ / "data").string();
    auto store = std::make_unique<engine::MemoryKeyValueStore>();
    store->setInt("tutorial_finished", 1);
    store->setInt("UserAcceptTerms", 1);
    store->setString("nickname", "Bench");
    app_ = std::make_unique<GameApp>(options, std::move(store));
    auto fake = std::make_shared<engine::FakeTransport>();
    fake->setDefault(engine::FakeReply::ok("ok"));
    fake->setHandler([](const engine::WebRequest& r) -> std::optional<engine::FakeReply> {
      for (const auto& [k, v] : r.form)
        if (k == "requestCode" && v == "1") return engine::FakeReply::ok(R"({"id":"31","token":"tok","t":1800000000})");
      return std::nullopt;
    });
    engine::WebModule::current().setTransport(fake);
    keyboard_ = &engine::InputSystem::current().addDevice<engine::Keyboard>();
    driver_ = std::make_unique<HeadlessDriver>(*keyboard_);
  }
  ~RaceBench() {
    driver_.reset();
    app_.reset();
    ProcessState::Reset();
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }

  // The menu, the car bought, the level's popup and its Play, then the start screen's Play to "GO".
  bool Launch() {
    app_->Start();
    for (long i = 0; i < kMaxFrames && !app_->player().Done(); ++i) app_->RunFrame();
    if (!app_->player().ReachedMenu()) return false;
    auto* cars = ConfigContainer::GetConfigFile<CarsContainer>();
    auto* levels = ConfigContainer::GetConfigFile<LocalLevelsContainer>();
    if (!cars || !levels || !LocalLevelPopup::Instance) return false;
    const int car = cars->GetIndexByName(kCar);
    if (car < 0) return false;
    PlayerInventory::BuyCar(cars->Cars[static_cast<std::size_t>(car)].ID);
    for (const LevelsList& cup : levels->LevelsLists)
      for (const LocalLevel& level : cup.Levels)
        if (level.TrackID == kTrackId) LocalLevelPopup::Instance->OpenWindow(cup, level, true);
    if (!LocalLevelPopup::Instance->CurrentCar()) return false;
    // What the menu's career tab sets: built-in levels are read from the shipped folder.
    TrackDataBus::Instance().Data.TrackMenuCaller = MenuCaller::Carrier;
    if (!engine::ui::click(Scenes::kCareerPlay)) return false;
    return ToGo();
  }
  // Presses Play on the start screen until the countdown has let the car go.
  bool ToGo() {
    driver_->Stop();
    for (long i = 0; i < kMaxFrames && !Going(); ++i) {
      for (const char* play : {Scenes::kStartRaceButton, Scenes::kPlayButton})
        if (engine::GameObject* button = engine::ui::findObject(play); button && button->activeInHierarchy())
          engine::ui::click(play);
      app_->RunFrame();
    }
    return Going() && driver_->Begin(Car()->transform().position(), TrackDataBus::Instance().Data.CustomData.TrackType);
  }
  // Drives to the finish; the frames it took (0 when it did not get there).
  long Race() {
    long frames = 0;
    for (; frames < kMaxFrames && Going(); ++frames) {
      auto* car = Car();
      driver_->Drive(&car->transform(), car->getComponent<engine::Rigidbody>(), car->steerInput);
      app_->RunFrame();
    }
    driver_->Stop();
    return FinishScreen::TrackFinished ? frames : 0;
  }
  // From the results to the next "GO".
  bool Restart() {
    for (long i = 0; i < kMaxFrames && !FinishScreen::ShowingScreen; ++i) app_->RunFrame();
    if (!FinishScreen::Instance || !FinishScreen::ShowingScreen) return false;
    FinishScreen::Instance->Restart();
    return ToGo();
  }

 private:
  std::filesystem::path folder_;
  std::unique_ptr<GameApp> app_;
  engine::Keyboard* keyboard_ = nullptr;
  std::unique_ptr<HeadlessDriver> driver_;
};

void BM_HeadlessRace(benchmark::State& state) {
  RaceBench bench;
  if (!bench.Launch()) return state.SkipWithError("the run did not reach \"GO\"");
  double simulated = 0, wall = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    const long frames = bench.Race();
    wall += std::chrono::duration<double>(Clock::now() - start).count();
    if (frames == 0) return state.SkipWithError("the car did not reach the finish");
    simulated += static_cast<double>(frames) * engine::Time::fixedDeltaTime();
    state.PauseTiming();
    if (!bench.Restart()) return state.SkipWithError("the restart did not reach \"GO\"");
    state.ResumeTiming();
  }
  state.counters["race_s"] = simulated / static_cast<double>(state.iterations());
  state.counters["sim_s_per_wall_s"] = simulated / wall;
}
BENCHMARK(BM_HeadlessRace)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_BareWorldStep(benchmark::State& state) {
  RaceBench bench;
  if (!bench.Launch()) return state.SkipWithError("the run did not reach \"GO\"");
  engine::Rigidbody* body = Car()->getComponent<engine::Rigidbody>();
  engine::PhysicsWorld& world = engine::PhysicsWorld::current();
  const float dt = engine::Time::fixedDeltaTime();
  const auto start = Clock::now();
  for (auto _ : state) {
    body->wakeUp();
    world.onFixedStep(dt);
  }
  const double wall = std::chrono::duration<double>(Clock::now() - start).count();
  state.counters["sim_s_per_wall_s"] = static_cast<double>(state.iterations()) * dt / wall;
}
BENCHMARK(BM_BareWorldStep)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
