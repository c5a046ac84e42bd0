#include "core/config/ConfigEnums.h"

#include <array>
#include <charconv>
#include <string>

namespace {
template <std::size_t N>
const char* nameOf(const std::array<const char*, N>& names, int value) {
  if (value < 0 || static_cast<std::size_t>(value) >= N) return "";
  return names[static_cast<std::size_t>(value)];
}
constexpr std::array<const char*, 6> kLetters{"C", "B", "A", "S", "X", "ALL"};
constexpr std::array<const char*, 9> kClasses{"ALL", "Civilian", "Supercar", "Hypercar", "Tuning",
                                              "Retro", "Muscle", "Special", "Rally"};
constexpr std::array<const char*, 7> kRarities{"Common", "Uncommon", "Rare", "Epic", "Legendary", "Exotic", "Secret"};
constexpr std::array<const char*, 3> kTrackTypes{"Race", "Drift", "All"};
constexpr std::array<const char*, 2> kBiomes{"Night", "Day"};
}  // namespace

const char* ToString(CarRatingLetter v) { return nameOf(kLetters, static_cast<int>(v)); }
const char* ToString(CarClass v) { return nameOf(kClasses, static_cast<int>(v)); }
const char* ToString(ObjectRarity v) { return nameOf(kRarities, static_cast<int>(v)); }
const char* ToString(TrackType v) { return nameOf(kTrackTypes, static_cast<int>(v)); }
const char* ToString(BiomeType v) { return nameOf(kBiomes, static_cast<int>(v)); }

std::optional<CarRatingLetter> ParseCarRatingLetter(std::string_view text) {
  for (std::size_t i = 0; i < kLetters.size(); ++i)
    if (text == kLetters[i]) return static_cast<CarRatingLetter>(i);
  // An enum parse also takes a number (with an optional sign and blanks around it).
  std::size_t b = text.find_first_not_of(' ');
  std::size_t e = text.find_last_not_of(' ');
  if (b == std::string_view::npos) return std::nullopt;
  std::string_view digits = text.substr(b, e - b + 1);
  if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
  int value = 0;
  auto r = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (r.ec != std::errc() || r.ptr != digits.data() + digits.size() || digits.empty()) return std::nullopt;
  return static_cast<CarRatingLetter>(value);
}
