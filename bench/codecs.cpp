// Codec costs: MD5 of a request-sized text, and GZip and raw DEFLATE round trips of a large text.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/base/Random.h"
#include "engine/codecs/Compression.h"
#include "engine/codecs/Hash.h"

namespace {
// Words from a small vocabulary in a seeded order: compresses like level and ghost texts do.
std::string sampleText(std::size_t bytes) {
  static const char* words[] = {"checkpoint", "ramp", "1.25", "-3", "boost", "0", "gate", ";", "|", "tree"};
  engine::Random rng(42);
  std::string out;
  out.reserve(bytes + 16);
  while (out.size() < bytes) {
    out += words[rng.range(0, 10)];
    out += ' ';
  }
  out.resize(bytes);
  return out;
}

void Md5Of4KiB(benchmark::State& state) {
  std::string text = sampleText(4096);
  for (auto _ : state) benchmark::DoNotOptimize(engine::md5Hex(text));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 4096);
}
BENCHMARK(Md5Of4KiB);

void GzipRoundTrip1MiB(benchmark::State& state) {
  std::string text = sampleText(1u << 20);
  for (auto _ : state) {
    auto packed = engine::Compression::gzip(text);
    benchmark::DoNotOptimize(engine::Compression::gunzip(packed));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * (1 << 20));
}
BENCHMARK(GzipRoundTrip1MiB)->Unit(benchmark::kMillisecond);

void DeflateRawRoundTrip1MiB(benchmark::State& state) {
  std::string text = sampleText(1u << 20);
  for (auto _ : state) {
    auto packed = engine::Compression::deflateRaw(text);
    benchmark::DoNotOptimize(engine::Compression::inflateRaw(packed));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * (1 << 20));
}
BENCHMARK(DeflateRawRoundTrip1MiB)->Unit(benchmark::kMillisecond);
}  // namespace
