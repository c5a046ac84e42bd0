#pragma once
// The server's text forms of run records: record texts and car looks. Readers throw engine::GameError
// on malformed text and make no partial result; callers treat it as an unreadable reply.
#include <string>

#include "core/config/ConfigEnums.h"
#include "race/records/TrackSaveRun.h"

class ShadowDataConverter {
 public:
  // Race: hundredths without a decimal point ("6543" is 65.43 s); drift: the score; All: -1.
  static float GetRecordFromServer(TrackType tt, const std::string& record);
  // The six ids of the car text "CarID.SignID.WheelID.MatID.ColorID.NeonID".
  static CarSkin GetCarSkinFromString(const std::string& carString);
};
