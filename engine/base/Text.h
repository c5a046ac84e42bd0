#pragma once
// Number texts that never depend on the device's locale ("." as decimal point), time-span texts
// and composite formatting with "{0}" slots.
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

// A span of time kept in whole milliseconds.
struct TimeSpan {
  std::int64_t milliseconds = 0;

  // Seconds taken to the nearest millisecond (halves to even).
  static TimeSpan fromSeconds(double seconds);
  static TimeSpan fromMilliseconds(std::int64_t ms) { return {ms}; }

  std::int64_t days() const { return milliseconds / 86400000; }
  int hours() const { return static_cast<int>((milliseconds / 3600000) % 24); }
  int minutes() const { return static_cast<int>((milliseconds / 60000) % 60); }
  int seconds() const { return static_cast<int>((milliseconds / 1000) % 60); }
  int millis() const { return static_cast<int>(milliseconds % 1000); }
  double totalSeconds() const { return static_cast<double>(milliseconds) / 1000.0; }

  // Custom patterns: d.. (days), h/hh, m/mm, s/ss, f.. (fraction, truncated), F.. (the same without
  // trailing zeros), "\x" and quoted literals. Components are of the span's magnitude (no sign).
  // An unknown letter throws GameError: patterns are written in code.
  std::string format(std::string_view pattern) const;
  bool operator==(const TimeSpan&) const = default;
};

namespace text {

// Shortest text that reads back to the same value; exponent form ("1E+15", "1E-05") only for very
// large or small values, as the general number format does. NaN and infinities: "NaN", "Infinity".
std::string toString(float v);
std::string toString(double v);
std::string toString(std::int64_t v);
inline std::string toString(int v) { return toString(static_cast<std::int64_t>(v)); }

// Numeric formats: standard ones "G", "Gn", "Dn", "Fn", "Nn", "Xn", "xn", "En", "Pn" and custom
// patterns of '0', '#', '.', ',', '%', literals ("\x", quotes). Integer-only formats (D, X) given a
// fractional value throw GameError, as do unknown standard letters.
std::string formatNumber(double v, std::string_view format);
std::string formatNumber(float v, std::string_view format);
std::string formatNumber(std::int64_t v, std::string_view format);
inline std::string formatNumber(int v, std::string_view format) {
  return formatNumber(static_cast<std::int64_t>(v), format);
}

// Invariant parsing: optional blanks around, an optional sign, digits with an optional "." and
// exponent; "Infinity", "-Infinity" and "NaN" are accepted. Thousands separators are not.
// On failure the output is left untouched and false is returned. Overflow is a failure.
bool tryParse(std::string_view text, double& out);
bool tryParse(std::string_view text, float& out);
bool tryParse(std::string_view text, int& out);
bool tryParse(std::string_view text, std::int64_t& out);

// The run times of the game: minutes, seconds and hundredths, "mm:ss:ff" (minutes wrap at 60).
std::string timeText(double seconds);

// The pieces between separators, in order; empty pieces are kept unless dropEmpty.
std::vector<std::string> split(std::string_view text, char separator, bool dropEmpty = false);

// One argument of a composite format.
class FormatArg {
 public:
  FormatArg(const char* v) : v_(std::string(v ? v : "")) {}
  FormatArg(std::string v) : v_(std::move(v)) {}
  FormatArg(std::string_view v) : v_(std::string(v)) {}
  FormatArg(bool v) : v_(v) {}
  FormatArg(char v) : v_(std::string(1, v)) {}
  FormatArg(int v) : v_(static_cast<std::int64_t>(v)) {}
  FormatArg(long v) : v_(static_cast<std::int64_t>(v)) {}
  FormatArg(long long v) : v_(static_cast<std::int64_t>(v)) {}
  FormatArg(unsigned v) : v_(static_cast<std::int64_t>(v)) {}
  FormatArg(unsigned long v) : v_(static_cast<std::int64_t>(v)) {}
  FormatArg(float v) : v_(v) {}
  FormatArg(double v) : v_(v) {}
  FormatArg(TimeSpan v) : v_(v) {}
  std::string toString(std::string_view format) const;

 private:
  std::variant<std::string, bool, std::int64_t, float, double, TimeSpan> v_;
};

// "{index}", "{index,alignment}", "{index:format}"; "{{" and "}}" stand for braces. A slot whose
// index has no argument, or a stray brace, throws GameError (the pattern is wrong, not the data).
std::string formatList(std::string_view pattern, const std::vector<FormatArg>& args);
template <class... A>
std::string format(std::string_view pattern, const A&... args) {
  return formatList(pattern, std::vector<FormatArg>{FormatArg(args)...});
}

}  // namespace text
}  // namespace engine
