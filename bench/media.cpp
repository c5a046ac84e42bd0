// The spectrum read the music effects do every frame, and the racing-line tube build at run start.
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/render/Spline.h"

static void BM_Spectrum512(benchmark::State& state) {
  std::vector<float> samples(1024);
  for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = std::sin(0.0627f * static_cast<float>(i));
  std::vector<float> spectrum(512);
  for (auto _ : state) {
    engine::computeSpectrum(samples, engine::FftWindow::BlackmanHarris, spectrum);
    benchmark::DoNotOptimize(spectrum.data());
  }
}
BENCHMARK(BM_Spectrum512);

static void BM_TubePiece(benchmark::State& state) {
  std::vector<engine::Vector3> points;
  for (int i = 0; i < state.range(0); ++i)
    points.push_back({std::sin(i * 0.3f) * 20.0f, 0.0f, static_cast<float>(i) * 5.0f});
  const auto spline = engine::Spline::through(points);
  engine::Mesh mesh;
  for (auto _ : state) {
    engine::buildTube(spline, engine::TubeSettings{0.5f, 3, 1.0f}, mesh);
    benchmark::DoNotOptimize(mesh.vertexCount());
  }
}
BENCHMARK(BM_TubePiece)->Arg(10)->Arg(100);
