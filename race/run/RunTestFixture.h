#pragma once
// Test support for the run systems: the car's test fixture (fixed-step clock, in-memory store, keyboard,
// the test car) with a data folder of its own, the run systems as "ManagerScene" holds them, and a
// straight track in code: flat ground, the start object, checkpoints and a finish along +Z.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/storage/Files.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "race/records/SaveLoadSystem.h"
#include "race/run/CarStartTimer.h"
#include "race/run/CheckpointTimer.h"
#include "race/run/Finish.h"
#include "race/run/StartRace.h"
#include "race/run/TestLevel.h"
#include "race/run/TrackTimer.h"
#include "race/screens/FinishScreen.h"
#include "race/screens/RaceScoreController.h"
#include "race/screens/StartScreen.h"
#include "vehicle/TestCar.h"
#include "vehicle/VehicleTestFixture.h"
#include "vehicle/run/CheckpointDetector.h"

class RunTest : public VehicleTest {
 protected:
  void SetUp() override {
    VehicleTest::SetUp();
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    folder_ = std::filesystem::temp_directory_path() /
              ("run-" + std::string(test->test_suite_name()) + "-" + test->name() + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_ / "streaming");
    savedWritable_ = engine::DataFolders::writable();
    savedReadOnly_ = engine::DataFolders::readOnly();
    engine::DataFolders::setWritable(folder_.string());
    engine::DataFolders::setReadOnly((folder_ / "streaming").string());
    SaveLoadSystem::ResetState();
    RegisterTestCar();
    TrackData& run = TrackDataBus::Instance().Data;
    run.CarBus.CarPrefab.path = kTestCarPath;
    run.TrackName = "Straight";
    run.TrackLoaderCaller = TrackLoaderCaller::Menu;
    run.TrackMenuCaller = MenuCaller::Editor;  // no medal-run file to read
    engine::KeyValueStore::global().setInt("tutorial_finished", 1);
  }
  void TearDown() override {
    VehicleTest::TearDown();
    engine::DataFolders::setWritable(savedWritable_);
    engine::DataFolders::setReadOnly(savedReadOnly_);
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }

  // The clock, the standings, the start and finish screens, as "ManagerScene" holds them.
  void Systems() {
    engine::ConstructionScope scope;
    auto& systems = engine::GameObject::create("RunSystems");
    clock = &systems.addComponent<TrackTimer>();
    systems.addComponent<RaceScoreController>();
    startScreen = &systems.addComponent<StartScreen>();
    auto& prompt = engine::GameObject::createChild(systems, "PressToStart");
    startScreen->_pressToStart = &prompt;
    startScreen->_startRaceBtn = &engine::GameObject::createChild(prompt, "StartRaceButton").addComponent<engine::Button>();
    prompt.setActive(false);
    finishScreen = &systems.addComponent<FinishScreen>();
  }

  // The start object at the origin, and the ground.
  void StartObject() {
    Ground();
    auto& start = engine::GameObject::create("Start");
    startLabel = &engine::GameObject::createChild(start, "Timer").addComponent<engine::Text>();
    start.addComponent<StartRace>().Timer = startLabel;
  }

  // A trigger gate across the track at z, on the trigger layer, with its split label.
  template <class T>
  T& Gate(const char* name, float z) {
    auto& go = engine::GameObject::create(name);
    go.setLayer(GameLayers::Checkpoints);
    go.transform().setPosition({0, 3, z});
    auto& box = go.addComponent<engine::BoxCollider>();
    box.setSize({30, 6, 1});
    box.setTrigger(true);
    T& gate = go.addComponent<T>();
    gate._trigger = &go;
    gate._timerText = &engine::GameObject::createChild(go, "Label").addComponent<engine::Text>();
    return gate;
  }
  CheckpointTimer& CheckpointAt(float z) { return Gate<CheckpointTimer>("Checkpoint", z); }
  Finish& FinishAt(float z) { return Gate<Finish>("Finish", z); }

  // The car set-up (which spawns the car at the start, with its checkpoint trigger as the car templates
  // carry it), then the start timer.
  CarStartTimer& Begin() {
    Run();
    if (auto* car = Car()) {
      auto& sensor = engine::GameObject::createChild(car->gameObject(), "CheckpointTrigger");
      sensor.setLayer(GameLayers::CarBody);
      sensor.transform().setLocalPosition({0, 0.5f, 1});
      auto& box = sensor.addComponent<engine::BoxCollider>();
      box.setSize({1.6f, 1, 0.5f});
      box.setTrigger(true);
      sensor.addComponent<CheckpointDetector>();
    }
    engine::ConstructionScope scope;
    auto& timer = engine::GameObject::create("CarStartTimer").addComponent<CarStartTimer>();
    timer._speed = &speed->gameObject();
    timer._startScreen = startScreen;
    return timer;
  }

  // Frames until the start screen waits for its play press, then the press.
  void PressPlay() {
    ASSERT_TRUE(RunUntil([this] { return startScreen->NotPressedPlay; }, 5)) << "the start screen never opened";
    startScreen->_startRaceBtn->onClick().invoke();
  }

  float Now() const { return engine::Time::time(); }

  TrackTimer* clock = nullptr;
  StartScreen* startScreen = nullptr;
  FinishScreen* finishScreen = nullptr;
  engine::Text* startLabel = nullptr;
  std::filesystem::path folder_;

 private:
  std::string savedWritable_, savedReadOnly_;
};
