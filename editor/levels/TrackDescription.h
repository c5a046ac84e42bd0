#pragma once
// A built-in track as its designer writes it (assets/tracks/<name>.json): the road as a list of pieces
// laid end to end, the run objects placed between them, walls along chosen stretches, and the scenery
// and medal records that the track tool adds. The form is in assets/tracks/README.md.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/config/ConfigEnums.h"
#include "engine/base/Math.h"

struct TrackDescription {
  enum class Walls { None, Both, Left, Right, Outer, Inner };

  struct Step {
    enum class Kind { Road, Start, Checkpoint, Finish, Prop };
    Kind kind = Kind::Road;
    std::string piece;  // Road: the piece's name under track/road/; Prop: under track/props/
    int count = 1;      // Road: laid this many times
    Walls walls = Walls::None;
    engine::Vector3 offset;  // Prop: from the current pose, in its frame (m)
    float yaw = 0;           // Prop: degrees from the current heading
  };

  std::string name;  // the level's name: its files are name + ".txt" and name + ".json"
  BiomeType biome = BiomeType::Day;
  TrackType type = TrackType::Race;
  CarRatingLetter letter = CarRatingLetter::C;
  bool loop = false;       // the road ends where it starts
  std::uint32_t seed = 1;  // of the scenery's random placement
  float grassMargin = 40;  // m of grass around the road
  float propsEvery = 0;    // m of road between scattered props; 0: none
  std::vector<std::string> propKinds;  // drawn evenly for each scattered prop
  // The medal runs' records: bronze, silver, gold (race: seconds; drift: points).
  std::array<float, 3> medals{};
  std::vector<Step> road;

  // Nothing, with one error line per fault ("file: road[3]: ..."), when the text is not a description.
  static std::optional<TrackDescription> Parse(std::string_view json, const std::string& file);
};
