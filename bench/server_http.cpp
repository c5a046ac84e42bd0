// Logins and session checks per second against gameserver on loopback from 1, 4 and 16 clients, each on
// its own kept-alive connection with TCP_NODELAY; beside them the same loop against a bare endpoint of
// the same HTTP layer that answers "ok" without the database, so the server's own share shows.
// The server is found beside this program's build folder (../server/gameserver) or in $GAMESERVER.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

#include "engine/base/Log.h"
#include "engine/codecs/Json.h"
#include "engine/web/Signing.h"
#include "server/HttpServer.h"
#include "server/testing/GameServerProcess.h"
#include "server/testing/HttpClient.h"

namespace {

using server::testing::HttpClient;

std::string serverPath() {
  if (const char* env = std::getenv("GAMESERVER")) return env;
  return (std::filesystem::canonical("/proc/self/exe").parent_path().parent_path() / "server" / "gameserver").string();
}

struct Target {
  int port = 0;
  std::string digest;
};

// One gameserver for the whole program.
const Target& gameServer() {
  static server::testing::GameServerProcess gs(serverPath());
  static Target t = [] {
    engine::Log::setEcho(false);
    if (!gs.start()) return Target{};
    return Target{gs.port, engine::phraseDigest(gs.phrase)};
  }();
  return t;
}

// The same HTTP layer in this process, answering "ok" to every post of the script.
struct BareEndpoint {
  server::HttpServer http;
  std::thread serving;
  Target target;
  BareEndpoint() {
    http.post("/mainScript.php", [](const server::HttpRequest&) { return server::HttpResponse{200, "ok"}; });
    target = Target{http.bind(), engine::phraseDigest("bench phrase")};
    serving = std::thread([this] { http.listen(); });
    while (!http.running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~BareEndpoint() {
    http.stop();
    serving.join();
  }
};

const Target& bareEndpoint() {
  static BareEndpoint bare;
  return bare.target;
}

std::string body(const Target& t, engine::OptionalFields fields) {
  return engine::encodeForm(engine::signForm(fields, t.digest).fields);
}

std::string loginBody(const Target& t, int client) {
  return body(t, {{"uid", "bench-" + std::to_string(client)}, {"v", "1.0.0"}, {"pt", "11"}, {"requestCode", "1"}});
}

// The session check of a player logged in once; against the bare endpoint any id and token do.
std::string sessionBody(const Target& t, int client, bool bare) {
  std::string id = "1", token = "0123456789abcdef0123456789abcdef0123456789abcdef";
  if (!bare) {
    HttpClient c(t.port);
    auto r = c.post("/mainScript.php", loginBody(t, client));
    auto j = r ? engine::parseJson(r->body) : std::nullopt;
    if (!j || !j->contains("id")) return {};
    id = std::to_string((*j)["id"].get<long long>());
    token = (*j)["token"].get<std::string>();
  }
  return body(t, {{"id", id}, {"token", token}, {"requestCode", "600"}});
}

// Every client sends `perClient` requests one after another; the counter is requests per second.
void run(benchmark::State& state, const Target& t, bool bare, bool logins) {
  if (t.port <= 0) {
    state.SkipWithError("no server");
    return;
  }
  const int clients = static_cast<int>(state.range(0));
  const int perClient = (logins ? 8000 : 16000) / clients;
  std::vector<std::string> bodies;
  for (int c = 0; c < clients; ++c) bodies.push_back(logins ? loginBody(t, c) : sessionBody(t, c, bare));
  std::atomic<int> failures{0};
  double seconds = 0;
  for (auto _ : state) {
    std::vector<std::unique_ptr<HttpClient>> conns;
    for (int c = 0; c < clients; ++c) conns.push_back(std::make_unique<HttpClient>(t.port));
    auto start = std::chrono::steady_clock::now();
    std::vector<std::thread> threads;
    for (int c = 0; c < clients; ++c)
      threads.emplace_back([&, c] {
        for (int i = 0; i < perClient; ++i) {
          auto r = conns[c]->post("/mainScript.php", bodies[c]);
          if (!r || r->status != 200) ++failures;
          // A server that ends kept-alive connections after some requests: connect again, as curl does.
          if (r && r->headers["connection"] == "close") conns[c] = std::make_unique<HttpClient>(t.port);
        }
      });
    for (auto& th : threads) th.join();
    double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(s);
    seconds += s;
  }
  if (failures) state.SkipWithError("requests failed");
  state.counters["requests_per_s"] = static_cast<double>(state.iterations()) * clients * perClient / seconds;
}

void BM_GameServerSessionChecks(benchmark::State& s) { run(s, gameServer(), false, false); }
void BM_GameServerLogins(benchmark::State& s) { run(s, gameServer(), false, true); }
void BM_BareEndpointSessionChecks(benchmark::State& s) { run(s, bareEndpoint(), true, false); }
void BM_BareEndpointLogins(benchmark::State& s) { run(s, bareEndpoint(), true, true); }

BENCHMARK(BM_GameServerSessionChecks)->Arg(1)->Arg(4)->Arg(16)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareEndpointSessionChecks)->Arg(1)->Arg(4)->Arg(16)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GameServerLogins)->Arg(1)->Arg(4)->Arg(16)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareEndpointLogins)->Arg(1)->Arg(4)->Arg(16)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
