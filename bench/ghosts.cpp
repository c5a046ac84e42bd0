// Ghost codec costs on a 5-minute drive: encoding the frames into the wire form and decoding it back,
// beside a bare GZip of the same ghost bytes. Counters: bytes on the wire per second of run, for the wire
// form and for the bare GZip (raw frames are 50 B/s at 5 frames per second).
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "engine/codecs/Compression.h"
#include "engine/codecs/GhostWire.h"
#include "race/ghosts/ShadowDataConverter.h"
#include "race/ghosts/ShadowFrames.h"

namespace {
constexpr int kRate = 5;            // frames per second
constexpr double kSeconds = 300;    // a 5-minute run
constexpr int kFrames = static_cast<int>(kSeconds * kRate);

// A smooth drive: 25 m/s along a gently winding road with small hills, the heading following the road.
engine::Bytes smoothDrive() {
  engine::Bytes bytes{3, kRate, 0, 0, 0};
  bytes.resize(engine::GhostWire::kHeaderBytes + kFrames * engine::GhostWire::kFrameBytes);
  double x = 0, z = 0;
  for (int k = 0; k < kFrames; ++k) {
    double t = (k + 1.0) / kRate;
    double heading = 0.6 * std::sin(t / 20.0) + 0.3 * std::sin(t / 7.0);  // radians
    x += 25.0 / kRate * std::sin(heading);
    z += 25.0 / kRate * std::cos(heading);
    double y = 2.0 * std::sin(t / 11.0);
    double yaw = std::fmod(heading * 57.29578 + 360.0, 360.0);
    ShadowFrames::Write(bytes.data() + engine::GhostWire::kHeaderBytes + k * engine::GhostWire::kFrameBytes,
                        {static_cast<float>(std::fmod(x, 3000.0)), static_cast<float>(y), static_cast<float>(std::fmod(z, 3000.0))},
                        {2.0f, static_cast<float>(yaw), 0.5f}, true);
  }
  return bytes;
}

void GhostEncode5Min(benchmark::State& state) {
  engine::Bytes bytes = smoothDrive();
  std::size_t wire = 0;
  for (auto _ : state) {
    std::string w = ShadowDataConverter::GetZipedShadow(bytes);
    wire = w.size();
    benchmark::DoNotOptimize(w);
  }
  state.counters["wire_B_per_s"] = static_cast<double>(wire) / kSeconds;
  state.counters["raw_B_per_s"] = static_cast<double>(bytes.size()) / kSeconds;
}
BENCHMARK(GhostEncode5Min)->Unit(benchmark::kMicrosecond);

void GhostDecode5Min(benchmark::State& state) {
  std::string wire = ShadowDataConverter::GetZipedShadow(smoothDrive()) + "_12,30;55,70";
  for (auto _ : state) {
    auto ghost = ShadowFrames::ReadGhostText(ShadowDataConverter::GetUnzipedShadow(wire));
    benchmark::DoNotOptimize(ghost);
  }
}
BENCHMARK(GhostDecode5Min)->Unit(benchmark::kMicrosecond);

void BareGzip5Min(benchmark::State& state) {
  engine::Bytes bytes = smoothDrive();
  std::size_t packed = 0;
  for (auto _ : state) {
    auto z = engine::Compression::gzip(bytes);
    packed = z.size();
    benchmark::DoNotOptimize(engine::Compression::gunzip(z));
  }
  state.counters["gzip_B_per_s"] = static_cast<double>(packed) / kSeconds;
}
BENCHMARK(BareGzip5Min)->Unit(benchmark::kMicrosecond);
}  // namespace
