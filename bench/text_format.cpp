// Texts written every frame by the HUD: run times, scores and formatted labels.
#include <benchmark/benchmark.h>

#include "engine/base/Text.h"

static void BM_RunTimeText(benchmark::State& state) {
  float t = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(engine::text::timeText(t));
    t += 0.016f;
  }
}
BENCHMARK(BM_RunTimeText);

static void BM_FloatShortestText(benchmark::State& state) {
  float v = 1234.5678f;
  for (auto _ : state) {
    benchmark::DoNotOptimize(engine::text::toString(v));
    v += 0.37f;
  }
}
BENCHMARK(BM_FloatShortestText);

static void BM_CompositeFormat(benchmark::State& state) {
  int n = 0;
  for (auto _ : state) benchmark::DoNotOptimize(engine::text::format("{0:D2}d:{1:D2}h:{2:0.00}", n++, 5, 3.25));
}
BENCHMARK(BM_CompositeFormat);

static void BM_ParseFloat(benchmark::State& state) {
  float out = 0;
  for (auto _ : state) benchmark::DoNotOptimize(engine::text::tryParse(" -1234.5678 ", out));
}
BENCHMARK(BM_ParseFloat);
