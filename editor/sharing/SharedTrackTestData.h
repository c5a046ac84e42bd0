#pragma once
// Test support: the server form of a small level (Base64 of the raw DEFLATE of Base64(DATA) "#"
// Base64(META)) whose custom data and class letter are given.
#include <memory>
#include <string>

#include "core/config/CarsContainer.h"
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

// A car list with one free car of each letter C to X, so a shared track of any class finds its car.
inline std::shared_ptr<CarsContainer> SharedTrackTestCars() {
  auto cc = std::make_shared<CarsContainer>();
  for (CarRatingLetter letter :
       {CarRatingLetter::C, CarRatingLetter::B, CarRatingLetter::A, CarRatingLetter::S, CarRatingLetter::X}) {
    Car car;
    car.Name = std::string("Car") + ToString(letter);
    car.RatingLetter = ToString(letter);
    car.PlayablePrefab.path = "prefabs/cars/" + car.Name + "_Playable.prefab";
    cc->Cars.push_back(car);
  }
  cc->CallAwakeLogic();
  return cc;
}
