#pragma once
// The names under which tracks and cups are shown: a cup's localized title, the fixed list names of fast
// races, fast drifts and custom tracks, and the two-line title of the current run. So far what the run's
// name labels need.
#include <array>
#include <string>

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
  // A price tag's number: below 10000 as it is, else in thousands ("K"), millions ("M"), billions ("B")
  // or trillions ("T") with at most two decimals ("12.5K").
  static std::string ShortenNumber(long long number);
};
