#include "race/ghosts/ShadowDataConverter.h"

#include <cmath>

#include "engine/base/Error.h"
#include "engine/base/Text.h"

float ShadowDataConverter::GetRecordFromServer(TrackType tt, const std::string& record) {
  float value = 0;
  switch (tt) {
    case TrackType::Race: {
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
