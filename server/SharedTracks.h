#pragma once
// The checks of a published track (request 200), apart so tests and fuzz targets reach them. Each gives
// why a value is refused, or nothing when it passes.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace server {

struct SharedTrackLimits {
  static constexpr std::size_t kMaxNameBytes = 64;
  static constexpr std::size_t kMaxDataBytes = 256u << 10;     // the form's value cap
  static constexpr std::size_t kMaxLevelTextBytes = 4u << 20;  // the inflated level text
  static constexpr std::size_t kMaxTags = 3;
  static constexpr std::size_t kMaxTagBytes = 32;
  static constexpr std::int64_t kMaxClass = 5;  // C, B, A, S, X, ALL
  // A track's id is the owner's id times ten plus the slot, inside 31 bits.
  static constexpr std::int64_t kMaxOwner = 214748364;
  static constexpr std::int64_t kMaxVersion = 2147483647;
};

// The track-name rule (engine::TrackNames), capped in length.
std::optional<std::string> checkTrackName(const std::string& name);
// Base64 of raw DEFLATE (inflating under the cap) of two Base64 blocks joined by "#".
std::optional<std::string> checkTrackData(const std::string& data);
// At most three codes parted by ",", each 1 to 32 letters, digits or "_"; the empty text is no tags.
std::optional<std::string> checkTags(const std::string& tags);

}  // namespace server
