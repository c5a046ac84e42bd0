// A frame of the tutorial track mid-run: the engine's frame alone (headless) beside the same frame drawn
// at 1280x720 in the desktop window. Run it with a display (scripts/with-display bench_window gives a
// virtual one drawn by Mesa's software renderer); it prints the drawn / headless ratio and what a drawn
// frame costs: draw calls, triangles, bytes uploaded.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "app/HeadlessDriver.h"
#include "core/config/CarsContainer.h"
#include "core/config/ConfigContainer.h"
#include "core/config/SoundsContainer.h"
#include "editor/levels/ExampleGame_LoadSave.h"
#include "editor/levels/LE_SaveLoad.h"
#include "engine/assets/Assets.h"
#include "engine/audio/AudioClip.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/camera/Camera.h"
#include "engine/input/Devices.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Effects.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/storage/Files.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/window/DesktopWindow.h"
#include "race/run/SpawnpointInjecter.h"
#include "race/run/TrackDataBus.h"
#include "vehicle/GameLayers.h"
#include "vehicle/VehicleTemplates.h"
#include "vehicle/physics/OndrimaVehicleController.h"
#include "vehicle/run/PlayerSetup.h"

namespace {

using Clock = std::chrono::steady_clock;

// The tutorial's level as a run builds it, the starter car on it driven by the headless player's hands,
// a chase camera and the sun; `seconds` of the run driven before the timed frames.
struct TutorialRun {
  engine::Engine engine;
  engine::Keyboard* keyboard = nullptr;
  std::unique_ptr<HeadlessDriver> driver;
  engine::Camera* camera = nullptr;
  std::string error;

  explicit TutorialRun(float seconds) {
    engine::Log::setEcho(false);
    engine::KeyValueStore::setGlobal(std::make_unique<engine::MemoryKeyValueStore>());
    engine::Random::seedGlobal(11);
    engine::TextResources::setRoot(std::string(GAME_SOURCE_DIR) + "/assets");
    GameLayers::Apply(engine::PhysicsWorld::current());
    keyboard = &engine::InputSystem::current().addDevice<engine::Keyboard>();
    engine::GameObject::create("config").addComponent<ConfigContainer>();
    if (auto* sounds = ConfigContainer::GetConfigFile<SoundsContainer>())
      for (const auto& set : sounds->SoundsPair)
        for (const auto& clip : set.Clips) engine::AssetTable::add(clip.path, "", engine::AudioClip::create(set.Name, 4410, 1, 44100));
    VehicleTemplates::RegisterAll(engine::TextResources::root() + "/templates");
    if (!load()) return;
    driver = std::make_unique<HeadlessDriver>(*keyboard);
    if (!driver->Begin(car()->transform().position(), TrackType::Race)) {
      error = "the tutorial has no road";
      return;
    }
    auto& sun = engine::GameObject::create("Sun");
    sun.transform().setRotation(engine::Quaternion::euler(50, -30, 0));
    auto& light = sun.addComponent<engine::Light>();
    light.type = engine::LightType::Directional;
    light.shadows = engine::LightShadows::Hard;
    camera = &engine::GameObject::create("Chase").addComponent<engine::Camera>();
    for (int i = 0; i < static_cast<int>(seconds / 0.02f); ++i) frame();
  }

  Tarvik::OndrimaVehicleController* car() const { return Tarvik::OndrimaVehicleController::Instance.get(); }

  bool load() {
    auto text = engine::readTextFile(engine::DataFolders::readOnly() + "/TUTORIAL_1.txt");
    auto blocks = text ? ExampleGame_LoadSave::LoadFromStr(*text) : std::nullopt;
    TerrainTextures textures;
    std::vector<engine::Vector2> sizes, offsets;
    std::optional<LE_SaveLoadData> level;
    if (blocks) level = LE_SaveLoad::LoadLevelDataFromByteArray(&blocks->first, 28, &textures, &sizes, &offsets);
    if (!level || !SpawnpointInjecter::Instance) {
      error = "the tutorial's level does not load";
      return false;
    }
    LE_SaveLoad::DisableLevelEditing(*level);
    TrackData& run = TrackDataBus::Instance().Data;
    run.CustomData.TrackType = TrackType::Race;
    auto* cars = ConfigContainer::GetConfigFile<CarsContainer>();
    const int index = cars ? cars->GetIndexByName("Starter") : -1;
    if (index < 0) {
      error = "no starter car";
      return false;
    }
    const ::Car& c = cars->Cars[static_cast<std::size_t>(index)];
    run.CarBus.CarPrefab = c.PlayablePrefab;
    run.CarBus.CarRating = c.MaxSpeedSteps[0].Rating + c.AccelerationSteps[0].Rating + c.ControlSteps[0].Rating;
    engine::Transform& spawnAt = SpawnpointInjecter::Instance->GetSpawnpoint();
    {
      engine::ConstructionScope scope;
      auto& spawn = engine::GameObject::create("Spawn");
      spawn.transform().setPositionAndRotation(spawnAt.position(), spawnAt.rotation());
      spawn.addComponent<SpawnpointInjecter>();
      engine::GameObject::create("PlayerSetup").addComponent<PlayerSetup>();
    }
    engine.runFrame();
    if (!car()) error = "the car did not spawn";
    return car() != nullptr;
  }

  // One engine frame: the keys for it, the camera behind the car, the frame.
  void frame() {
    engine::Transform& t = car()->transform();
    driver->Drive(&t, car()->getComponent<engine::Rigidbody>(), car()->steerInput);
    camera->transform().setPosition(t.position() - t.forward() * 9.0f + engine::Vector3::up() * 3.5f);
    camera->transform().lookAt(t.position() + engine::Vector3::up());
    engine.runFrame();
  }
};

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

void BM_TutorialFrame(benchmark::State& state) {
  TutorialRun run(20);  // mid-track
  if (!run.error.empty()) {
    state.SkipWithError(run.error.c_str());
    return;
  }
  engine::WindowOptions o;
  o.width = 1280;
  o.height = 720;
  o.hidden = true;
  o.vsync = false;
  std::string error;
  auto window = engine::DesktopWindow::open(o, &error);
  if (!window) {
    state.SkipWithError(("no window: " + error).c_str());
    return;
  }
  window->attach(run.engine);
  run.frame();
  window->present();  // the first frame uploads the scene; the timed ones show the steady cost
  double headless = 0, drawn = 0, calls = 0, triangles = 0, bytes = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    run.frame();
    const auto t1 = Clock::now();
    window->present();
    const auto t2 = Clock::now();
    headless += seconds(t1 - t0);
    drawn += seconds(t2 - t0);
    const engine::FrameCost cost = window->lastFrameCost();
    calls += cost.drawCalls;
    triangles += static_cast<double>(cost.triangles);
    bytes += static_cast<double>(cost.bytesUploaded);
    state.SetIterationTime(seconds(t2 - t0));
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["headless_ms"] = 1000 * headless / n;
  state.counters["drawn_ms"] = 1000 * drawn / n;
  state.counters["ratio"] = headless > 0 ? drawn / headless : 0;
  state.counters["draw_calls"] = calls / n;
  state.counters["triangles"] = triangles / n;
  state.counters["bytes_uploaded"] = bytes / n;
  window->detach();
}
BENCHMARK(BM_TutorialFrame)->UseManualTime()->Iterations(60)->Unit(benchmark::kMillisecond);

}  // namespace
