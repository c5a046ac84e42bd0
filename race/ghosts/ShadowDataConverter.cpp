/*
 * Turns run records, checkpoint splits, car looks and ghosts into the strings exchanged with the
 * server, and back. Race records and splits share one routine that writes hundredths of a second
 * as bare digits; the readers put the point back before the last two digits. Writers and readers
 * must change together, since each relies on the other's digit counts and order of parts. Readers
 * check a text piece by piece and throw at the first fault, so a caller gets a whole value or an
 * exception.
 */
#include "race/ghosts/ShadowDataConverter.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "engine/base/Error.h"
#include "engine/codecs/Base64.h"
#include "engine/codecs/GhostWire.h"
#include "engine/base/Text.h"
#include "race/records/SaveLoadSystem.h"

std::string ShadowDataConverter::GetZipedShadow(engine::ByteView data) {
  return engine::GhostWire::zip(engine::base64Encode(data));
}

std::string ShadowDataConverter::GetUnzipedShadow(const std::string& shadowInString) {
  auto ghost = engine::GhostWire::unzip(shadowInString);  // logs what is wrong with it
  // Turns the empty result into the exception the other readers use, so callers have one kind of
  // failure to handle.
  if (!ghost) throw engine::GameError("ghost wire form does not read");
  return *ghost;
}

std::string ShadowDataConverter::GetMode(TrackLoaderCaller caller, TrackType tt) {
  // The number depends on the enum's own values, race 0 and drift 1, so renumbering TrackType
  // would change what is sent.
  return std::to_string(static_cast<int>(tt) * 8 + (caller != TrackLoaderCaller::Menu ? 1 : 0));
}

namespace {
// The digits of a whole number, however large (a float can reach 39 of them); non-finite values give 0.
std::string wholeText(double whole) {
  if (!std::isfinite(whole)) return "0";
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.0f", whole);
  // A key between -1 and 0 truncates to negative zero, which prints as "-0".
  return std::string(buf) == "-0" ? "0" : buf;
}

// Seconds as whole hundredths without a point, at least `digits` digits ("0.00" gives 3, "00.00" 4). The
// float times 100 is exact in a double, so the halves go to the even hundredth of the stored value.
std::string hundredthsText(float seconds, std::size_t digits) {
  // For example 0.125 s becomes 12.5 and rounds to 12, while 99.994 s becomes 9999.4 and rounds to
  // 9999. NaN ends up as zeros.
  const double h = std::nearbyint(static_cast<double>(seconds) * 100.0);
  // The sign is taken off before padding and put back last, so that the zeros follow it: -0.5 s
  // with three digits is "-050".
  std::string text = wholeText(std::fabs(h));
  if (text.size() < digits) text.insert(0, digits - text.size(), '0');
  return h < 0 ? "-" + text : text;
}
}  // namespace

std::optional<std::string> ShadowDataConverter::GetRecordForServer(TrackType tt, float record) {
  switch (tt) {
    case TrackType::Race: return hundredthsText(record, 3);
    case TrackType::Drift: return engine::text::toString(record);
    case TrackType::All: return std::nullopt;
  }
  return std::nullopt;
}

float ShadowDataConverter::GetRecordFromServer(TrackType tt, const std::string& record) {
  float value = 0;
  switch (tt) {
    case TrackType::Race: {
      // Two digits are enough: "05" becomes ".05", which is 0.05 s. A shorter text has no full
      // hundredths to cut off.
      if (record.size() < 2) throw engine::GameError("race record text too short: \"" + record + "\"");
      std::string withPoint = record.substr(0, record.size() - 2) + "." + record.substr(record.size() - 2);
      if (!engine::text::tryParse(withPoint, value) || !std::isfinite(value))
        throw engine::GameError("race record text is no number: \"" + record + "\"");
      return value;
    }
    case TrackType::Drift:
      if (!engine::text::tryParse(record, value) || !std::isfinite(value))
        throw engine::GameError("drift record text is no number: \"" + record + "\"");
      return value;
    case TrackType::All: return -1;
  }
  return -1;
}

