#pragma once
// The records of the current run and the record queries of the menus. Process-wide static state.
#include <array>
#include <optional>
#include <string>
#include <vector>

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
  // starts: the record file, the stored best's load and a fresh current run. The downloads of other players'
  // runs come with the ghosts; until then a fast race falls back to the medal runs and a shared track waits
  // for nobody.
  static void Init(engine::Component& sender);
  // Career and editor runs; the stored best loads on the persistent holder (else on `sender`).
  static void DefaultInit(engine::Component& sender);

  // Loads SavedRun: its record file, else a new run (the own-best download joins here with the ghosts).
  // Runs on the persistent holder, so it outlives the run scene.
  static engine::Routine GetTrackPersonalSave();
  // Loads MedalsRequirments for the current track: three empty runs for editor-side runs, else the
  // track's medal-run file; a file that cannot be read or does not hold three runs gives three empty ones.
  static engine::Routine GetTrackMedalsRequirments();
  // Three new runs with the roles Bronze, Silver, Gold.
  static std::array<TrackSaveRun, 3> InitMedalsRequirments();
  // A medal-run file's text: exactly three runs, else nothing (with a log line).
  static std::optional<std::array<TrackSaveRun, 3>> ReadMedalsText(const std::string& text, const std::string& what);

  // The best run of a built-in level id: its record file, else the login's own record, else a new run.
  // Nothing only when the stored file holds no readable run.
  static std::optional<TrackSaveRun> GetTrackSavedRunByLevelName(const std::string& id);
  // The login's own record under that id (LoadingScreen::Shadows); nothing without one.
  static std::optional<TrackSaveRun> GetSavedRunFromServer(const std::string& id);
  // True once `amount` career levels (and at least one) have a best run with a record.
  static bool HasFinishedTracks(int amount);

  // A run-record file; nothing (with a log line) when it is missing or does not read as a run.
  static std::optional<TrackSaveRun> ReadRunFile(const std::string& path);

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
