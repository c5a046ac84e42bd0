#pragma once
// The app's file places by what they hold. Paths named after a track take the name through
// TrackFileName: a name that cannot be a file name names no file (the empty path).
#include <string>

class LocalPaths {
 public:
  static std::string PersistentPath();   // the writable data folder
  static std::string LocalTracksPath();  // where the player's own level files live: the same folder
  static std::string LocalTracksPathWithName(const std::string& name);  // name + ".txt"
  static std::string PathToSlotsFile();                                 // "slots.txt"
  static std::string GetEditorShadowPath(const std::string& fileName);  // "E_" + name + ".json"
  // "OPT_" + the run's track id + "_" + its version + ".json": the best of one version of a shared track.
  static std::string GetSharedTrackLocalSave();
};
