#include "engine/base/Text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "engine/base/Error.h"
#include "engine/base/Math.h"

namespace engine {

namespace {

std::string padLeft(std::string s, std::size_t width, char fill = '0') {
  if (s.size() < width) s.insert(0, width - s.size(), fill);
  return s;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Significant digits of a value: value = 0.digits x 10^scale (digits without leading zeros).
struct Digits {
  bool negative = false;
  std::string digits;  // empty means zero
  int scale = 0;
};

// Shortest round-trip digits.
template <class T>
Digits shortestDigits(T v) {
  Digits d;
  d.negative = std::signbit(v);
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific);
  std::string_view s(buf, static_cast<std::size_t>(r.ptr - buf));
  auto e = s.find('e');
  std::string_view mant = s.substr(0, e);
  int exp = std::atoi(std::string(s.substr(e + 1)).c_str());
  for (char c : mant)
    if (isDigit(c)) d.digits.push_back(c);
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  if (d.digits.empty()) {
    d.scale = 0;
    return d;
  }
  d.scale = exp + 1;
  return d;
}

// The value rounded to `precision` significant digits (exact binary value, ties to even).
Digits precisionDigits(double v, int precision) {
  Digits d;
  d.negative = std::signbit(v);
  precision = std::clamp(precision, 1, 99);
  char buf[160];
  std::snprintf(buf, sizeof buf, "%.*e", precision - 1, std::fabs(v));
  std::string_view s(buf);
  auto e = s.find('e');
  int exp = std::atoi(buf + e + 1);
  for (char c : s.substr(0, e))
    if (isDigit(c)) d.digits.push_back(c);
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  d.scale = d.digits.empty() ? 0 : exp + 1;
  return d;
}

Digits intDigits(std::int64_t v) {
  Digits d;
  d.negative = v < 0;
  std::uint64_t u = v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
  d.digits = std::to_string(u);
  d.scale = static_cast<int>(d.digits.size());
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  if (d.digits.empty()) d.scale = 0;
  return d;
}

// Keeps `decimals` digits after the point; a dropped first digit of 5 or more rounds away from zero.
void roundAtDecimals(Digits& d, int decimals) {
  int keep = d.scale + decimals;
  if (keep < 0 || d.digits.empty()) {
    d.digits.clear();
    d.scale = 0;
    return;
  }
  if (keep >= static_cast<int>(d.digits.size())) return;
  bool up = d.digits[static_cast<std::size_t>(keep)] >= '5';
  d.digits.resize(static_cast<std::size_t>(keep));
  if (up) {
    int i = keep - 1;
    while (i >= 0 && d.digits[static_cast<std::size_t>(i)] == '9') {
      d.digits[static_cast<std::size_t>(i)] = '0';
      --i;
    }
    if (i < 0) {
      d.digits.insert(d.digits.begin(), '1');
      d.scale += 1;
    } else {
      d.digits[static_cast<std::size_t>(i)] += 1;
    }
  }
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  if (d.digits.empty()) d.scale = 0;
}

std::string integerPart(const Digits& d) {
  if (d.scale <= 0) return {};
  std::string s = d.digits.substr(0, std::min<std::size_t>(d.digits.size(), static_cast<std::size_t>(d.scale)));
  if (static_cast<int>(s.size()) < d.scale) s.append(static_cast<std::size_t>(d.scale) - s.size(), '0');
  return s;
}

std::string fractionPart(const Digits& d, int decimals) {
  std::string s;
  for (int i = 0; i < decimals; ++i) {
    int idx = d.scale + i;
    s.push_back(idx >= 0 && idx < static_cast<int>(d.digits.size()) ? d.digits[static_cast<std::size_t>(idx)] : '0');
  }
  return s;
}

// The general layout: plain digits unless the exponent leaves [-5, maxDigits).
std::string generalText(const Digits& d, int maxDigits, char expChar) {
  if (d.digits.empty()) return "0";
  std::string out = d.negative ? "-" : "";
  int scale = d.scale;
  const std::string& g = d.digits;
  if (scale > maxDigits || scale < -3) {
    out.push_back(g[0]);
    if (g.size() > 1) {
      out.push_back('.');
      out.append(g, 1);
    }
    int exp = scale - 1;
    out.push_back(expChar);
    out.push_back(exp < 0 ? '-' : '+');
    out += padLeft(std::to_string(exp < 0 ? -exp : exp), 2);
    return out;
  }
  if (scale <= 0) {
    out += "0.";
    out.append(static_cast<std::size_t>(-scale), '0');
    out += g;
  } else if (scale >= static_cast<int>(g.size())) {
    out += g;
    out.append(static_cast<std::size_t>(scale) - g.size(), '0');
  } else {
    out.append(g, 0, static_cast<std::size_t>(scale));
    out.push_back('.');
    out.append(g, static_cast<std::size_t>(scale));
  }
  return out;
}

const char* nonFinite(double v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
  return nullptr;
}

std::string groupThousands(const std::string& intDigits) {
  std::string out;
  int n = static_cast<int>(intDigits.size());
  for (int i = 0; i < n; ++i) {
    if (i > 0 && (n - i) % 3 == 0) out.push_back(',');
    out.push_back(intDigits[static_cast<std::size_t>(i)]);
  }
  return out;
}

// printf writes the C locale's decimal point; whatever the process locale is, the game writes '.'.
std::string pointText(const char* buf) {
  std::string s(buf);
  for (char& c : s)
    if (!isDigit(c) && c != '-' && c != '+' && c != 'e' && c != 'E') c = '.';
  return s;
}

bool allZero(std::string_view s) {
  for (char c : s)
    if (isDigit(c) && c != '0') return false;
  return true;
}

// "%.*f" is exact with ties to even on the binary value; the sign of a zero result is dropped.
std::string fixedText(double v, int decimals, bool grouping) {
  if (const char* nf = nonFinite(v)) return nf;
  char buf[512];  // the largest double has 309 digits before the point, at most 99 after
  std::snprintf(buf, sizeof buf, "%.*f", decimals, std::fabs(v));
  std::string s = pointText(buf);
  std::string ip = s.substr(0, s.find('.'));
  std::string rest = s.substr(ip.size());
  std::string out = (grouping ? groupThousands(ip) : ip) + rest;
  if (v < 0 && !allZero(out)) out.insert(0, "-");
  return out;
}

struct Standard {
  char letter = 0;
  int precision = -1;  // -1: none given
};

bool parseStandard(std::string_view f, Standard& out) {
  if (f.empty() || f.size() > 3) return false;
  char c = f[0];
  if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
  int p = -1;
  if (f.size() > 1) {
    p = 0;
    for (char d : f.substr(1)) {
      if (!isDigit(d)) return false;
      p = p * 10 + (d - '0');
    }
  }
  out.letter = c;
  out.precision = p;
  return true;
}

// Custom numeric patterns ('0', '#', '.', ',', '%', literals).
std::string customFormat(Digits d, std::string_view f) {
  struct Tok {
    enum Kind { Lit, IntPh, FracPh, Point } kind;
    char ph = 0;
    std::string lit;
  };
  std::vector<Tok> toks;
  bool seenPoint = false, grouping = false;
  int percent = 0, scaleCommas = 0, pendingCommas = 0;
  bool anyIntPh = false;
  for (std::size_t i = 0; i < f.size(); ++i) {
    char c = f[i];
    if (c == '0' || c == '#') {
      if (!seenPoint) {
        if (pendingCommas && anyIntPh) grouping = true;
        pendingCommas = 0;
        anyIntPh = true;
        toks.push_back({Tok::IntPh, c, {}});
      } else {
        toks.push_back({Tok::FracPh, c, {}});
      }
    } else if (c == '.') {
      if (!seenPoint) {
        scaleCommas += pendingCommas;
        pendingCommas = 0;
        seenPoint = true;
        toks.push_back({Tok::Point, 0, {}});
      }
    } else if (c == ',') {
      if (!seenPoint) ++pendingCommas;
    } else if (c == '%') {
      ++percent;
      toks.push_back({Tok::Lit, 0, "%"});
    } else if (c == '\\' && i + 1 < f.size()) {
      toks.push_back({Tok::Lit, 0, std::string(1, f[++i])});
    } else if (c == '\'' || c == '"') {
      std::string lit;
      while (++i < f.size() && f[i] != c) lit.push_back(f[i]);
      toks.push_back({Tok::Lit, 0, lit});
    } else {
      toks.push_back({Tok::Lit, 0, std::string(1, c)});
    }
  }
  if (!seenPoint) scaleCommas += pendingCommas;

  if (!d.digits.empty()) d.scale += 2 * percent - 3 * scaleCommas;
  int decimals = 0, minDecimals = 0, intPh = 0, minInt = 0, seenZeroAt = -1;
  for (auto& t : toks) {
    if (t.kind == Tok::FracPh) {
      ++decimals;
      if (t.ph == '0') minDecimals = decimals;
    } else if (t.kind == Tok::IntPh) {
      if (t.ph == '0' && seenZeroAt < 0) seenZeroAt = intPh;
      ++intPh;
    }
  }
  if (seenZeroAt >= 0) minInt = intPh - seenZeroAt;
  roundAtDecimals(d, decimals);
  std::string ip = integerPart(d);
  if (static_cast<int>(ip.size()) < minInt) ip = padLeft(ip, static_cast<std::size_t>(minInt));
  std::string fp = fractionPart(d, decimals);
  while (static_cast<int>(fp.size()) > minDecimals && fp.back() == '0') fp.pop_back();
  if (grouping) ip = groupThousands(ip);

  std::string out;
  int L = static_cast<int>(ip.size());
  int intIndex = 0, fracIndex = 0;
  for (auto& t : toks) {
    switch (t.kind) {
      case Tok::Lit: out += t.lit; break;
      case Tok::IntPh: {
        if (grouping) {
          if (intIndex == 0) out += ip;
        } else if (intIndex == 0 && L > intPh) {
          out.append(ip, 0, static_cast<std::size_t>(L - intPh + 1));
        } else {
          int pos = L - (intPh - intIndex);  // digit index in ip for this placeholder
          if (pos >= 0) out.push_back(ip[static_cast<std::size_t>(pos)]);
        }
        ++intIndex;
        break;
      }
      case Tok::Point:
        if (!fp.empty()) out.push_back('.');
        break;
      case Tok::FracPh:
        if (fracIndex < static_cast<int>(fp.size())) out.push_back(fp[static_cast<std::size_t>(fracIndex)]);
        ++fracIndex;
        break;
    }
  }
  if (d.negative && !d.digits.empty()) out.insert(0, "-");
  return out;
}

template <class T>
std::string standardFloat(T v, const Standard& s, int shortestPrecision) {
  double dv = static_cast<double>(v);
  if (const char* nf = nonFinite(dv)) return nf;
  char L = static_cast<char>(s.letter & ~0x20);  // upper case
  bool lower = s.letter >= 'a';
  switch (L) {
    case 'G':
    case 'R':
      if (s.precision <= 0 || L == 'R') {
        Digits d = shortestDigits(v);
        return generalText(d, std::max(static_cast<int>(d.digits.size()), shortestPrecision), lower ? 'e' : 'E');
      } else {
        Digits d = precisionDigits(dv, s.precision);
        return generalText(d, s.precision, lower ? 'e' : 'E');
      }
    case 'F': return fixedText(dv, s.precision < 0 ? 2 : s.precision, false);
    case 'N': return fixedText(dv, s.precision < 0 ? 2 : s.precision, true);
    case 'P':
      if (const char* nf = nonFinite(dv * 100.0)) return nf;
      return fixedText(dv * 100.0, s.precision < 0 ? 2 : s.precision, true) + " %";
    case 'E': {
      int p = s.precision < 0 ? 6 : s.precision;
      char buf[160];
      std::snprintf(buf, sizeof buf, "%.*e", p, dv);
      std::string t = pointText(buf);
      auto e = t.find('e');
      std::string exp = t.substr(e + 2);
      std::string out = t.substr(0, e) + (lower ? "e" : "E") + t[e + 1] + padLeft(exp, 3);
      return out;
    }
    default: break;
  }
  throw GameError("number format \"" + std::string(1, s.letter) + "\" does not apply to this value");
}

}  // namespace

// ---- TimeSpan ----

TimeSpan TimeSpan::fromSeconds(double seconds) {
  if (std::isnan(seconds)) return {};
  double ms = math::roundHalfEven(seconds * 1000.0);
  constexpr double lim = 9.2e18;
  if (ms > lim) ms = lim;
  if (ms < -lim) ms = -lim;
  return {static_cast<std::int64_t>(ms)};
}

std::string TimeSpan::format(std::string_view p) const {
  std::int64_t a = milliseconds < 0 ? -milliseconds : milliseconds;
  TimeSpan m{a};
  std::string out;
  for (std::size_t i = 0; i < p.size(); ++i) {
    char c = p[i];
    std::size_t n = 1;
    while (i + n < p.size() && p[i + n] == c) ++n;
    auto bad = [&]() { throw GameError("time-span pattern \"" + std::string(p) + "\" is not valid"); };
    switch (c) {
      case 'd':
        if (n > 8) bad();
        out += padLeft(std::to_string(m.days()), n);
        i += n - 1;
        break;
      case 'h':
      case 'm':
      case 's': {
        if (n > 2) bad();
        int v = c == 'h' ? m.hours() : (c == 'm' ? m.minutes() : m.seconds());
        out += padLeft(std::to_string(v), n);
        i += n - 1;
        break;
      }
      case 'f':
      case 'F': {
        if (n > 7) bad();
        std::string frac = padLeft(std::to_string(m.millis()), 3) + "0000";
        frac.resize(n);
        if (c == 'F') {
          while (!frac.empty() && frac.back() == '0') frac.pop_back();
        }
        out += frac;
        i += n - 1;
        break;
      }
      case '\\':
        if (i + 1 >= p.size()) bad();
        out.push_back(p[++i]);
        break;
      case '\'':
      case '"': {
        std::size_t end = p.find(c, i + 1);
        if (end == std::string_view::npos) bad();
        out.append(p.substr(i + 1, end - i - 1));
        i = end;
        break;
      }
      default:
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || isDigit(c)) bad();
        out.push_back(c);  // separators such as ':' need no escape here
        break;
    }
  }
  return out;
}

