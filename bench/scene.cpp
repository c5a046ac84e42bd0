// Frames of a scene of 1,000 objects, each with a frame callback (goal: under 0.1 ms a frame on one core).
#include <benchmark/benchmark.h>

#include "engine/base/Log.h"
#include "engine/runtime/Engine.h"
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
