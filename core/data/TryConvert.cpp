#include "core/data/TryConvert.h"

#include <cmath>
#include <limits>

#include "engine/base/Error.h"
#include "engine/base/Math.h"
#include "engine/base/Text.h"

namespace {
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view trim(std::string_view t) {
  while (!t.empty() && isBlank(t.front())) t.remove_prefix(1);
  while (!t.empty() && isBlank(t.back())) t.remove_suffix(1);
  return t;
}

// A double that fits the int range after truncation, or false.
bool truncateToInt(double v, int& out) {
  if (!std::isfinite(v)) return false;
  double t = std::trunc(v);
  if (t < static_cast<double>(std::numeric_limits<int>::min()) || t > static_cast<double>(std::numeric_limits<int>::max()))
    return false;
  out = static_cast<int>(t);
  return true;
}
}  // namespace

std::string TryConvert::ToString(double v) { return engine::text::toString(v); }

int TryConvert::ToInt32(float val) {
  int out = 0;
  return truncateToInt(static_cast<double>(val), out) ? out : 0;
}

int TryConvert::ToInt32(double val) {
  int out = 0;
  return truncateToInt(engine::math::roundHalfEven(val), out) ? out : 0;
}

int TryConvert::ToInt32(const engine::Json& val) {
  if (val.is_number_integer()) {
    if (val.is_number_unsigned()) {
      auto u = val.get<std::uint64_t>();
      return u <= static_cast<std::uint64_t>(std::numeric_limits<int>::max()) ? static_cast<int>(u) : 0;
    }
    auto s = val.get<std::int64_t>();
    return s >= std::numeric_limits<int>::min() && s <= std::numeric_limits<int>::max() ? static_cast<int>(s) : 0;
  }
  if (val.is_number_float()) {
    int out = 0;
    return truncateToInt(val.get<double>(), out) ? out : 0;
  }
  return ToInt32(std::string_view(engine::jsonAsText(val)), 0);
}

bool TryConvert::ParseFloat(std::string_view text, double& out) {
  std::string_view t = trim(text);
  // Group separators may stand anywhere in the whole part after its first digit; they carry no value.
  std::string clean;
  clean.reserve(t.size());
  bool inWholePart = true, sawDigit = false;
  for (char c : t) {
    if (c == ',') {
      if (!inWholePart || !sawDigit) return false;
      continue;
    }
    if (c >= '0' && c <= '9') sawDigit = true;
    if (c == '.' || c == 'e' || c == 'E') inWholePart = false;
    clean.push_back(c);
  }
  double v = 0;
  if (!engine::text::tryParse(clean, v)) return false;
  out = v;
  return true;
}

int TryConvert::ToInt32(std::string_view val, int def) {
  if (val.find('.') == std::string_view::npos) {
    int out = 0;
    return engine::text::tryParse(trim(val), out) ? out : def;
  }
  double v = 0;
  int out = 0;
  if (!ParseFloat(val, v)) return def;
  // A float first, as the fixed format reads it, then truncated.
  return truncateToInt(static_cast<double>(static_cast<float>(v)), out) ? out : def;
}

int TryConvert::ToInt(std::string_view val, int def) {
  int out = 0;
  return engine::text::tryParse(trim(val), out) ? out : def;
}

std::int64_t TryConvert::ToLong(std::string_view val, std::int64_t def) {
  std::int64_t out = 0;
  return engine::text::tryParse(trim(val), out) ? out : def;
}

std::int16_t TryConvert::ToInt16(std::int64_t roomMapNumber) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::uint64_t>(roomMapNumber)));
}

int TryConvert::HexToInt32(std::string_view value, int def) {
  std::string_view t = trim(value);
  if (t.size() >= 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X')) t.remove_prefix(2);
  if (t.empty()) return def;
  std::uint64_t v = 0;
  for (char c : t) {
    int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    if (d < 0) return def;
    v = v * 16 + static_cast<std::uint64_t>(d);
    if (v > 0xFFFFFFFFull) return def;
  }
  return static_cast<int>(static_cast<std::uint32_t>(v));  // the top bit makes it negative
}

float TryConvert::ToFloat(const engine::Json& val) {
  if (val.is_number()) return static_cast<float>(val.get<double>());
  double v = 0;
  if (!ParseFloat(engine::jsonAsText(val), v)) throw engine::GameError("ToFloat: JSON value is no number");
  return static_cast<float>(v);
}

float TryConvert::ToFloat(std::string_view val, float def) {
  double v = 0;
  if (!ParseFloat(val, v)) return def;
  auto f = static_cast<float>(v);
  if (std::isinf(f) && !std::isinf(v)) return def;  // out of the float range
  return f;
}

double TryConvert::ToDouble(std::string_view val) {
  double v = 0;
  return ParseFloat(val, v) ? v : 0.0;
}