namespace text {

std::string toString(float v) {
  if (const char* nf = nonFinite(v)) return nf;
  Digits d = shortestDigits(v);
  return generalText(d, std::max(static_cast<int>(d.digits.size()), 7), 'E');
}

std::string toString(double v) {
  if (const char* nf = nonFinite(v)) return nf;
  Digits d = shortestDigits(v);
  return generalText(d, std::max(static_cast<int>(d.digits.size()), 15), 'E');
}

std::string toString(std::int64_t v) { return std::to_string(v); }

std::string formatNumber(double v, std::string_view f) {
  if (f.empty()) return toString(v);
  Standard s;
  if (parseStandard(f, s)) return standardFloat(v, s, 15);
  if (const char* nf = nonFinite(v)) return nf;
  return customFormat(precisionDigits(v, 15), f);
}

std::string formatNumber(float v, std::string_view f) {
  if (f.empty()) return toString(v);
  Standard s;
  if (parseStandard(f, s)) return standardFloat(v, s, 7);
  if (const char* nf = nonFinite(v)) return nf;
  return customFormat(precisionDigits(v, 7), f);
}

std::string formatNumber(std::int64_t v, std::string_view f) {
  if (f.empty()) return toString(v);
  Standard s;
  if (!parseStandard(f, s)) return customFormat(intDigits(v), f);
  char L = static_cast<char>(s.letter & ~0x20);
  if (L == 'D') {
    std::uint64_t u = v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
    std::string digits = padLeft(std::to_string(u), static_cast<std::size_t>(std::max(s.precision, 0)));
    return v < 0 ? "-" + digits : digits;
  }
  if (L == 'X') {
    char buf[32];
    std::snprintf(buf, sizeof buf, s.letter == 'X' ? "%llX" : "%llx",
                  static_cast<unsigned long long>(static_cast<std::uint64_t>(v)));
    return padLeft(buf, static_cast<std::size_t>(std::max(s.precision, 0)));
  }
  if (L == 'G' || L == 'R') {
    if (s.precision <= 0) return toString(v);
    return generalText(precisionDigits(static_cast<double>(v), s.precision), s.precision,
                       s.letter == 'g' ? 'e' : 'E');
  }
  return standardFloat(static_cast<double>(v), s, 15);
}

namespace {
std::string_view trimBlanks(std::string_view t) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!t.empty() && blank(t.front())) t.remove_prefix(1);
  while (!t.empty() && blank(t.back())) t.remove_suffix(1);
  return t;
}

