// The frame a player's own file costs: decoding a 3-minute MP3 (44.1 kHz stereo, as a player's music
// usually is) beside only reading its bytes. The own music loads one file a frame, so the decode is the
// hitch of that frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/storage/Files.h"

namespace {

const std::string& threeMinuteMp3() {
  static const std::string path = [] {
    const std::string file = (std::filesystem::temp_directory_path() / "bench_music_3min.mp3").string();
    constexpr int kRate = 44100;
    constexpr int kFrames = kRate * 180;
    auto clip = engine::AudioClip::create("three minutes", kFrames, 2, kRate);
    std::vector<float> data(static_cast<std::size_t>(kFrames) * 2);
    for (int i = 0; i < kFrames; ++i) {
      const float t = static_cast<float>(i) / kRate;
      // A chord that moves, so the encoder has something to spend bits on.
      const float v = 0.2f * (std::sin(6.2831853f * 220.0f * t) + std::sin(6.2831853f * (277.2f + 20 * std::sin(t)) * t) +
                              std::sin(6.2831853f * 329.6f * t));
      data[static_cast<std::size_t>(i) * 2] = v;
      data[static_cast<std::size_t>(i) * 2 + 1] = -v;
    }
    clip->setData(data, 0);
    clip->save(file, engine::AudioType::Mpeg, 0.5);
    return file;
  }();
  return path;
}

void BM_ReadOwnFileBytes(benchmark::State& state) {
  const std::string& path = threeMinuteMp3();
  std::size_t bytes = 0;
  for (auto _ : state) {
    auto read = engine::readFile(path);
    bytes = read ? read->size() : 0;
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ReadOwnFileBytes)->Unit(benchmark::kMillisecond);

void BM_DecodeOwnFile(benchmark::State& state) {
  const std::string& path = threeMinuteMp3();
  float seconds = 0;
  for (auto _ : state) {
    auto clip = engine::AudioClip::load(path, engine::AudioType::Mpeg);
    seconds = clip ? clip->length() : 0;
    benchmark::DoNotOptimize(seconds);
  }
  state.counters["clip_s"] = seconds;
}
BENCHMARK(BM_DecodeOwnFile)->Unit(benchmark::kMillisecond);

}  // namespace
