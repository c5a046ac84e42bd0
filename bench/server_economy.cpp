// Quest claims (request 702, each a real grant: the states read, the day's grants looked up, the totals
// and the grant written in one transaction) beside session checks (600), 1,000 of each per iteration,
// against one gameserver on loopback over one kept-alive connection, with the test designer data.
// The server is found beside this program's build folder (../server/gameserver) or in $GAMESERVER.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/codecs/Json.h"
#include "engine/web/Signing.h"
#include "server/testing/EconomyConfigFiles.h"
#include "server/testing/GameServerProcess.h"
#include "server/testing/HttpClient.h"

namespace {

using server::testing::HttpClient;

constexpr int kRequests = 1000;

std::string serverPath() {
  if (const char* env = std::getenv("GAMESERVER")) return env;
  return (std::filesystem::canonical("/proc/self/exe").parent_path().parent_path() / "server" / "gameserver").string();
}

struct Server {
  server::testing::EconomyConfigFiles config;
  server::testing::GameServerProcess process{serverPath()};
  std::string digest;
  bool up = false;
  int players = 0;
  Server() {
    engine::Log::setEcho(false);
    process.configDir = config.dir.string();
    up = process.start();
    digest = engine::phraseDigest(process.phrase);
  }
  std::string body(engine::OptionalFields fields) const {
    return engine::encodeForm(engine::signForm(fields, digest).fields);
  }
  // A new player, its day of quests started: its id and token.
  std::pair<std::string, std::string> newPlayer(HttpClient& c) {
    auto r = c.post("/mainScript.php", body({{"uid", "bench-" + std::to_string(++players)}, {"requestCode", "1"}}));
    auto j = r ? engine::parseJson(r->body) : std::nullopt;
    if (!j || !j->contains("id")) return {};
    std::pair<std::string, std::string> p{std::to_string((*j)["id"].get<long long>()), (*j)["token"].get<std::string>()};
    c.post("/mainScript.php", body({{"id", p.first}, {"token", p.second}, {"requestCode", "701"}}));
    return p;
  }
};

Server& gameServer() {
  static Server s;
  return s;
}

// Bodies for kRequests new players: their claim of the quest done by entering the game, or their session check.
std::vector<std::string> bodies(Server& s, HttpClient& c, bool claims) {
  std::vector<std::string> out;
  for (int i = 0; i < kRequests; ++i) {
    auto [id, token] = s.newPlayer(c);
    if (claims)
      out.push_back(s.body({{"id", id}, {"token", token}, {"requestCode", "702"},
                            {"questCompl", "q_enter;2;q_race;0;q_nitro;0;m;0"}, {"bucks", "0"}, {"gold", "30"},
                            {"nuts", "0"}, {"nitro", "0"}, {"rewinds", "0"}}));
    else
      out.push_back(s.body({{"id", id}, {"token", token}, {"requestCode", "600"}}));
  }
  return out;
}

void run(benchmark::State& state, bool claims) {
  Server& s = gameServer();
  if (!s.up) {
    state.SkipWithError("no server");
    return;
  }
  HttpClient c(s.process.port);
  int failures = 0;
  double seconds = 0;
  for (auto _ : state) {
    std::vector<std::string> requests = bodies(s, c, claims);  // not timed
    auto start = std::chrono::steady_clock::now();
    for (const auto& b : requests) {
      auto r = c.post("/mainScript.php", b);
      auto j = r ? engine::parseJson(r->body) : std::nullopt;
      // A claim answers its grant (30 Gold), a session check the live token.
      if (!j || !j->is_object() || (claims ? j->value("gold", 0) != 30 : j->value("state", 0) != 1)) ++failures;
    }
    double t = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(t);
    seconds += t;
  }
  if (failures) state.SkipWithError("requests failed");
  state.counters["requests_per_s"] = static_cast<double>(state.iterations()) * kRequests / seconds;
  state.counters["us_per_request"] = seconds * 1e6 / (static_cast<double>(state.iterations()) * kRequests);
}

void BM_QuestClaims(benchmark::State& s) { run(s, true); }
void BM_SessionChecks(benchmark::State& s) { run(s, false); }

BENCHMARK(BM_QuestClaims)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SessionChecks)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