template <class T>
bool parseFloating(std::string_view text, T& out) {
  std::string_view t = trimBlanks(text);
  if (t == "NaN") {
    out = std::numeric_limits<T>::quiet_NaN();
    return true;
  }
  bool neg = false;
  std::string_view body = t;
  if (!body.empty() && (body[0] == '+' || body[0] == '-')) {
    neg = body[0] == '-';
    body.remove_prefix(1);
  }
  if (body == "Infinity") {
    out = neg ? -std::numeric_limits<T>::infinity() : std::numeric_limits<T>::infinity();
    return true;
  }
  // Only digits or a point may start the number itself (no second sign, no "inf" or "nan").
  if (body.empty() || !(isDigit(body[0]) || body[0] == '.')) return false;
  T v{};
  auto r = std::from_chars(body.data(), body.data() + body.size(), v, std::chars_format::general);
  if (r.ec != std::errc() || r.ptr != body.data() + body.size()) return false;
  out = neg ? -v : v;
  return true;
}

template <class T>
bool parseInteger(std::string_view text, T& out) {
  std::string_view t = trimBlanks(text);
  if (!t.empty() && t[0] == '+') {
    t.remove_prefix(1);
    if (!t.empty() && t[0] == '-') return false;
  }
  if (t.empty()) return false;
  T v{};
  auto r = std::from_chars(t.data(), t.data() + t.size(), v, 10);
  if (r.ec != std::errc() || r.ptr != t.data() + t.size()) return false;
  out = v;
  return true;
}
}  // namespace

