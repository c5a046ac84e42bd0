#include "engine/base/Log.h"

#include <cstdio>
#include <map>

namespace engine {

namespace {
struct LogState {
  std::map<int, Log::Receiver> receivers;
  int nextId = 1;
  bool echo = true;
  int depth = 0;  // a receiver that logs must not recurse forever
};
LogState& state() {
  static LogState s;
  return s;
}
}  // namespace

const char* logLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Error: return "Error";
    case LogLevel::Assert: return "Assert";
    case LogLevel::Warning: return "Warning";
    case LogLevel::Log: return "Log";
    case LogLevel::Exception: return "Exception";
  }
  return "Log";
}

void Log::error(std::string_view m) { write(LogLevel::Error, m); }
void Log::assertion(std::string_view m) { write(LogLevel::Assert, m); }
void Log::warning(std::string_view m) { write(LogLevel::Warning, m); }
void Log::info(std::string_view m) { write(LogLevel::Log, m); }
void Log::exception(std::string_view m, std::string_view stack) { write(LogLevel::Exception, m, stack); }

void Log::write(LogLevel level, std::string_view message, std::string_view stack) {
  LogState& s = state();
  if (s.echo) {
    std::fprintf(stderr, "[%s] %.*s\n", logLevelName(level), static_cast<int>(message.size()), message.data());
  }
  if (s.depth > 2) return;
  struct Depth {
    int& d;
    explicit Depth(int& v) : d(v) { ++d; }
    ~Depth() { --d; }
  } depth(s.depth);
  std::string msg(message), st(stack);
  // Copy: a receiver may add or remove receivers.
  auto receivers = s.receivers;
  for (auto& [id, r] : receivers) {
    if (!r) continue;
    // A receiver that throws must not take the log (or the caller's error handling) down with it.
    try {
      r(msg, st, level);
    } catch (...) {
      if (s.echo) std::fprintf(stderr, "[Error] a log receiver threw\n");
    }
  }
}

int Log::addReceiver(Receiver receiver) {
  LogState& s = state();
  int id = s.nextId++;
  s.receivers[id] = std::move(receiver);
  return id;
}

void Log::removeReceiver(int id) { state().receivers.erase(id); }
void Log::setEcho(bool on) { state().echo = on; }

}  // namespace engine
