#pragma once
// The server's text forms of run records: ghosts on the wire, checkpoint splits, record texts, car looks
// and the mode number. Readers throw engine::GameError on malformed text and make no partial result;
// callers treat it as an unreadable reply. Numbers are written and read in the invariant form.
#include <string>
#include <vector>

#include "core/config/ConfigEnums.h"
#include "engine/codecs/Bytes.h"
#include "race/records/TrackSaveRun.h"
#include "race/run/RunEnums.h"

class ShadowDataConverter {
 public:
  // Track type × 8, plus 1 when the run was not launched from a track list: "0", "1", "8" or "9".
  static std::string GetMode(TrackLoaderCaller caller, TrackType tt);

  // The wire form of ghost bytes, without a nitro part: Base64 of the GZip of their Base64.
  static std::string GetZipedShadow(engine::ByteView data);
  // The ghost text of a wire form, its nitro part kept. The packed part may unpack to no more than a
  // full ghost (engine::GhostWire caps); the nitro list must read as frame pairs.
  static std::string GetUnzipedShadow(const std::string& shadowInString);

  // The checkpoint string of SaveLoadSystem::CurrentRun.
  static std::string GetCheckpointsString();
  // For each checkpoint: the whole part of its position key, then its split in hundredths, at least four
  // digits ("1230568" is key 123, 5.68 s); pieces joined by ";". A split of 100 s or more has five
  // digits or more, which the four-digit reading cannot tell from the key: such a piece is written as key,
  // ":", hundredths ("123:10550"), and read back the same way.
  static std::string GetCheckpointsString(const std::vector<Checkpoint>& checkpoints);
  static std::vector<Checkpoint> GetCheckpointsFromString(const std::string& checkpointsInString);

  // Race: hundredths without a decimal point (65.43 gives "6543", 0.07 gives "007"); drift: the score's
  // shortest text; All: the empty text.
  static std::string GetRecordForServer(TrackType tt, float record);
  // Race: hundredths without a decimal point ("6543" is 65.43 s); drift: the score; All: -1.
  static float GetRecordFromServer(TrackType tt, const std::string& record);

  // "CarID.SignID.WheelID.MatID.ColorID.NeonID".
  static std::string GetCarSkinInString(const CarSkin& carSkin);
  static CarSkin GetCarSkinFromString(const std::string& carString);
};