CarSkin ShadowDataConverter::GetCarSkinFromString(const std::string& carString) {
  auto parts = engine::text::split(carString, '.');
  // Parts after the sixth are not read. An empty part, as in "24..3.1.5.0", counts here but fails
  // to parse below.
  if (parts.size() < 6) throw engine::GameError("car text with fewer than six numbers: \"" + carString + "\"");
  int ids[6];
  for (int i = 0; i < 6; ++i)
    if (!engine::text::tryParse(parts[static_cast<size_t>(i)], ids[i]))
      throw engine::GameError("car text with a part that is no number: \"" + carString + "\"");
  CarSkin skin;
  skin.CarID = ids[0];
  skin.SignID = ids[1];
  skin.WheelID = ids[2];
  skin.MatID = ids[3];
  skin.ColorID = ids[4];
  skin.NeonID = ids[5];
  return skin;
}

namespace {
// `piece` serves only the error message, so that the log shows the whole checkpoint and not just
// the half that failed.
float readNumber(const std::string& text, const std::string& piece) {
  float value = 0;
  if (text.empty() || !engine::text::tryParse(text, value) || !std::isfinite(value))
    throw engine::GameError("checkpoint piece is no key and time: \"" + piece + "\"");
  return value;
}

bool allDigits(const std::string& text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}
}  // namespace

std::string ShadowDataConverter::GetCheckpointsString(const std::vector<Checkpoint>& checkpoints) {
  std::string out;
  for (const Checkpoint& cp : checkpoints) {
    if (!out.empty()) out += ';';
    out += wholeText(std::trunc(static_cast<double>(cp.PositionMag)));
    std::string time = hundredthsText(cp.LastRecord, 4);
    // Readers take the last four characters as the time unless there is a ":". Without it, key 123
    // and 100 s would give "12310000", which reads as key 1231 and 0 s.
    if (time.size() > 4) out += ':';
    out += time;
  }
  return out;
}

std::string ShadowDataConverter::GetCheckpointsString() { return GetCheckpointsString(SaveLoadSystem::CurrentRun.Checkpoints); }

std::vector<Checkpoint> ShadowDataConverter::GetCheckpointsFromString(const std::string& checkpointsInString) {
  std::vector<Checkpoint> out;
  if (checkpointsInString.empty()) return out;
  for (const std::string& piece : engine::text::split(checkpointsInString, ';')) {
    std::string key, time;
    if (auto colon = piece.find(':'); colon != std::string::npos) {
      key = piece.substr(0, colon);
      time = piece.substr(colon + 1);
      // A short time after ":" is refused because the writer never makes one: 9.5 s at key 123 is
      // "1230950", not "123:0950".
      if (time.size() < 5) throw engine::GameError("checkpoint split after \":\" under 100 s: \"" + piece + "\"");
    } else {
      // Four digits of time and at least one of key. Empty pieces, such as the one after a
      // trailing ";", are refused here as well.
      if (piece.size() < 5) throw engine::GameError("checkpoint piece shorter than five characters: \"" + piece + "\"");
      key = piece.substr(0, piece.size() - 4);
      time = piece.substr(piece.size() - 4);
    }
    // Checked before the point goes in, so a sign, space or point inside the time cannot slip
    // through the number parser.
    if (!allDigits(time) || time.size() < 3)
      throw engine::GameError("checkpoint piece is no key and time: \"" + piece + "\"");
    Checkpoint cp;
    cp.PositionMag = readNumber(key, piece);
    // "0568" becomes "05.68", which is 5.68 s.
    cp.LastRecord = readNumber(time.substr(0, time.size() - 2) + "." + time.substr(time.size() - 2), piece);
    out.push_back(cp);
  }
  return out;
}

// The order must match the indexes in GetCarSkinFromString; both sides rely on position alone.
std::string ShadowDataConverter::GetCarSkinInString(const CarSkin& s) {
  return std::to_string(s.CarID) + "." + std::to_string(s.SignID) + "." + std::to_string(s.WheelID) + "." +
         std::to_string(s.MatID) + "." + std::to_string(s.ColorID) + "." + std::to_string(s.NeonID);
}
