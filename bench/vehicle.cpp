// One car's fixed step on the 500-box track of bench/vehicle_track.h, and the casts a car's step is made
// of (four sphere casts and up to four rays a step), each beside the same query asked of Bullet directly,
// so the layer's own share of a cast shows.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "bench/vehicle_track.h"
#include "engine/physics/Collision.h"

// Every allocation of the program, ours and Bullet's, counted, so a cast that allocates shows.
namespace {
std::atomic<long> g_allocations{0};
void* countedAlloc(std::size_t n) {
  ++g_allocations;
  return std::malloc(n);
}
}  // namespace
void* operator new(std::size_t n) {
  if (void* p = countedAlloc(n)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {
struct CountBulletAllocations {
  CountBulletAllocations() { btAlignedAllocSetCustom(countedAlloc, std::free); }
} g_countBullet;

// Allocations per iteration of the timed loop.
struct AllocationCounter {
  benchmark::State& state;
  long start = g_allocations;
  explicit AllocationCounter(benchmark::State& s) : state(s) {}
  ~AllocationCounter() {
    state.counters["allocs_per_cast"] = static_cast<double>(g_allocations - start) / static_cast<double>(state.iterations());
  }
};

// Down casts from just above the road, as a wheel's, walking along the track beside the car.
struct Walk {
  float z = 20;
  engine::Vector3 next(float height) {
    z += 3.7f;
    if (z > (bench::kBoxes - 2) * bench::kBoxLength) z = 20;
    return {2.5f, height, z};
  }
};

constexpr float kWheelRadius = 0.35f;  // m
constexpr float kCastLength = 1.2f;    // m

// Casts from `height` above the road along the track; `cast(scene, origin)` tells whether it hit.
template <class Cast>
void castAlongTheTrack(benchmark::State& state, float height, Cast&& cast) {
  bench::VehicleScene scene;
  bench::settle(scene);
  Walk walk;
  int hits = 0;
  AllocationCounter allocations(state);
  for (auto _ : state) hits += cast(scene, walk.next(height)) ? 1 : 0;
  state.counters["hit_share"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}

btVector3 below(engine::Vector3 o, float by) { return {o.x, o.y - by, o.z}; }

void BM_RayCast(benchmark::State& state) {
  engine::RaycastHit hit;
  castAlongTheTrack(state, 0.6f, [&](bench::VehicleScene& scene, engine::Vector3 o) {
    return scene.world.raycast(o, {0, -1, 0}, hit, kCastLength);
  });
}

void BM_RayCast_Bullet(benchmark::State& state) {
  castAlongTheTrack(state, 0.6f, [&](bench::VehicleScene& scene, engine::Vector3 o) {
    btVector3 from(o.x, o.y, o.z), to = below(o, kCastLength);
    btCollisionWorld::ClosestRayResultCallback cb(from, to);
    scene.world.bulletWorld()->rayTest(from, to, cb);
    return cb.hasHit();
  });
}

void BM_SphereCast(benchmark::State& state) {
  engine::RaycastHit hit;
  castAlongTheTrack(state, 0.9f, [&](bench::VehicleScene& scene, engine::Vector3 o) {
    return scene.world.sphereCast(o, kWheelRadius, {0, -1, 0}, hit, kCastLength);
  });
}

void BM_SphereCast_Bullet(benchmark::State& state) {
  btSphereShape sphere(kWheelRadius);
  castAlongTheTrack(state, 0.9f, [&](bench::VehicleScene& scene, engine::Vector3 o) {
    btVector3 from(o.x, o.y, o.z), to = below(o, kCastLength);
    btCollisionWorld::ClosestConvexResultCallback cb(from, to);
    scene.world.bulletWorld()->convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), from),
                                               btTransform(btQuaternion::getIdentity(), to), cb, 0.0f);
    return cb.hasHit();
  });
}

// Bullet's own vehicle, driven through the layer's whole fixed step.
void BM_CarStep_btRaycastVehicle(benchmark::State& state) { bench::runBulletCar(state, false, true); }

}  // namespace

BENCHMARK(BM_RayCast)->Iterations(200000);
BENCHMARK(BM_RayCast_Bullet)->Iterations(200000);
BENCHMARK(BM_SphereCast)->Iterations(200000);
BENCHMARK(BM_SphereCast_Bullet)->Iterations(200000);
BENCHMARK(BM_CarStep_btRaycastVehicle)->Iterations(20000)->Unit(benchmark::kMicrosecond);

#include <chrono>
#include <cmath>
#include <iostream>
#include <map>
#include <string>

#include "core/config/ConfigContainer.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/storage/Files.h"
#include "engine/storage/KeyValueStore.h"
#include "race/run/SpawnpointInjecter.h"
#include "race/run/TrackDataBus.h"
#include "vehicle/GameLayers.h"
#include "vehicle/TestScene.h"
#include "vehicle/VehicleTemplates.h"
#include "vehicle/physics/OndrimaVehicleController.h"
#include "vehicle/physics/VehicleBodyJoint.h"
#include "vehicle/run/PlayerSetup.h"

