// A whole headless race on the largest shipped track (CUP1_6): the game booted as the executable boots it,
// the server's replies on the fake web transport, a career run launched from its popup and driven by keys
// from "GO" to the finish; each iteration one race, restarted from the results. Beside it, the same
// track's physics world stepped with no game code (the car's body resting at the start), so the game's
// share of a frame shows. Counter: simulated seconds per wall second.
#include <benchmark/benchmark.h>

#include <chrono>

#include "app/CareerRun.h"
#include "app/HeadlessDriver.h"
#include "engine/base/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Time.h"
#include "vehicle/physics/OndrimaVehicleController.h"

namespace {

constexpr int kTrackId = 6;                   // CUP1_6, the largest shipped track
constexpr const char* kCar = "Iron Horse";    // a car of its class

using Clock = std::chrono::steady_clock;

// The game launched into the run.
struct RaceBench {
  RaceBench() : driver(game.keyboard()) { engine::Log::setEcho(false); }
  bool Launch() { return game.ToMenu() && game.Launch(kTrackId, kCar); }
  long Race() { return game.Race(driver); }
  bool Restart() { return game.Restart(); }

  CareerRun game{"bench-run"};
  HeadlessDriver driver;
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
  engine::Rigidbody* body = CareerRun::Car()->getComponent<engine::Rigidbody>();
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
