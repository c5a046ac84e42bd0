/*
 * Turns request text into fields, integers and version parts, giving nothing as soon as a limit or
 * format rule is broken. Digits are counted before they are added up, so the sums can't overflow.
 */
#include "server/Form.h"

#include <algorithm>
#include <set>
#include <string>

namespace server {

std::optional<engine::FormFields> parseForm(std::string_view body, const FormLimits& limits) {
  if (body.size() > limits.maxBodyBytes) return std::nullopt;
  // Cheap count first, so a body of a million "&" never becomes a million pairs.
  std::size_t pieces = 1;
  for (char c : body) pieces += c == '&';
  // With the default of 256 fields, up to 513 pieces pass here; the exact limit is checked after
  // parsing.
  if (pieces > limits.maxFields * 2 + 1) return std::nullopt;
  engine::FormFields fields = engine::parseQuery(body);
  if (fields.size() > limits.maxFields) return std::nullopt;
  std::set<std::string> seen;
  for (const auto& [k, v] : fields) {
    if (k.empty() || k.size() > limits.maxKeyBytes || v.size() > limits.maxValueBytes) return std::nullopt;
    if (!seen.insert(k).second) return std::nullopt;
  }
  return fields;
}

std::optional<long long> parseInteger(std::string_view text) {
  bool negative = !text.empty() && text.front() == '-';
  if (negative) text.remove_prefix(1);
  // Also refuses a lone minus sign. Eighteen digits stay below 2^63, so v can't overflow.
  if (text.empty() || text.size() > 18) return std::nullopt;
  long long v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + (c - '0');
  }
  return negative ? -v : v;
}

std::optional<Version> parseVersion(std::string_view text) {
  Version parts;
  while (true) {
    std::size_t dot = text.find('.');
    std::string_view part = text.substr(0, dot);
    // An empty part means empty text or a stray dot, as in "1..2" or "1."; the last check stops a
    // ninth part.
    if (part.empty() || part.size() > 9 || parts.size() == 8) return std::nullopt;
    long long v = 0;
    for (char c : part) {
      if (c < '0' || c > '9') return std::nullopt;
      v = v * 10 + (c - '0');
    }
    parts.push_back(v);
    if (dot == std::string_view::npos) return parts;
    text.remove_prefix(dot + 1);
  }
}

bool versionBelow(const Version& a, const Version& b) {
  for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
    long long x = i < a.size() ? a[i] : 0, y = i < b.size() ? b[i] : 0;
    if (x != y) return x < y;
  }
  return false;
}

}  // namespace server
