#pragma once
// The arrows of the track popups: each steps one choice forward (dir >= 1) or back, wrapping at both
// ends. Biome over its two values, class letter over all six (a track may be of class ALL), track type
// over Race and Drift only.
#include "core/config/ConfigEnums.h"

namespace TrackChoices {

inline int wrap(int value, int dir, int count) {
  value += dir >= 1 ? 1 : -1;
  return value < 0 ? count - 1 : value >= count ? 0 : value;
}
inline BiomeType Step(BiomeType v, int dir) { return static_cast<BiomeType>(wrap(static_cast<int>(v), dir, 2)); }
inline CarRatingLetter Step(CarRatingLetter v, int dir) {
  return static_cast<CarRatingLetter>(wrap(static_cast<int>(v), dir, 6));
}
inline TrackType Step(TrackType v, int dir) {
  return static_cast<TrackType>(wrap(v == TrackType::Drift ? 1 : 0, dir, 2));
}

}  // namespace TrackChoices
