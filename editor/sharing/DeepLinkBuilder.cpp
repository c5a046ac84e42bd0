/*
 * Packs ids into fixed-size binary payloads and turns them into URL text, and reverses both steps
 * for links that come in. The Encode methods write a payload that codeOf turns into text, and
 * BuildDeepLink puts it behind the base address; the Decode methods go back through payloadOf,
 * which checks the size before a field is read. The typed share code takes another route:
 * TrackIdOf makes one number from owner and slot, ShareCode prints it in base 16 and
 * ParseShareCode splits it again.
 */
#include "editor/sharing/DeepLinkBuilder.h"

#include "engine/base/Log.h"
#include "engine/codecs/Base64.h"
#include "engine/codecs/Binary.h"
#include "engine/runtime/Settings.h"

namespace {

std::string codeOf(const engine::Bytes& payload) {
  std::string code = engine::base64Encode(engine::ByteView(payload));
  // The payload size fixes the padding, so it can be dropped here and rebuilt on reading: 6 bytes
  // give 8 characters without any, 10 bytes give 16, of which the last two go.
  std::erase(code, '=');
  return code;
}

// Exactly `size` bytes of Base64, else nothing (logged). Codes are short: only their first
// characters go to the log.
std::optional<engine::Bytes> payloadOf(std::string_view code, std::size_t size, const char* kind) {
  auto bytes = engine::base64Decode(code);
  // The exact size lets the callers read their fields without further checks.
  if (!bytes || bytes->size() != size) {
    engine::Log::error(std::string("Aborting deeplink execution. Bad ") + kind +
                       " code: " + std::string(code.substr(0, 64)));
    return std::nullopt;
  }
  return bytes;
}

}  // namespace

std::string DeepLinkBuilder::BaseAddress() { return engine::Settings::global().getString("shareLinkBase"); }

std::string DeepLinkBuilder::EncodeMap(std::int32_t owner, int slot) {
  engine::BinaryWriter w;
  w.i32(owner);
  w.u16(static_cast<std::uint16_t>(static_cast<unsigned>(slot) & 0xFFFFu));
  return codeOf(w.data());
}

std::string DeepLinkBuilder::EncodeDuel(std::int32_t player, std::int32_t owner, int track) {
  engine::BinaryWriter w;
  w.i32(player);
  w.i32(owner);
  w.u16(static_cast<std::uint16_t>(static_cast<unsigned>(track) & 0xFFFFu));
  return codeOf(w.data());
}

std::string DeepLinkBuilder::BuildDeepLink(DeepLinkCase deepLinkCase, std::span<const int> paramData) {
  std::string link = BaseAddress();
  const std::size_t needed = deepLinkCase == DeepLinkCase::Map ? 2 : deepLinkCase == DeepLinkCase::ShareDuel ? 3 : 0;
  // Checked before the switch, as indexing a span past its end is undefined.
  if (paramData.size() < needed) {
    engine::Log::error("DeepLinkBuilder: " + std::to_string(needed) + " values needed, got " +
                       std::to_string(paramData.size()));
    return link;
  }
  switch (deepLinkCase) {
    case DeepLinkCase::Map:
      return link + "/map?c=" + EncodeMap(paramData[0], paramData[1]);
    case DeepLinkCase::ShareDuel:
      return link + "/duel?c=" + EncodeDuel(paramData[0], paramData[1], paramData[2]);
  }
  return link;
}

std::optional<DeepLinkBuilder::MapCode> DeepLinkBuilder::DecodeMap(std::string_view code) {
  auto bytes = payloadOf(code, kMapPayload, "map");
  if (!bytes) return std::nullopt;
  engine::BinaryReader r(*bytes);
  MapCode out;
  out.owner = r.i32();
  out.slot = r.u16();
  return out;
}

std::optional<DeepLinkBuilder::DuelCode> DeepLinkBuilder::DecodeDuel(std::string_view code) {
  std::string padded(code);
  // Any other length goes to payloadOf unchanged, where the size check decides.
  if (padded.size() == 14)
    padded += "==";
  else if (padded.size() == 15)
    padded += "=";
  auto bytes = payloadOf(padded, kDuelPayload, "duel");
  if (!bytes) return std::nullopt;
  engine::BinaryReader r(*bytes);
  DuelCode out;
  out.player = r.i32();
  out.owner = r.i32();
  out.track = r.u16();
  return out;
}

std::optional<std::int32_t> DeepLinkBuilder::TrackIdOf(std::int64_t owner, int slot) {
  constexpr std::int64_t kMax = 2147483647;
  // Dividing the limit avoids a product that could overflow. With slot 7 the largest owner is
  // (2147483647 - 7) / 10 = 214748364, with slot 8 it is 214748363.
  if (owner < 0 || slot < 0 || slot > 9 || owner > (kMax - slot) / 10) {
    engine::Log::error("DeepLinkBuilder: owner " + std::to_string(owner) + " and slot " + std::to_string(slot) +
                       " make no track id");
    return std::nullopt;
  }
  return static_cast<std::int32_t>(owner * 10 + slot);
}

std::optional<std::string> DeepLinkBuilder::ShareCode(std::int64_t owner, int slot) {
  auto id = TrackIdOf(owner, slot);
  if (!id) return std::nullopt;
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::uint32_t n = static_cast<std::uint32_t>(*id);
  std::string code;
  // Digits come out lowest first, so each goes to the front: 12343 gives 7, 3, 0, 3 and reads
  // 3037. The body runs once even for id 0, which gives "0".
  do {
    code.insert(code.begin(), kDigits[n % 16]);
    n /= 16;
  } while (n);
  return code;
}

std::optional<DeepLinkBuilder::ShareCodeParts> DeepLinkBuilder::ParseShareCode(std::string_view code) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
  while (!code.empty() && blank(code.front())) code.remove_prefix(1);
  while (!code.empty() && blank(code.back())) code.remove_suffix(1);
  if (code.empty()) return std::nullopt;
  std::uint64_t n = 0;
  for (char c : code) {
    int digit = c >= '0' && c <= '9'   ? c - '0'
                : c >= 'a' && c <= 'f' ? c - 'a' + 10
                : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                       : -1;
    if (digit < 0) return std::nullopt;
    n = n * 16 + static_cast<std::uint64_t>(digit);
    // Tested after each digit, so n is below 2^31 before the next multiplication and cannot
    // overflow 64 bits, however long the text is.
    if (n > 2147483647u) return std::nullopt;
  }
  std::string decimal = std::to_string(n);
  // The split is made in decimal, not in the typed digits: "2e" is 46 and gives owner "4" and slot
  // "6".
  return ShareCodeParts{decimal.substr(0, decimal.size() - 1), decimal.substr(decimal.size() - 1)};
}
