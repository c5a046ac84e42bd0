#include "editor/levels/TrackFileName.h"

#include <algorithm>
#include <cctype>

#include "engine/base/Log.h"

namespace TrackFileName {

namespace {
bool equalsIgnoreCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}
}  // namespace

bool IsSafe(std::string_view name) {
  if (name.empty()) return false;
  if (name.find('/') != std::string_view::npos || name.find('\\') != std::string_view::npos) return false;
  if (name.find("..") != std::string_view::npos) return false;
  for (char c : name) {
    auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F) return false;
  }
  for (std::string_view own : {"slots", "_savedLevelFileNames"})
    if (equalsIgnoreCase(name, own)) return false;
  return true;
}

std::optional<std::string> Make(std::string_view name, std::string_view suffix, std::string_view prefix) {
  if (!IsSafe(name)) {
    engine::Log::warning("Track name refused as a file name: \"" + std::string(name.substr(0, 64)) + "\"");
    return std::nullopt;
  }
  return std::string(prefix) + std::string(name) + std::string(suffix);
}

}  // namespace TrackFileName