namespace {

// The game's car (the first car of the list, from its template) set up for a race run on the track.
struct GameCar {
  Tarvik::OndrimaVehicleController* car = nullptr;
  Tarvik::VehicleBodyJoint* joint = nullptr;
  engine::Rigidbody* rb = nullptr;

  GameCar() {
    engine::KeyValueStore::setGlobal(std::make_unique<engine::MemoryKeyValueStore>());
    engine::TextResources::setRoot(std::string(GAME_SOURCE_DIR) + "/assets");
    GameLayers::Apply(engine::PhysicsWorld::current());
    VehicleTemplates::RegisterAll(TestScene::TemplatesFolder());
    engine::GameObject::create("config").addComponent<ConfigContainer>();
    TrackData& run = TrackDataBus::Instance().Data;
    run = TrackData{};
    run.CustomData.TrackType = TrackType::Race;
    run.CarBus.CarPrefab.path = "prefabs/cars/pebble_Playable.prefab";
    run.CarBus.CarRating = 120;
    {
      engine::ConstructionScope scope;
      auto& spawn = engine::GameObject::create("Spawn");
      spawn.transform().setPosition({0, 0.8f, 10});
      spawn.addComponent<SpawnpointInjecter>();
      engine::GameObject::create("PlayerSetup").addComponent<PlayerSetup>();
    }
    engine::Engine::current().runFrame();
    car = Tarvik::OndrimaVehicleController::Instance.get();
    if (!car) {
      std::cerr << "the game's car could not be set up\n";
      std::abort();
    }
    rb = car->getComponent<engine::Rigidbody>();
    joint = car->gameObject().getComponentInChildren<Tarvik::VehicleBodyJoint>();
  }

  // About 25 m/s along the middle of the road, as the Bullet car drives.
  void drive() {
    engine::Vector3 p = car->transform().position(), v = rb->velocity();
    car->accelerationInput = v.z < 25 ? 1.0f : 0.0f;
    car->steerInput = engine::math::clamp(-(0.05f * p.x + 0.2f * v.x) * 3, -1.0f, 1.0f);
  }
  bool nearTheEnd() const { return car->transform().position().z > (bench::kBoxes - 10) * bench::kBoxLength; }
  void backToStart() {
    engine::Vector3 p = car->transform().position();
    rb->setPosition({p.x, p.y, 10});
  }
  // The controller's physics step, the body's joint, and the world's step.
  void step(engine::PhysicsWorld& world) {
    car->fixedUpdate();
    if (joint) joint->fixedUpdate();
    world.onFixedStep(0.02f);
  }
};

void BM_CarStep_Controller(benchmark::State& state) {
  bench::Track track;
  GameCar game;
  for (int i = 0; i < 100; ++i) {
    game.drive();
    game.step(track.world);
  }
  long allocations = g_allocations;
  for (auto _ : state) {
    game.drive();
    game.step(track.world);
    if (game.nearTheEnd()) {
      state.PauseTiming();
      game.backToStart();
      state.ResumeTiming();
    }
  }
  state.counters["allocs_per_step"] =
      static_cast<double>(g_allocations - allocations) / static_cast<double>(state.iterations());
  state.counters["speed_kmh"] = game.rb->velocity().magnitude() * 3.6f;
  state.counters["height_m"] = game.car->transform().position().y;
}

// 60 s of driving, headless: every frame of the engine (input, the car's frame and physics steps, the
// world), the keyboard held by the test driver.
void BM_Drive60s(benchmark::State& state) {
  double simulated = 0, wall = 0;
  for (auto _ : state) {
    state.PauseTiming();
    {
      bench::Track track;
      GameCar game;
      auto& keyboard = engine::InputSystem::current().addDevice<engine::Keyboard>();
      TestDriver driver(keyboard);
      state.ResumeTiming();
      auto start = std::chrono::steady_clock::now();
      for (int frame = 0; frame < 3000; ++frame) {
        if (game.rb->velocity().z < 25) driver.Throttle();
        else driver.Coast();
        driver.KeepLine(*game.car, 0);
        track.eng.runFrame();
      }
      wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      simulated += 60;
      state.PauseTiming();
    }
    state.ResumeTiming();
  }
  state.counters["realtime_factor"] = wall > 0 ? simulated / wall : 0;
}

// Keeps the per-step times of the two car steps, for the ratio.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) times_[r.run_name.function_name] = r.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  void printRatio() const {
    auto ours = times_.find("BM_CarStep_Controller"), bullet = times_.find("BM_CarStep_btRaycastVehicle");
    if (ours == times_.end() || bullet == times_.end() || bullet->second <= 0) return;
    std::cout << "car step, controller over btRaycastVehicle: " << ours->second / bullet->second << " (goal: at most 2.0)\n";
  }

 private:
  std::map<std::string, double> times_;
};

}  // namespace

BENCHMARK(BM_CarStep_Controller)->Iterations(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Drive60s)->Iterations(3)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.printRatio();
  benchmark::Shutdown();
  return 0;
}
