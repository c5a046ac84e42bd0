// gameserver --port N --db FILE --phrase-file FILE [--base PATH] [--static DIR] [--config DIR] [--min-version V]
//            [--rate-us-timeout S] [--header-timeout S] [--min-body-rate B] [--max-connections N]
//            [--address-share P]
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "engine/base/Log.h"
#include "engine/web/Signing.h"
#include "server/GameHttp.h"
#include "server/Store.h"

namespace {
// The handler only raises a flag; the main thread stops the server, also when the signal came before the
// server was serving (a stop then would be lost).
volatile std::sig_atomic_t g_stopRequested = 0;
// Setting the flag is the only work done here: a signal can interrupt a thread anywhere, so
// logging, locking or allocating do not belong in the handler.
void onSignal(int) { g_stopRequested = 1; }

// Returns the exit code 2 so that a failing check can simply return usage(). The --help branch
// prints the same text but drops the value and exits with 0.
int usage() {
  std::fputs(
      "gameserver --port N --db FILE --phrase-file FILE [--base PATH] [--static DIR]\n"
      "           [--config DIR]         the designer data the economy requests check (assets/config)\n"
      "           [--min-version V]      logins below version V get status 406\n"
      "           [--rate-us-timeout S]  the login reply's \"rate_us_timeout\", in seconds\n"
      "           [--header-timeout S]   request headers must arrive within S seconds (10)\n"
      "           [--min-body-rate B]    request bodies must arrive at B bytes a second or more (1024)\n"
      "           [--max-connections N]  connections open at once (512)\n"
      "           [--address-share P]    percent of them one client address may hold (25)\n",
      stderr);
  return 2;
}

// The whole text as an integer in [lo, hi].
std::optional<long long> integerArg(const std::string& v, long long lo, long long hi) {
  char* end = nullptr;
  // strtoll reports overflow through errno and does not clear it on success, so an old error would
  // otherwise reject a good number. *end catches trailing text: "80x" stops at the x. An empty
  // string leaves *end at zero, hence the separate test.
  errno = 0;
  long long n = std::strtoll(v.c_str(), &end, 10);
  if (v.empty() || !end || *end || errno || n < lo || n > hi) return std::nullopt;
  return n;
}

std::optional<double> secondsArg(const std::string& v) {
  char* end = nullptr;
  double s = std::strtod(v.c_str(), &end);
  // Accepts more than 0 and up to 86400 seconds, one day, fractions included: "0.5" gives 0.5.
  // Written as !(s > 0), the test also turns away "nan", which s <= 0 would let through.
  if (v.empty() || !end || *end || !(s > 0) || s > 86400) return std::nullopt;
  return s;
}
}  // namespace

int main(int argc, char** argv) {
  server::HttpOptions options;
  server::GameSettings settings;
  std::string db, phraseFile, base = "/", staticDir;
  bool havePort = false, haveConfig = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--help") return usage(), 0;
    // Past --help, an option must be followed by a value, which the next line consumes by
    // advancing i. A flag without a value would need its own branch above this check.
    if (i + 1 >= argc) return usage();
    std::string v = argv[++i];
    if (a == "--port") {
      // Port 0 is accepted and lets the system choose a free one; the port that bind() returns is
      // the one printed below.
      auto p = integerArg(v, 0, 65535);
      if (!p) return usage();
      options.port = static_cast<int>(*p);
      havePort = true;
    } else if (a == "--db") {
      db = v;
    } else if (a == "--phrase-file") {
      phraseFile = v;
    } else if (a == "--base") {
      base = v;
    } else if (a == "--static") {
      staticDir = v;
    } else if (a == "--config") {
      settings.economy = server::EconomyConfig::load(v);
      haveConfig = true;
    } else if (a == "--min-version") {
      settings.minVersion = server::parseVersion(v);
      if (!settings.minVersion) return usage();
    } else if (a == "--rate-us-timeout") {
      settings.rateUsTimeout = integerArg(v, 0, 2147483647);
      if (!settings.rateUsTimeout) return usage();
    } else if (a == "--header-timeout") {
      auto s = secondsArg(v);
      if (!s) return usage();
      options.headerTimeoutSeconds = *s;
    } else if (a == "--min-body-rate") {
      auto b = integerArg(v, 1, 1ll << 30);
      if (!b) return usage();
      options.minBodyBytesPerSecond = static_cast<double>(*b);
    } else if (a == "--max-connections") {
      auto n = integerArg(v, 1, 1000000);
      if (!n) return usage();
      options.maxConnections = static_cast<int>(*n);
    } else if (a == "--address-share") {
      auto p = integerArg(v, 1, 100);
      if (!p) return usage();
      options.addressSharePercent = static_cast<int>(*p);
    } else {
      return usage();
    }
  }
  // havePort is a flag of its own because 0 is a valid port, so the number cannot show whether
  // --port was given.
  if (!havePort || db.empty() || phraseFile.empty()) return usage();
  if (!haveConfig) engine::Log::warning("gameserver: no --config; the fuel refill, quest and season-pass requests answer error");
  std::string phrase = engine::loadSigningPhrase(phraseFile);
  if (phrase.empty()) {
    engine::Log::error("gameserver: no signing phrase in " + phraseFile);
    return 1;
  }
  try {
    std::error_code ec;
    // A bare file name such as "game.db" has an empty parent and needs no folder. With the
    // error_code, a failure to create one is not thrown here.
    auto parent = std::filesystem::path(db).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    // Order matters: game uses store and http serves game, and locals are destroyed in reverse, so
    // each goes before what it depends on.
    server::Store store(db);
    server::GameServer game(store, engine::phraseDigest(phrase), {}, settings);
    // Only the digest is needed from here on, so this string's characters are overwritten instead
    // of staying for the server's lifetime.
    phrase.assign(phrase.size(), '\0');
    // Taken from the game's own limits, and set before the HttpServer is built from these options.
    options.maxBodyBytes = game.limits().maxBodyBytes;
    server::HttpServer http(options);
    server::serveGame(http, game, base, staticDir);
    // Binding comes before the thread starts, so the port is known for the line below and a
    // failure can return with no thread to join.
    int port = http.bind();
    if (port < 0) {
      engine::Log::error("gameserver: cannot listen on port " + std::to_string(options.port));
      return 1;
    }
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    // listen() blocks while serving, so it gets a thread and the main thread stays free to watch
    // the flag.
    std::thread serving([&http] { http.listen(); });
    // The line a test or script waits for before it sends anything.
    std::printf("gameserver listening on %s:%d\n", options.host.c_str(), port);
    // Output to a pipe is buffered in blocks; without the flush, GameServerProcess::start() would
    // keep waiting for this line.
    std::fflush(stdout);
    while (!g_stopRequested) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    http.stop();  // also when the serving thread has not begun: listen() then returns at once
    // The thread uses http by reference, and destroying a thread that is still joinable ends the
    // program, so it is joined before either goes out of scope.
    serving.join();
  } catch (const std::exception& e) {
    engine::Log::error(std::string("gameserver: ") + e.what());
    return 1;
  }
  return 0;
}
