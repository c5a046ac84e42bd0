#pragma once
// The save of a finished run: decides whether it beats the stored best, uploads a better run from the
// career side (request 3 for a race with its ghost, 303 for a drift score), and makes the personal best.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/config/ConfigEnums.h"
#include "race/records/TrackSaveRun.h"
#include "race/run/RunEnums.h"

class ShadowSaver {
 public:
  struct ShadowSaveData {
    TrackSaveRun CurrentRun;
    std::optional<TrackSaveRun> SavedRun;
    std::string SavePath;
    std::function<bool(const TrackSaveRun&, const std::string&)> SaveFileMethod;  // writes a record's file
    TrackLoaderCaller Caller = TrackLoaderCaller::Menu;
    ::TrackType TrackType = ::TrackType::Race;
    ::MenuCaller MenuCaller = ::MenuCaller::Editor;
    std::string TrackID;
    std::optional<std::string> NitroUses;
    // The stored best came from the login's table: it has no ghost, so a run that is not better does not
    // write it into the file, and the next run asks the server for it again.
    bool SavedRunFromTable = false;
  };

  // Saves the finished run; SavedRun is set to the personal best afterwards. Gives the current run as it
  // ends up: its ghost text, and the role Record when it became the best.
  static TrackSaveRun Save(std::optional<TrackSaveRun>& SavedRun, ShadowSaveData data);
  // The better rule: the stored record is 0, or the run is strictly lower (race) or strictly higher (drift
  // and the rest). An equal run is not better.
  static bool SavePersonalRecord(const ShadowSaveData& data);
  // Sends a better run, only from the career side (MenuCaller Carrier). `sData`: the ghost bytes of the run,
  // the header and the written frames.
  static void SaveRecordToServer(const ShadowSaveData& data, const std::vector<std::uint8_t>& sData);
  // Career and fast-race tracks: "other" and "v" are "0".
  static void SendFromLocalTracks(const ShadowSaveData& data, const std::vector<std::uint8_t>& sData);
  // Shared tracks: the track's owner and version; a duel on a built-in track sends "0" for both.
  static void SendFromCustomTracks(const ShadowSaveData& data, const std::vector<std::uint8_t>& sData);

 private:
  static void Send(const ShadowSaveData& data, const std::vector<std::uint8_t>& sData, const std::string& owner,
                   const std::string& version);
};
