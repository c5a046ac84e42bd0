#pragma once
// The track tool: turns a track description into the level text the game ships, written by the game's
// own level writer from the pieces placed in a scene as the editor places them, and the track's medal-run
// file, and the track's map picture. Needs an engine with the layers named and the track pieces registered (TrackPieces::Register).
//
//   tracktool [--out FOLDER] DESCRIPTION.json...   (FOLDER: assets/streaming)
#include <optional>
#include <string>
#include <vector>

#include "editor/levels/TrackDescription.h"
#include "engine/codecs/Bytes.h"
#include "engine/base/Math.h"
#include "race/run/TrackRoute.h"

namespace TrackTool {

struct Placement {
  std::string path;  // the template's resource path
  engine::Vector3 position;
  engine::Quaternion rotation;
};

// Where everything goes, in the level's order: the road and what its steps place, then walls, grass and
// the scattered props. The route is the road's centre line (a racing line or a recorded run can be laid
// along it).
struct Layout {
  std::vector<Placement> objects;
  TrackRoute route;
  int checkpoints = 0;
  int finishes = 0;
  int roadPieces = 0;
};

// Nothing, with an error line per fault, when the description names a piece that does not exist, has no
// start, leaves the ground, or (as a loop) does not close.
std::optional<Layout> Lay(const TrackDescription& description);

struct Result {
  Layout layout;
  std::string levelText;   // Base64(DATA) "#" Base64(META), as the level store writes it
  std::string medalsText;  // JSON array of the bronze, silver and gold runs
  engine::Bytes picture;   // PNG: the track's map (MapPicture)
};

// The track's map as the level's tile and start screen show it: the road's centre line seen from above
// (east to the right, north up) fitted into a square picture of kPictureSide pixels on the biome's
// ground, the start marked green and the finish red. The same bytes every time.
inline constexpr int kPictureSide = 256;
engine::Bytes MapPicture(const TrackDescription& description, const Layout& layout);

// Where the recorded medal runs are (<name>.json, as app/MedalRuns records them): assets/tracks/runs.
std::string RunsFolder();

// The medal-run file's text: the track's recorded runs when `runsFolder` holds them, else runs that hold
// only the description's records. Nothing (with an error line) when the recorded runs do not read as
// three runs in medal order (bronze, silver, gold), each with a record that beats the one below it.
std::optional<std::string> MedalsText(const TrackDescription& description, const std::string& runsFolder);

// Lays the track out, places it in the current scene, writes it and removes it again.
std::optional<Result> Build(const TrackDescription& description, const std::string& runsFolder = RunsFolder());

// Writes folder/<name>.txt (through the level store), folder/<name>.json and folder/<name>.png (the
// map, where the level's picture is looked for); false on a write failure.
bool Write(const TrackDescription& description, const Result& result, const std::string& folder);

// The command line above; 0 when every description was written.
int Main(const std::vector<std::string>& args);

}  // namespace TrackTool
