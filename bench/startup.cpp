// The start-up to "MenuScene" against gameserver on loopback, in frames and wall time, beside the
// login request's own round trip in the same program, so what the start-up adds to the network shows.
// The server is found beside this program's build folder (../server/gameserver) or in $GAMESERVER.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/GameApp.h"
#include "app/HeadlessPlayer.h"
#include "core/server/ServerScript.h"
#include "core/startup/ProcessState.h"
#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/web/CurlTransport.h"
#include "engine/web/WebModule.h"
#include "bench/BenchSupport.h"
#include "server/testing/GameServerProcess.h"

namespace {

std::filesystem::path benchFolder() {
  auto f = std::filesystem::temp_directory_path() / ("bench-startup-" + std::to_string(::getpid()));
  std::filesystem::create_directories(f);
  return f;
}

std::string writeConfig(const server::testing::GameServerProcess& gs, const std::filesystem::path& folder) {
  auto path = folder / "game.json";
  std::ofstream(path) << R"({"phpServer": ")" << gs.baseUrl() << R"(", "Version_Number": "1.0.0",
    "signingPhraseFile": ")" << gs.phrasePath << R"(",
    "device": {"model": "BenchPhone", "uniqueId": "bench-device", "systemLanguage": "English", "platform": 11}})";
  return path.string();
}

// A returning player who finished the tutorial and has a nickname: the start-up ends in the menu.
void BM_StartupToMenu(benchmark::State& state) {
  auto gs = StartGameServer(state);
  if (!gs) return;
  auto folder = benchFolder();
  GameOptions options;
  options.config = writeConfig(*gs, folder);
  options.data = (folder / "data").string();
  long frames = 0;
  for (auto _ : state) {
    ProcessState::Reset();
    auto store = std::make_unique<engine::MemoryKeyValueStore>();
    store->setInt("tutorial_finished", 1);
    store->setInt("UserAcceptTerms", 1);
    store->setString("nickname", "Bench");
    GameApp app(options, std::move(store));
    app.Start();
    while (!app.player().Done() && app.framesRun() < 20000) app.RunFrame();
    if (!app.player().ReachedMenu()) state.SkipWithError("the menu was not reached");
    frames += app.framesRun();
  }
  state.counters["frames"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_StartupToMenu)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// One login through the request queue on loopback, nothing else.
void BM_LoginRoundTrip(benchmark::State& state) {
  auto gs = StartGameServer(state);
  if (!gs) return;
  ProcessState::Reset();
  engine::Engine engine;
  ServerScript& client = ConnectClient(engine, *gs);
  long frames = 0;
  for (auto _ : state) {
    bool answered = false;
    client.Request(1, ServerFields{{"uid", "bench-device"}, {"v", "1.0.0"}, {"pt", "11"}},
                   ServerCallback([&](const std::string&) { answered = true; }));
    while (!answered) {
      engine.runFrame();
      ++frames;
    }
  }
  state.counters["frames"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_LoginRoundTrip)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

}  // namespace