bool tryParse(std::string_view text, double& out) { return parseFloating(text, out); }
bool tryParse(std::string_view text, float& out) { return parseFloating(text, out); }
bool tryParse(std::string_view text, int& out) { return parseInteger(text, out); }
bool tryParse(std::string_view text, std::int64_t& out) { return parseInteger(text, out); }

std::string timeText(double seconds) { return TimeSpan::fromSeconds(seconds).format("mm\\:ss\\:ff"); }

std::string FormatArg::toString(std::string_view f) const {
  return std::visit(
      [&](const auto& v) -> std::string {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<V, std::string>) {
          return v;
        } else if constexpr (std::is_same_v<V, bool>) {
          return v ? "True" : "False";
        } else if constexpr (std::is_same_v<V, TimeSpan>) {
          if (!f.empty()) return v.format(f);
          std::string s = v.milliseconds < 0 ? "-" : "";
          TimeSpan a{v.milliseconds < 0 ? -v.milliseconds : v.milliseconds};
          if (a.days() != 0) s += std::to_string(a.days()) + ".";
          s += a.format("hh\\:mm\\:ss");
          if (a.millis() != 0) s += "." + a.format("fffffff");
          return s;
        } else {
          return formatNumber(v, f);
        }
      },
      v_);
}

std::string formatList(std::string_view p, const std::vector<FormatArg>& args) {
  std::string out;
  auto bad = [&]() { throw GameError("format pattern \"" + std::string(p) + "\" is not valid"); };
  for (std::size_t i = 0; i < p.size(); ++i) {
    char c = p[i];
    if (c == '}') {
      if (i + 1 < p.size() && p[i + 1] == '}') {
        out.push_back('}');
        ++i;
        continue;
      }
      bad();
    }
    if (c != '{') {
      out.push_back(c);
      continue;
    }
    if (i + 1 < p.size() && p[i + 1] == '{') {
      out.push_back('{');
      ++i;
      continue;
    }
    std::size_t j = i + 1;
    std::size_t index = 0;
    bool anyDigit = false;
    while (j < p.size() && isDigit(p[j])) {
      index = index * 10 + static_cast<std::size_t>(p[j] - '0');
      if (index > 1000000) bad();
      anyDigit = true;
      ++j;
    }
    if (!anyDigit) bad();
    while (j < p.size() && p[j] == ' ') ++j;
    int align = 0;
    if (j < p.size() && p[j] == ',') {
      ++j;
      while (j < p.size() && p[j] == ' ') ++j;
      bool neg = j < p.size() && p[j] == '-';
      if (neg) ++j;
      bool any = false;
      while (j < p.size() && isDigit(p[j])) {
        align = align * 10 + (p[j] - '0');
        if (align > 100000) bad();
        any = true;
        ++j;
      }
      if (!any) bad();
      if (neg) align = -align;
      while (j < p.size() && p[j] == ' ') ++j;
    }
    std::string_view fmt;
    if (j < p.size() && p[j] == ':') {
      std::size_t end = p.find('}', j + 1);
      if (end == std::string_view::npos) bad();
      fmt = p.substr(j + 1, end - j - 1);
      j = end;
    }
    if (j >= p.size() || p[j] != '}') bad();
    if (index >= args.size()) throw GameError("format pattern \"" + std::string(p) + "\" has no argument " +
                                              std::to_string(index));
    std::string s = args[index].toString(fmt);
    std::size_t width = static_cast<std::size_t>(align < 0 ? -align : align);
    if (s.size() < width) {
      if (align > 0)
        s.insert(0, width - s.size(), ' ');
      else
        s.append(width - s.size(), ' ');
    }
    out += s;
    i = j;
  }
  return out;
}

std::vector<std::string> split(std::string_view text, char separator, bool dropEmpty) {
  std::vector<std::string> out;
  std::size_t start = 0;
  for (;;) {
    std::size_t at = text.find(separator, start);
    std::string_view piece = text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start);
    if (!dropEmpty || !piece.empty()) out.emplace_back(piece);
    if (at == std::string_view::npos) break;
    start = at + 1;
  }
  return out;
}

}  // namespace text
}  // namespace engine
