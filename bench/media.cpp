// The spectrum read the music effects do every frame, the racing-line tube build at run start, and
// the mixing the audio device's thread does for each block it plays.
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/audio/AudioMixCore.h"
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

// One 1024-frame stereo block at 48 kHz (21.3 ms of sound) of N resampled voices through a muffled
// master and two groups under it, as a paused run with its music and car sounds would be.
static void BM_MixBlock(benchmark::State& state) {
  std::vector<float> data(2 * 44100);
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = 0.3f * std::sin(0.0627f * static_cast<float>(i / 2));
  auto clip = std::make_shared<engine::AudioClip>("loop", 2, 44100, std::move(data), engine::AudioType::Unknown);
  engine::MixFrame frame;
  frame.groups = {{1, -1, 1.0f, 1000.0f}, {2, 0, 0.5f, 0.0f}, {3, 0, 0.7f, 0.0f}};
  for (int i = 0; i < state.range(0); ++i)
    frame.voices.push_back({static_cast<std::uint64_t>(i + 1), clip, 100.0 * i, 0.8f + 0.05f * static_cast<float>(i % 9),
                            0.5f, true, 1 + i % 2});
  engine::AudioMixCore core(48000, 2);
  core.submit(frame);
  std::vector<float> out(2 * 1024);
  for (auto _ : state) {
    core.render(out.data(), 1024);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_MixBlock)->Arg(8)->Arg(32);
