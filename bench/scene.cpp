// Frames of a scene of 1,000 objects, each with a frame callback (goal: under 0.1 ms a frame on one core),
// and the cost of destroying objects that host routines.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/base/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Scene.h"

namespace {
struct Spinner : engine::Component {
  float angle = 0;
  void update() override { angle += 0.5f; }
};
}  // namespace

static void BM_SceneFrame1000Objects(benchmark::State& state) {
  engine::Log::setEcho(false);
  engine::Engine eng;
  for (int i = 0; i < 1000; ++i) engine::GameObject::create("o").addComponent<Spinner>();
  eng.runFrame();
  for (auto _ : state) eng.runFrame();
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SceneFrame1000Objects)->Iterations(10000)->Unit(benchmark::kMicrosecond);

// Destroying half of 4,000 objects whose components host a routine each, beside the same without routines:
// the routines of a destroyed component are its own to stop, so both stay proportional to what is destroyed.
namespace {
struct Host : engine::Component {};

engine::Routine idle() {
  for (;;) co_await engine::waitSeconds(1);
}

void destroyHalf(benchmark::State& state, bool withRoutines) {
  engine::Log::setEcho(false);
  for (auto _ : state) {
    state.PauseTiming();
    auto eng = std::make_unique<engine::Engine>();
    std::vector<engine::GameObject*> objects;
    for (int i = 0; i < 4000; ++i) {
      auto& go = engine::GameObject::create("o");
      auto& host = go.addComponent<Host>();
      if (withRoutines) host.startRoutine(idle(), "idle");
      objects.push_back(&go);
    }
    eng->runFrame();
    state.ResumeTiming();
    for (std::size_t i = 0; i < objects.size(); i += 2) engine::GameObject::destroy(objects[i]);
    eng->runFrame();  // destruction happens at the end of the frame
    state.PauseTiming();
    eng.reset();
    state.ResumeTiming();
  }
}
}  // namespace

static void BM_DestroyHalfOf4000_WithRoutines(benchmark::State& s) { destroyHalf(s, true); }
static void BM_DestroyHalfOf4000_NoRoutines(benchmark::State& s) { destroyHalf(s, false); }
BENCHMARK(BM_DestroyHalfOf4000_WithRoutines)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DestroyHalfOf4000_NoRoutines)->Iterations(20)->Unit(benchmark::kMillisecond);
