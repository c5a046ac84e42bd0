#include "editor/levels/LE_LevelDatabase_Default.h"

#include "editor/levels/LevelBlocks.h"
#include "engine/base/Log.h"
#include "engine/codecs/Fields.h"

TrackCustomData LE_LevelDatabase_Default::LoadCustomData(engine::ByteView data) {
  TrackCustomData out;
  auto text = LevelBlocks::readCustomData(data);
  if (!text || !engine::readJsonText(*text, out, "level custom data"))
    engine::Log::warning("LE_LevelDatabase_Default: LoadCustomData: the level data has no readable custom data");
  return out;
}

TrackSafeCustomData LE_LevelDatabase_Default::LoadSafeCustomData(engine::ByteView meta) {
  TrackSafeCustomData out;
  auto text = LevelBlocks::readSafeCustomData(meta);
  if (!text || !engine::readJsonText(*text, out, "level safe custom data")) {
    engine::Log::warning("LE_LevelDatabase_Default: LoadSafeCustomData: no readable class letter, taking C");
    out = TrackSafeCustomData{};
  }
  return out;
}
