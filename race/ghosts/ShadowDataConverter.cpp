#include "race/ghosts/ShadowDataConverter.h"

#include <cmath>
#include <cstdint>

#include "engine/base/Error.h"
#include "engine/base/Math.h"
#include "engine/base/Text.h"
#include "engine/codecs/Base64.h"
#include "engine/codecs/GhostWire.h"
#include "race/records/SaveLoadSystem.h"

namespace {
// The pattern's text of a value first taken to hundredths with ties to even, as every rounding of the game.
std::string hundredths(float v, const char* pattern) {
  return engine::text::formatNumber(engine::math::roundHalfEven(static_cast<double>(v), 2), pattern);
}

std::string withoutPoints(std::string text) {
  std::erase(text, '.');
  return text;
}

float readInvariant(const std::string& text, const char* what, const std::string& whole) {
  float value = 0;
  if (!engine::text::tryParse(text, value) || !std::isfinite(value))
    throw engine::GameError(std::string(what) + " is no number: \"" + whole + "\"");
  return value;
}

// Digits only, as the writer makes them.
void requireDigits(const std::string& text, const std::string& whole) {
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
    throw engine::GameError("checkpoint text with a piece that is not digits: \"" + whole + "\"");
}
}  // namespace

std::string ShadowDataConverter::GetMode(TrackLoaderCaller caller, TrackType tt) {
  int mode = static_cast<int>(tt) * 8 + (caller != TrackLoaderCaller::Menu ? 1 : 0);
  return std::to_string(mode);
}

std::string ShadowDataConverter::GetZipedShadow(engine::ByteView data) {
  return engine::GhostWire::zip(engine::base64Encode(data));
}

std::string ShadowDataConverter::GetUnzipedShadow(const std::string& shadowInString) {
  auto ghost = engine::GhostWire::unzip(shadowInString);  // logs what is wrong with it
  if (!ghost) throw engine::GameError("ghost wire form does not read");
  return *ghost;
}

std::string ShadowDataConverter::GetCheckpointsString() { return GetCheckpointsString(SaveLoadSystem::CurrentRun.Checkpoints); }

std::string ShadowDataConverter::GetCheckpointsString(const std::vector<Checkpoint>& checkpoints) {
  std::string out;
  for (const Checkpoint& cp : checkpoints) {
    if (!out.empty()) out += ';';
    auto key = static_cast<std::int64_t>(cp.PositionMag);  // cut toward zero
    std::string split = withoutPoints(hundredths(cp.LastRecord, "00.00"));
    out += std::to_string(key);
    if (split.size() > 4) out += ':';
    out += split;
  }
  return out;
}

std::vector<Checkpoint> ShadowDataConverter::GetCheckpointsFromString(const std::string& checkpointsInString) {
  std::vector<Checkpoint> checkpoints;
  if (checkpointsInString.empty()) return checkpoints;
  for (const std::string& piece : engine::text::split(checkpointsInString, ';')) {
    std::string key, split;
    if (auto colon = piece.find(':'); colon != std::string::npos) {
      key = piece.substr(0, colon);
      split = piece.substr(colon + 1);
      if (split.size() < 5) throw engine::GameError("checkpoint split after \":\" under 100 s: \"" + piece + "\"");
    } else {
      if (piece.size() < 5) throw engine::GameError("checkpoint piece of fewer than five characters: \"" + piece + "\"");
      key = piece.substr(0, piece.size() - 4);
      split = piece.substr(piece.size() - 4);
    }
    requireDigits(key, checkpointsInString);
    requireDigits(split, checkpointsInString);
    Checkpoint cp;
    cp.PositionMag = readInvariant(key, "checkpoint key", checkpointsInString);
    cp.LastRecord =
        readInvariant(split.substr(0, split.size() - 2) + "." + split.substr(split.size() - 2), "checkpoint split",
                      checkpointsInString);
    checkpoints.push_back(cp);
  }
  return checkpoints;
}

std::string ShadowDataConverter::GetRecordForServer(TrackType tt, float record) {
  switch (tt) {
    case TrackType::Race: return withoutPoints(hundredths(record, "0.00"));
    case TrackType::Drift: return engine::text::toString(record);
    case TrackType::All: return {};
  }
  return {};
}

float ShadowDataConverter::GetRecordFromServer(TrackType tt, const std::string& record) {
  switch (tt) {
    case TrackType::Race: {
      if (record.size() < 2) throw engine::GameError("race record text too short: \"" + record + "\"");
      return readInvariant(record.substr(0, record.size() - 2) + "." + record.substr(record.size() - 2),
                           "race record text", record);
    }
    case TrackType::Drift: return readInvariant(record, "drift record text", record);
    case TrackType::All: return -1;
  }
  return -1;
}

std::string ShadowDataConverter::GetCarSkinInString(const CarSkin& s) {
  return std::to_string(s.CarID) + "." + std::to_string(s.SignID) + "." + std::to_string(s.WheelID) + "." +
         std::to_string(s.MatID) + "." + std::to_string(s.ColorID) + "." + std::to_string(s.NeonID);
}

CarSkin ShadowDataConverter::GetCarSkinFromString(const std::string& carString) {
  auto parts = engine::text::split(carString, '.');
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
