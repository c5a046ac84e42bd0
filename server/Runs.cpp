/*
 * Judges the texts of an uploaded run before the request handlers store it. Record texts come back
 * as numbers, since the handlers compare them, while the other checks only accept or refuse. The
 * ghost check goes deepest: it tests the nitro list, unpacks the wire form, inspects header and
 * frame sizes and then holds the frame count against the race time, so it needs the hundredths
 * parsed beforehand. No state is kept between calls.
 */
#include "server/Runs.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Text.h"
#include "engine/codecs/GhostWire.h"
#include "server/Form.h"

namespace server {

namespace {
// The default of 18 digits keeps a number within a signed 64-bit integer. Empty text fails.
bool digits(std::string_view t, std::size_t maxLength = 18) {
  return !t.empty() && t.size() <= maxLength && t.find_first_not_of("0123456789") == std::string_view::npos;
}

bool fail(std::string* why, const char* text) {
  if (why) *why = text;
  return false;
}
}  // namespace

std::optional<std::int64_t> raceHundredths(std::string_view len) {
  // Leading zeros pass, so "007" is 7; "5" is too short and "000" fails the test for more than 0.
  if (len.size() < 2 || !digits(len, 12)) return std::nullopt;
  auto v = parseInteger(len);
  if (!v || *v <= 0) return std::nullopt;
  return *v;
}

std::optional<double> driftScore(std::string_view score) {
  double v = 0;
  // The character set bars "NaN" and "Infinity" before parsing but lets exponents such as "1e5"
  // through.
  if (score.empty() || score.size() > 32 || score.find_first_not_of("0123456789.eE+-") != std::string_view::npos ||
      !engine::text::tryParse(score, v) || !std::isfinite(v) || v <= 0)
    return std::nullopt;
  return v;
}

bool isCarText(std::string_view car) {
  auto parts = engine::text::split(car, '.');
  if (parts.size() != 6) return false;
  for (const auto& p : parts) {
    int v = 0;
    // "-2147483648" has 11 characters, the longest 32-bit integer.
    if (p.size() > 11 || !engine::text::tryParse(p, v) || p.find_first_not_of("-0123456789") != std::string::npos)
      return false;
  }
  return true;
}

bool isCheckpointString(std::string_view cpLen) {
  if (cpLen.empty()) return true;
  for (const auto& piece : engine::text::split(cpLen, ';')) {
    std::string_view p = piece;
    if (auto colon = p.find(':'); colon != std::string_view::npos) {
      // Behind a colon the time needs five digits or more, as in "123:10000".
      if (!digits(p.substr(0, colon)) || !digits(p.substr(colon + 1)) || p.size() - colon - 1 < 5) return false;
    } else if (p.size() < 5 || !digits(p, 22)) {
      return false;
    }
  }
  return true;
}

namespace {
bool isNitroList(std::string_view list) {
  if (list.empty()) return false;  // "_" with an empty list is never written
  for (const auto& use : engine::text::split(list, ';')) {
    auto ends = engine::text::split(use, ',');
    if (ends.size() != 2 || !digits(ends[0], 9) || !digits(ends[1], 9)) return false;
  }
  return true;
}
}  // namespace

bool isWireGhost(std::string_view data, std::int64_t hundredths, std::string* why) {
  if (auto sep = data.find('_'); sep != std::string_view::npos && !isNitroList(data.substr(sep + 1)))
    return fail(why, "nitro list");
  // Read as the game reads a downloaded ghost, with the same caps (engine::GhostWire).
  auto text = engine::GhostWire::unzip(data);
  if (!text) return fail(why, "wire form");
  // Without "_" find returns npos and substr keeps the whole text.
  auto bytes = engine::GhostWire::ghostBytes(std::string_view(*text).substr(0, text->find('_')));
  if (!bytes) return fail(why, "ghost Base64");
  // The size is compared first, as the unsigned subtraction would wrap on a shorter text.
  if (bytes->size() < GhostFormat::kHeaderBytes || (bytes->size() - GhostFormat::kHeaderBytes) % GhostFormat::kFrameBytes != 0)
    return fail(why, "ghost size");
  const auto& b = *bytes;
  const int rate = b[1];
  if (b[0] == 0 || rate < 2 || b[2] != 0 || b[3] != 0 || b[4] != 0) return fail(why, "ghost header");
  const auto frames = static_cast<std::int64_t>((b.size() - GhostFormat::kHeaderBytes) / GhostFormat::kFrameBytes);
  // Frame k is written once (k + 1) / rate seconds have passed: by the finish floor(time x rate) frames
  // are there, and the roll-out until the save adds a few more. A full buffer ends the recording early.
  const double seconds = static_cast<double>(hundredths) / 100.0;
  // For 6000 hundredths at rate 5 this is 300, so `fewest` is 299 and `most` is ceil(70 x 5) + 1 =
  // 351.
  const auto atFinish = static_cast<std::int64_t>(std::floor(seconds * rate));
  const auto fullBuffer = std::min<std::int64_t>(static_cast<std::int64_t>(std::ceil(600.0 * rate)) - 1,
                                                 static_cast<std::int64_t>(GhostFormat::kMaxFrames));
  // For 90000 hundredths at rate 5, atFinish is 4500 but the full buffer lowers the minimum to
  // 2999.
  const auto fewest = std::min<std::int64_t>(atFinish - 1, fullBuffer);
  const auto most = static_cast<std::int64_t>(std::ceil((seconds + GhostFormat::kRollOutSeconds) * rate)) + 1;
  if (frames < fewest || frames > most) return fail(why, "frame count does not fit the time");
  return true;
}

}  // namespace server
