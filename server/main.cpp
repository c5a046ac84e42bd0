// gameserver --port N --db FILE --phrase-file FILE [--base PATH] [--static DIR]
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

#include "engine/base/Log.h"
#include "engine/web/Signing.h"
#include "server/HttpServer.h"
#include "server/Store.h"

namespace {
// The handler only raises a flag; the main thread stops the server, also when the signal came before the
// server was serving (a stop then would be lost).
volatile std::sig_atomic_t g_stopRequested = 0;
void onSignal(int) { g_stopRequested = 1; }
int usage() {
  std::fputs("gameserver --port N --db FILE --phrase-file FILE [--base PATH] [--static DIR]\n", stderr);
  return 2;
}
}  // namespace

int main(int argc, char** argv) {
  server::HttpOptions options;
  std::string db, phraseFile;
  bool havePort = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--help") return usage(), 0;
    if (i + 1 >= argc) return usage();
    std::string v = argv[++i];
    if (a == "--port") {
      char* end = nullptr;
      long p = std::strtol(v.c_str(), &end, 10);
      if (!end || *end || p < 0 || p > 65535) return usage();
      options.port = static_cast<int>(p);
      havePort = true;
    } else if (a == "--db") {
      db = v;
    } else if (a == "--phrase-file") {
      phraseFile = v;
    } else if (a == "--base") {
      options.base = v;
    } else if (a == "--static") {
      options.staticDir = v;
    } else {
      return usage();
    }
  }
  if (!havePort || db.empty() || phraseFile.empty()) return usage();
  std::string phrase = engine::loadSigningPhrase(phraseFile);
  if (phrase.empty()) {
    engine::Log::error("gameserver: no signing phrase in " + phraseFile);
    return 1;
  }
  try {
    std::error_code ec;
    auto parent = std::filesystem::path(db).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    server::Store store(db);
    server::GameServer game(store, engine::phraseDigest(phrase));
    phrase.assign(phrase.size(), '\0');
    server::HttpServer http(game, options);
    int port = http.bind();
    if (port < 0) {
      engine::Log::error("gameserver: cannot listen on port " + std::to_string(options.port));
      return 1;
    }
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    std::atomic<bool> served{false};
    std::thread serving([&http, &served] {
      http.listen();
      served = true;
    });
    // The line a test or script waits for before it sends anything.
    std::printf("gameserver listening on %s:%d\n", options.host.c_str(), port);
    std::fflush(stdout);
    while (!g_stopRequested) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // Until the serving thread has ended: a stop before it entered its loop does nothing.
    while (!served) {
      http.stop();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    serving.join();
  } catch (const std::exception& e) {
    engine::Log::error(std::string("gameserver: ") + e.what());
    return 1;
  }
  return 0;
}
