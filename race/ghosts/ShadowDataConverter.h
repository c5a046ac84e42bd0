#pragma once
// The server's text forms of run records: record texts, checkpoint splits, car looks and the mode number.
// Every number is written and read in the invariant form ("." as decimal point), whatever the device's
// locale. Readers throw engine::GameError on malformed text and make no partial result; callers treat it
// as an unreadable reply.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/config/ConfigEnums.h"
#include "engine/codecs/Bytes.h"
#include "race/records/TrackSaveRun.h"
#include "race/run/RunEnums.h"

class ShadowDataConverter {
 public:
  // The wire form of ghost bytes without its nitro part: Base64 of the GZip of their Base64 text.
  static std::string GetZipedShadow(engine::ByteView data);
  // The ghost text of a wire form, its nitro part kept. The packed part may unpack to no more than a
  // full ghost (engine::GhostWire caps); the nitro list must read as frame pairs.
  static std::string GetUnzipedShadow(const std::string& shadowInString);

  // Track type times 8, plus 1 when the run was not launched from the career ("0", "1", "8", "9").
  static std::string GetMode(TrackLoaderCaller caller, TrackType tt);

  // Race: hundredths without a decimal point (65.43 s gives "6543", 0.07 s "007"); drift: the score's
  // shortest invariant text (1234 gives "1234"); All: none.
  static std::optional<std::string> GetRecordForServer(TrackType tt, float record);
  // Race: hundredths without a decimal point ("6543" is 65.43 s); drift: the score; All: -1.
  static float GetRecordFromServer(TrackType tt, const std::string& record);

  // The splits as "cp_len": per checkpoint the whole part of its position key followed by the split in
  // hundredths, at least four digits ("0568" for 5.678 s), pieces joined by ";". A split of 100 s and more
  // has five digits or more, so its piece puts ":" between the key and the time ("123:10000"); pieces of
  // splits under 100 s never hold one.
  static std::string GetCheckpointsString(const std::vector<Checkpoint>& checkpoints);
  // The checkpoint string of SaveLoadSystem::CurrentRun.
  static std::string GetCheckpointsString();
  static std::vector<Checkpoint> GetCheckpointsFromString(const std::string& checkpointsInString);

  // The six ids of the car text "CarID.SignID.WheelID.MatID.ColorID.NeonID".
  static std::string GetCarSkinInString(const CarSkin& carSkin);
  static CarSkin GetCarSkinFromString(const std::string& carString);
};
