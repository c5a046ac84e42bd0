// The reference server's shared-track picks (request 204) over 10,000 published tracks and 100,000
// votes: a random track and one of the top 100 for a player who has voted on ten, beside the fetch of
// one track by owner and slot (request 202) on the same store. In-process, on a database file.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "engine/base/Log.h"
#include "server/Store.h"

namespace {

constexpr int kOwners = 1000;   // ten slots each: 10,000 tracks
constexpr int kVoters = 10000;  // ten votes each: 100,000 votes

struct SharedStore {
  std::filesystem::path path;
  std::unique_ptr<server::Store> store;
  SharedStore() {
    engine::Log::setEcho(false);
    path = std::filesystem::temp_directory_path() / ("bench-shared-" + std::to_string(::getpid()) + ".db");
    std::filesystem::remove(path);
    store = std::make_unique<server::Store>(path.string());
    std::mt19937 rng(7);
    const std::string data(2048, 'A');  // a small track's compressed text
    store->transaction([&] {
      for (int p = 1; p <= kVoters; ++p) store->createPlayer("device-" + std::to_string(p), "hash", 0);
      for (int owner = 1; owner <= kOwners; ++owner) {
        store->setTrackSlots(owner, 10);
        for (int slot = 0; slot < 10; ++slot) {
          server::SharedTrack t;
          t.owner = owner;
          t.slot = slot;
          t.name = "Track " + std::to_string(owner) + "-" + std::to_string(slot);
          t.data = data;
          t.cls = static_cast<int>(rng() % 6);
          t.tt = static_cast<int>(rng() % 2);
          t.time = owner * 10 + slot;
          store->putTrack(t, nullptr);
        }
      }
      for (int voter = 1; voter <= kVoters; ++voter)
        for (int v = 0; v < 10; ++v)
          store->addVote(voter, 1 + static_cast<int>(rng() % kOwners), static_cast<int>(rng() % 10),
                         rng() % 4 == 0 ? -1 : 1);
    });
  }
  ~SharedStore() {
    store.reset();
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path.string() + suffix);
  }
};

SharedStore& shared() {
  static SharedStore s;
  return s;
}

void BM_RandomPick(benchmark::State& state) {
  auto& s = shared();
  std::mt19937_64 rng(1);
  for (auto _ : state) {
    auto t = s.store->pickTrack(kVoters, 0, 2, false, [&](std::int64_t n) {
      return std::uniform_int_distribution<std::int64_t>(0, n - 1)(rng);
    });
    benchmark::DoNotOptimize(t);
  }
}
BENCHMARK(BM_RandomPick)->Unit(benchmark::kMicrosecond);

void BM_Top100Pick(benchmark::State& state) {
  auto& s = shared();
  std::mt19937_64 rng(1);
  for (auto _ : state) {
    auto t = s.store->pickTrack(kVoters, 0, 2, true, [&](std::int64_t n) {
      return std::uniform_int_distribution<std::int64_t>(0, n - 1)(rng);
    });
    benchmark::DoNotOptimize(t);
  }
}
BENCHMARK(BM_Top100Pick)->Unit(benchmark::kMicrosecond);

void BM_FetchOneTrack(benchmark::State& state) {
  auto& s = shared();
  int owner = 1;
  for (auto _ : state) {
    auto t = s.store->track(owner, 3);
    benchmark::DoNotOptimize(t);
    owner = owner % kOwners + 1;
  }
}
BENCHMARK(BM_FetchOneTrack)->Unit(benchmark::kMicrosecond);

}  // namespace
