#pragma once
// The names under which tracks and cups are shown: a cup's localized title, the fixed list names of fast
// races, fast drifts and custom tracks, the two-line title of the current run, and the run scene of a
// biome.
#include <array>
#include <string>

#include "core/config/ConfigEnums.h"

class CupNamesHolder {
 public:
  // The localized title of the cup of that stored name, upper-cased; empty for an unknown cup.
  static std::string GetLocalizedCupName(const std::string& cupNameOriginal);
  static std::string CustomTracks();
  static std::string FastRace();
  static std::string FastDrift();
};

class NamesRetriever {
 public:
  // [track name, list name] of the run record's track.
  static std::array<std::string, 2> GetTrack_TListNames();
  // The run scene of a biome: "Track_day" for Day, "Track_night" for every other value. The one mapping:
  // the editor's GetTrackName gives this too.
  static std::string GetBiomeSceneName(BiomeType biome);
  // A price tag's number: below 10000 as it is, else in thousands ("K"), millions ("M"), billions ("B")
  // or trillions ("T") with at most two decimals ("12.5K").
  static std::string ShortenNumber(long long number);
};
