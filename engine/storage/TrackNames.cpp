#include "engine/storage/TrackNames.h"

#include <algorithm>
#include <cctype>

namespace engine::TrackNames {

namespace {
bool equalsIgnoreCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}
}  // namespace

bool isSafe(std::string_view name) {
  if (name.empty()) return false;
  if (name.find_first_of("/\\,=") != std::string_view::npos) return false;
  if (name.find("..") != std::string_view::npos) return false;
  for (char c : name) {
    auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F) return false;
  }
  for (std::string_view own : {"slots", "_savedLevelFileNames"})
    if (equalsIgnoreCase(name, own)) return false;
  return true;
}

}  // namespace engine::TrackNames
