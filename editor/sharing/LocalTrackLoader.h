#pragma once
// Fills the run record from a built-in track chosen by id (a duel link on a built-in track).
#include <string>

class LocalTrackLoader {
 public:
  // Nothing without a track id; an id that is no number is logged and ignored.
  static void LoadTrackFromConfig(const std::string& playerID, const std::string& trackID);
  // The run record from the built-in track list; an id that no cup lists leaves the cup name empty
  // and biome, type and class at 0.
  static void LoadDataToDataBus(int trackID);
};
