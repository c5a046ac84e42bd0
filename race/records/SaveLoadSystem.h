#pragma once
// The records of the current run and the record queries of the menus. Process-wide static state.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/codecs/Fields.h"
#include "engine/routines/Routine.h"
#include "race/records/TrackSaveRun.h"

namespace engine {
class Component;
}

class SaveLoadSystem {
 public:
  static inline std::string SavePath;
  static inline std::string MedalsSavePath;
  static inline std::optional<TrackSaveRun> SavedRun;
  static inline TrackSaveRun CurrentRun;
  static inline std::optional<std::array<TrackSaveRun, 3>> MedalsRequirments;
  static inline std::optional<std::vector<TrackSaveRun>> LoadedPlayers = std::vector<TrackSaveRun>{};

  // MedalsRequirments and LoadedPlayers to none.
  static void Clear();
  // A fresh current run (EntryRole Current).
  static void InitCurrentRun();
  // The per-run set-up by launcher, called by the car set-up with itself as the host of the routines it
  // starts: the record file, the stored best's load and a fresh current run. Fast races and shared
  // tracks then download other players' runs (or the duel player's) into LoadedPlayers; a fast race without
  // any falls back to the medal runs.
  static void Init(engine::Component& sender);
  // Career and editor runs; the stored best loads on the persistent holder (else on `sender`).
  static void DefaultInit(engine::Component& sender);

  // Loads SavedRun through LoadPersonalBest (a new run when nothing is found). Runs on the persistent
  // holder, so it outlives the run scene.
  static engine::Routine GetTrackPersonalSave();
  // The same load into a record of its own, handed to onGetSave; SavedRun is left alone.
  static engine::Routine GetTrackPersonalSave(std::function<void(TrackSaveRun)> onGetSave);
  // Loads MedalsRequirments for the current track: three empty runs for editor-side runs, else the
  // track's medal-run file; a file that cannot be read or does not hold three runs gives three empty ones.
  static engine::Routine GetTrackMedalsRequirments();
  // The medal runs of a built-in track by its medal-file name (the career's tiles and popups): handed to
  // `run` when the read-only folder's file reads as three runs; otherwise logged and `run` is not called.
  static engine::Routine GetMedalsRequirmentsFromName(std::string name,
                                                      std::function<void(std::array<TrackSaveRun, 3>)> run);
  // Three new runs with the roles Bronze, Silver, Gold.
  static std::array<TrackSaveRun, 3> InitMedalsRequirments();
  // A medal-run file's text: exactly three runs, else nothing (with a log line).
  static std::optional<std::array<TrackSaveRun, 3>> ReadMedalsText(const std::string& text, const std::string& what);

  // The best run of a built-in level id: its record file, else the login's own record, else a new run.
  // A file that does not read counts as missing (logged); always a run.
  static std::optional<TrackSaveRun> GetTrackSavedRunByLevelName(const std::string& id);
  // The login's own record under that id (LoadingScreen::Shadows); nothing without one.
  static std::optional<TrackSaveRun> GetSavedRunFromServer(const std::string& id);
  // Whether the level at that index of the first career cup has a best run with a record.
  static bool IsFinishedTrack(int index);
  // The current run becomes the medal run `medal` (its role 2 - medal) and the three are written to
  // MedalsSavePath.
  static void SaveAsMedal(RecordMedal medal);
  // True once `amount` career levels (and at least one) have a best run with a record.
  static bool HasFinishedTracks(int amount);

  // A run-record file; nothing (with a log line) when it is missing or does not read as a run.
  static std::optional<TrackSaveRun> ReadRunFile(const std::string& path);
  // The same from the text of one (`what` names it in the log line).
  static std::optional<TrackSaveRun> ReadRunText(const std::string& text, const std::string& what);
  // Writes the compact JSON of a record (or of a list of them) to the path, replacing the file at once:
  // a write that fails is logged and leaves the old file as it was. False then, or without a path.
  template <class T>
  static bool CreateSaveFile(const T& objectToSave, const std::string& path) {
    return WriteJsonFile(engine::writeJsonValue(objectToSave), path);
  }
  // The medal runs: a JSON array of the three.
  static bool CreateSaveFile(const std::array<TrackSaveRun, 3>& runs, const std::string& path) {
    return CreateSaveFile(std::vector<TrackSaveRun>(runs.begin(), runs.end()), path);
  }
  static bool WriteJsonFile(const engine::Json& json, const std::string& path);

  // Saves the finished run at the finish screen: a better run from the career side is uploaded, the
  // personal best is written to its file (never on fast-race tracks), the current run gets its ghost text.
  static void Save();
  // SavedRun came from the login's own-records table (no ghost); the save keeps it out of the file.
  static inline bool SavedRunFromTable = false;
  // The stored best of the run record's track: its file at SavePath (one that does not read counts as
  // missing), else the own-best download within its wait, else on career and fast-race tracks the login's
  // own-records table, so a slow reply never makes any finish count as better. `done` gets the run (none
  // when there is none) and whether it came from the table. `logged`: the line for a local file.
  using PersonalBestDone = std::function<void(std::optional<TrackSaveRun> run, bool fromTable)>;
  static engine::Routine LoadPersonalBest(PersonalBestDone done, bool logged = true);

  // Back to a fresh process state.
  static void ResetState();

  // The level store's own-track files (names that cannot be file names name no file):
  // whether the writable data folder holds the track's level text name + ".txt";
  static bool CheckSaveFile(const std::string& name);
  // deletes the editor run record "E_" + name + ".json" when it exists (false only when it stays);
  static bool DeleteSaveByName(const std::string& name);
  // the same for the run record's track.
  static bool DeleteSave();
};
