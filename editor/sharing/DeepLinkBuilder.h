#pragma once
// Share links: the share-link base address (setting "shareLinkBase"), then "/map?c=" or "/duel?c="
// and a code, the Base64 text without "=" of a little-endian payload:
//   map  (6 bytes):  owner id (int32), slot (low 16 bits)
//   duel (10 bytes): sharing player's id (int32), owner id (int32, 0 for a built-in track),
//                    track id or slot (low 16 bits)
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

enum class DeepLinkCase { Map = 0, ShareDuel = 1 };

class DeepLinkBuilder {
 public:
  static constexpr std::size_t kMapPayload = 6;    // bytes
  static constexpr std::size_t kDuelPayload = 10;  // bytes

  // Map takes (owner, slot), ShareDuel (player, owner, track); any other case, or too few values
  // (logged), gives the base address alone.
  static std::string BuildDeepLink(DeepLinkCase deepLinkCase, std::span<const int> paramData);
  static std::string BaseAddress();

  struct MapCode {
    std::int32_t owner = 0;
    std::uint16_t slot = 0;
  };
  struct DuelCode {
    std::int32_t player = 0;
    std::int32_t owner = 0;
    std::uint16_t track = 0;
  };
  static std::string EncodeMap(std::int32_t owner, int slot);
  static std::string EncodeDuel(std::int32_t player, std::int32_t owner, int track);
  // The code after "c=" (other players' links: outside data). Nothing, with an error line, when it is
  // not Base64 of exactly the payload's size. A duel code of 14 or 15 characters gets its "=" back.
  static std::optional<MapCode> DecodeMap(std::string_view code);
  static std::optional<DuelCode> DecodeDuel(std::string_view code);

  // The track id of a shared track: the owner's decimal digits followed by the slot's, computed in 64
  // bits; nothing (logged) for a negative value, a slot outside 0-9 or a result above 2147483647.
  static std::optional<std::int32_t> TrackIdOf(std::int64_t owner, int slot);
  // The share code: the track id in upper-case hexadecimal (owner 1234, slot 3: "3037").
  static std::optional<std::string> ShareCode(std::int64_t owner, int slot);
  struct ShareCodeParts {
    std::string owner;  // decimal text; empty for a code of one digit
    std::string slot;   // the last decimal digit
  };
  // A typed code (outside input): hexadecimal in either case, white space around it allowed. Nothing
  // for empty text, any other character, or a value above 2147483647.
  static std::optional<ShareCodeParts> ParseShareCode(std::string_view code);
};
