#pragma once
// The engine log: the one diagnostic channel. Receivers get every message with its stack text and level.
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

const char* logLevelName(LogLevel level);

class Log {
 public:
  using Receiver = std::function<void(const std::string& message, const std::string& stack, LogLevel level)>;

  static void error(std::string_view message);
  static void assertion(std::string_view message);
  static void warning(std::string_view message);
  static void info(std::string_view message);
  static void exception(std::string_view message, std::string_view stack = {});
  static void write(LogLevel level, std::string_view message, std::string_view stack = {});

  // A receiver stays until removed by the returned id.
  static int addReceiver(Receiver receiver);
  static void removeReceiver(int id);
  // Messages also go to stderr (off in tests that assert on output).
  static void setEcho(bool on);
};

}  // namespace engine
