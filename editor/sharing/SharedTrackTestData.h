#pragma once
// Test support: the server form of a small level (Base64 of the raw DEFLATE of Base64(DATA) "#"
// Base64(META)) whose custom data and class letter are given.
#include <string>

#include "core/data/DataUtils.h"
#include "editor/levels/LevelBlocks.h"
#include "engine/codecs/Base64.h"
#include "engine/codecs/Fields.h"
#include "engine/codecs/Json.h"
#include "race/run/TrackDataBus.h"

inline std::string SharedTrackText(BiomeType biome, TrackType type, CarRatingLetter letter) {
  LevelBlocks::DataBlock data;
  data.customData = engine::jsonDump(engine::toJson(TrackCustomData{biome, type}));
  LevelBlocks::MetaBlock meta;
  meta.safeCustomData = engine::jsonDump(engine::toJson(TrackSafeCustomData{letter}));
  meta.hasSafeCustomData = true;
  std::string text = engine::base64Encode(engine::ByteView(LevelBlocks::writeData(data))) + "#" +
                     engine::base64Encode(engine::ByteView(LevelBlocks::writeMeta(meta)));
  return DataUtils::Deflate(text);
}
