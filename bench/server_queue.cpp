// 1,000 signed requests through ServerScript's queue against gameserver on loopback: requests per
// second, and the client's own CPU time per request (signing, queue, transfer handling).
// The server is found beside this program's build folder (../server/gameserver) or in $GAMESERVER.
#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "core/server/ServerScript.h"
#include "engine/base/Log.h"
#include "engine/codecs/Json.h"
#include "engine/scene/GameObject.h"
#include "engine/web/CurlTransport.h"
#include "engine/web/FakeTransport.h"
#include "engine/web/Signing.h"
#include "engine/web/WebModule.h"
#include "bench/BenchSupport.h"
#include "server/testing/GameServerProcess.h"

namespace {

double threadCpuSeconds() {
  timespec ts;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

void BM_ThousandSignedRequests(benchmark::State& state) {
  auto gs = StartGameServer(state);
  if (!gs) return;
  engine::Engine engine;
  ServerScript& client = ConnectClient(engine, *gs);
  bool loggedIn = false;
  client.Request(1, ServerFields{{"uid", "bench"}}, ServerCallback([&](const std::string& r) {
                   auto j = engine::parseJson(r);
                   ServerScript::PlayerID = (*j)["id"].get<int>();
                   client.secret_token = (*j)["token"].get<std::string>();
                   loggedIn = true;
                 }));
  while (!loggedIn) engine.runFrame();

  constexpr int kRequests = 1000;
  double cpu = 0;
  for (auto _ : state) {
    int done = 0;
    double before = threadCpuSeconds();
    for (int i = 0; i < kRequests; ++i)
      client.Request(700, ServerFields{{"money3", std::to_string(i)}, {"reason", "finish"}, {"nuts", "5"}},
                     ServerCallback([&](const std::string&) { ++done; }));
    while (done < kRequests) engine.runFrame();
    cpu += threadCpuSeconds() - before;
  }
  state.SetItemsProcessed(state.iterations() * kRequests);
  state.counters["requests_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations() * kRequests), benchmark::Counter::kIsRate);
  // Includes the frames spun while waiting for the server; the client's own cost is measured below.
  state.counters["loop_cpu_us_per_request"] = cpu * 1e6 / static_cast<double>(state.iterations() * kRequests);
}
BENCHMARK(BM_ThousandSignedRequests)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The client's own cost per request: the same queue on the fake transport, which answers at the next
// frame, so nothing is spent waiting.
void BM_ThousandRequestsClientOnly(benchmark::State& state) {
  engine::Log::setEcho(false);
  std::string phrase = (std::filesystem::temp_directory_path() / ("bench-phrase-" + std::to_string(::getpid()))).string();
  { std::FILE* f = std::fopen(phrase.c_str(), "w"); std::fputs("bench phrase", f); std::fclose(f); }
  engine::Engine engine;
  auto fake = std::make_shared<engine::FakeTransport>();
  fake->setDefault(engine::FakeReply::ok("ok"));
  engine::WebModule::current().setTransport(fake);
  auto& client = engine::GameObject::create("ServerScript").addComponent<ServerScript>();
  client.phpServer = "http://bench.test/";
  client.signingPhraseFile = phrase;
  client.secret_token = "0123456789abcdef0123456789abcdef0123456789abcdef";
  ServerScript::PlayerID = 42;
  engine.runFrame();
  constexpr int kRequests = 1000;
  for (auto _ : state) {
    int done = 0;
    for (int i = 0; i < kRequests; ++i)
      client.Request(700, ServerFields{{"money3", std::to_string(i)}, {"reason", "finish"}, {"nuts", "5"}},
                     ServerCallback([&](const std::string&) { ++done; }));
    while (done < kRequests) engine.runFrame();
    fake->clearSent();
  }
  state.counters["client_us_per_request"] =
      benchmark::Counter(static_cast<double>(state.iterations() * kRequests),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  std::filesystem::remove(phrase);
}
BENCHMARK(BM_ThousandRequestsClientOnly)->Unit(benchmark::kMillisecond);

// The signing alone: key order through the collator and two MD5s.
void BM_SignOneRequest(benchmark::State& state) {
  std::string digest = engine::phraseDigest("bench phrase");
  engine::OptionalFields fields = {{"money3", "120"}, {"reason", "finish"}, {"nuts", "5"},
                                   {"requestCode", "700"}, {"token", "0123456789abcdef"}, {"id", "42"}};
  for (auto _ : state) benchmark::DoNotOptimize(engine::signForm(fields, digest));
}
BENCHMARK(BM_SignOneRequest);

}  // namespace
