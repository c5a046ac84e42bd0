#pragma once
// The editor scene component that ties the editor to the game's store and scenes: what the level
// format needs of it (the biome's scene name).
#include <string>

#include "core/config/ConfigEnums.h"

class ExampleGame_Editor {
 public:
  // The run scene of the run record's biome.
  static std::string GetTrackName();
  // "Track_day" for Day, "Track_night" for every other value.
  static std::string GetTrackName(BiomeType biome);
};
