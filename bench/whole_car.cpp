// The whole car on the largest shipped track (CUP1_6): a game frame of the car with everything of its
// effects, sounds, cameras and boosters, beside the bare car (the controller with those switched off) on
// the same track in the same program, and a crash frame that dents the car's meshes under the full vertex
// budget. Each is a game frame of the headless game driving by keys; the counters give the time of a frame
// and, for the whole car and the crash, its ratio to the bare car's frame.
#include <benchmark/benchmark.h>

#include <chrono>

#include "app/CareerRun.h"
#include "app/HeadlessDriver.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Log.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Time.h"
#include "engine/audio/EngineSound.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "race/run/RunEnums.h"
#include "vehicle/effects/CarCollision.h"
#include "vehicle/effects/CarDamage.h"
#include "vehicle/effects/CustomBodyFriction.h"
#include "vehicle/effects/SpecialCarLogic.h"
#include "vehicle/effects/WheelSkid.h"
#include "vehicle/physics/EngineSound.h"
#include "vehicle/physics/EngineSoundBridge.h"
#include "vehicle/physics/OndrimaVehicleController.h"
#include "vehicle/physics/VehicleInAirController.h"

namespace {

constexpr int kTrackId = 6;                 // CUP1_6, the largest shipped track
constexpr const char* kCar = "Iron Horse";  // a car of its class, with the engine-sound synthesiser

using Clock = std::chrono::steady_clock;
double g_bareFrameUs = 0;  // the bare car's frame, for the others' ratios

// The components that make the car whole, on or off.
void SwitchWholeCar(bool on) {
  Tarvik::OndrimaVehicleController* car = CareerRun::Car();
  if (!car) return;
  engine::GameObject& go = car->gameObject();
  auto all = [&](auto tag) {
    using T = typename decltype(tag)::type;
    for (T* c : go.getComponentsInChildren<T>(true)) c->setEnabled(on);
  };
  all(std::type_identity<Tarvik::EngineSound>{});
  all(std::type_identity<Tarvik::EngineSoundBridge>{});
  all(std::type_identity<Tarvik::WheelSkid>{});
  all(std::type_identity<Tarvik::CustomBodyFriction>{});
  all(std::type_identity<VehicleInAirController>{});
  all(std::type_identity<SpecialCarLogic>{});
  for (auto* marks : engine::findObjectsOfType<Tarvik::Skidmarks>(true)) marks->setEnabled(on);
  if (CarCollision* collision = CarCollision::Instance.get()) {
    if (on) collision->EnableCarDistruction();
    else collision->DisableCarDistruction();
  }
}

struct CarBench {
  CarBench() : driver(game.keyboard()) { engine::Log::setEcho(false); }
  bool Launch() { return game.ToMenu() && game.Launch(kTrackId, kCar); }
  CareerRun game{"bench-whole-car"};
  HeadlessDriver driver;
};

// Races until the state's iterations are spent; each iteration one frame of the race.
void RaceFrames(benchmark::State& state, CarBench& bench) {
  double wall = 0;
  long frames = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    const long raced = bench.game.Race(bench.driver);
    wall += std::chrono::duration<double>(Clock::now() - start).count();
    if (raced == 0) return state.SkipWithError("the car did not reach the finish");
    frames += raced;
    state.PauseTiming();
    if (!bench.game.Restart()) return state.SkipWithError("the restart did not reach \"GO\"");
    state.ResumeTiming();
  }
  state.counters["frame_us"] = frames > 0 ? wall / static_cast<double>(frames) * 1e6 : 0;
}

void BM_BareCarFrame(benchmark::State& state) {
  CarBench bench;
  if (!bench.Launch()) return state.SkipWithError("the run did not reach \"GO\"");
  SwitchWholeCar(false);
  RaceFrames(state, bench);
  g_bareFrameUs = state.counters["frame_us"];
}
BENCHMARK(BM_BareCarFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

void BM_WholeCarFrame(benchmark::State& state) {
  CarBench bench;
  if (!bench.Launch()) return state.SkipWithError("the run did not reach \"GO\"");
  RaceFrames(state, bench);
  if (g_bareFrameUs > 0) state.counters["x_bare_frame"] = state.counters["frame_us"] / g_bareFrameUs;
}
BENCHMARK(BM_WholeCarFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

// A hard hit every frame: the frame's dents under the full budget (8000 vertices), on top of the frame.
void BM_CrashFrame(benchmark::State& state) {
  CarBench bench;
  if (!bench.Launch()) return state.SkipWithError("the run did not reach \"GO\"");
  Tarvik::OndrimaVehicleController* car = CareerRun::Car();
  CarCollision* collision = CarCollision::Instance.get();
  if (!car || !collision) return state.SkipWithError("no car");
  CarDamageVariables tuning;  // the default budget; no time-out, so every frame dents
  tuning.collisionTimeout = 0;
  CarDamage damage(tuning, car->gameObject(), *collision, car->getComponent<engine::Rigidbody>());
  engine::Collision hit;
  hit.relativeVelocity = {0, 0, -20};
  hit.impulse = {0, 0, 5000};
  double wall = 0;
  long vertices = 0;
  for (auto _ : state) {
    const engine::Vector3 p = car->transform().position() + car->transform().forward() * 2;
    hit.contacts = {{p, -car->transform().forward(), 0, {}, {}}};
    const auto start = Clock::now();
    damage.HandleCollision(hit);
    damage.Update();
    if (bench.driver.Driving() || bench.driver.Begin(car->transform().position(), TrackType::Race))
      bench.driver.Drive(&car->transform(), car->getComponent<engine::Rigidbody>(), car->steerInput);
    bench.game.RunFrame();
    wall += std::chrono::duration<double>(Clock::now() - start).count();
    vertices += damage.VerticesLastFrame();
    damage.Repair();
  }
  const double us = wall / static_cast<double>(state.iterations()) * 1e6;
  state.counters["frame_us"] = us;
  state.counters["dented_vertices"] = static_cast<double>(vertices) / static_cast<double>(state.iterations());
  if (g_bareFrameUs > 0) state.counters["x_bare_frame"] = us / g_bareFrameUs;
}
BENCHMARK(BM_CrashFrame)->Unit(benchmark::kMicrosecond)->UseRealTime()->Iterations(200);

}  // namespace
