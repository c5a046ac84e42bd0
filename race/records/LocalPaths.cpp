/*
 * Builds file paths as text by joining the player's data folder with a fixed name, a checked track
 * name or the current track's numbers.
 */
#include "race/records/LocalPaths.h"

#include "editor/levels/TrackFileName.h"
#include "race/records/PlayerPath.h"
#include "race/run/TrackDataBus.h"

namespace {
std::string named(const std::string& name, const char* suffix, const char* prefix = "") {
  auto file = TrackFileName::Make(name, suffix, prefix);
  // A refused name gives an empty string without the folder, so callers can test for empty.
  return file ? PlayerPath::PPath() + "/" + *file : std::string();
}
}  // namespace

std::string LocalPaths::PersistentPath() { return PlayerPath::PPath(); }
std::string LocalPaths::LocalTracksPath() { return PlayerPath::PPath(); }
std::string LocalPaths::LocalTracksPathWithName(const std::string& name) { return named(name, ".txt"); }
std::string LocalPaths::PathToSlotsFile() { return PlayerPath::PPath() + "/slots.txt"; }
std::string LocalPaths::GetEditorShadowPath(const std::string& fileName) { return named(fileName, ".json", "E_"); }

std::string LocalPaths::GetSharedTrackLocalSave() {
  // Read at call time, so the track data must be set before asking for the path.
  const TrackData& run = TrackDataBus::Instance().Data;
  return PlayerPath::PPath() + "/OPT_" + std::to_string(run.TrackID) + "_" + std::to_string(run.TrackVersion) + ".json";
}
