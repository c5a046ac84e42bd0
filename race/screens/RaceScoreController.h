#pragma once
// The in-race standings panel of the run HUD: the current run beside the medal runs and the stored best
// (career and editor runs), the downloaded players or the medal runs (fast races), or the downloaded
// players (shared tracks). Rows are re-ordered at every checkpoint, after a rewind, at the finish and, on
// drift tracks, after every banked drift.
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Object.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"
#include "race/records/TrackSaveRun.h"
#include "race/screens/ResultRows.h"

namespace engine {
class GameObject;
}

class RaceScoreController : public engine::Component {
 public:
  struct EntryData {
    engine::Ptr<engine::GameObject> Entry;  // the row's object
    engine::Ptr<HUDPlayerItem> PlayerItem;
    ::EntryRole Role = ::EntryRole::Player;
  };

  static engine::Ptr<RaceScoreController> Instance;
  static constexpr const char* DELTA_NULL_TEXT = "--:--:--";
  static constexpr float kRowHeight = 45;        // local units between rows
  static constexpr float kMoveSeconds = 0.5f;    // scaled time of an animated re-order

  std::string _entryPrefab = ResultRows::kHUDPlayerItem;  // the row template

  RaceScoreController();

  // At every pre-run reset: clears the panel, waits for the runs of the mode and builds one row per run;
  // a new build stops the one running, so rows never double.
  void CreateEntries();
  // When the countdown releases the car.
  void EmptyEntries();
  // At a checkpoint (the split panel) and after a rewind: every run's split there against the run clock.
  void ShowDeltas(engine::Vector3 checkpoint);
  // At the race finish.
  void ShowDeltasOnFinish();
  // After every banked drift: the current run's row shows the run's drift total.
  void ShowCurrentDriftScore(int score);
  // The row names after a change of language.
  void OnLocalize();

  bool EntriesBuilt() const { return _entriesBuilt; }
  const std::vector<TrackSaveRun>& MergedRuns() const { return _mergedRuns; }
  const std::vector<EntryData>& Entries() const { return _entriesData; }
  // The current run's row; none before the rows are built.
  const EntryData* CurrentEntry() const {
    return _currentPlayerEntry < 0 ? nullptr : &_entriesData[static_cast<std::size_t>(_currentPlayerEntry)];
  }
  // Whether a ghost's run leads the standings after the last animated re-order (a police car's siren
  // chases it).
  bool IsAnyShadowAhead() const { return _anyShadowAhead; }
  void SetAnyShadowAhead(bool ahead) { _anyShadowAhead = ahead; }

  // The current time minus the run's split at the checkpoint whose key equals the checkpoint's exactly;
  // 0 when the run has none.
  static float CalculateDelta(float currentTime, const TrackSaveRun& run, engine::Vector3 checkpoint);
  // A run's split at a checkpoint: matched by the whole part of the key, or by the nearest key (within
  // 0.001) once a key with a fraction is met; 0 when none matches.
  static float GetLastRecordOnCheckpointInt(const TrackSaveRun& run, engine::Vector3 checkpoint);
  static float GetLastRecordOnCheckpointFloat(const TrackSaveRun& run, float key);
  // The order of the rows by their values: race tracks put 0 last and the rest ascending, drift tracks
  // descending; ties keep their list order (reversed on drift). Gives the row index at each position.
  static std::vector<std::size_t> OrderOf(const std::vector<float>& values, bool race);

  void awake() override;
  void onEnable() override;

 private:
  static engine::Routine Build(RaceScoreController* self);
  void ClearEntries();
  void MakeEntries();
  void ShowRecords(bool animated, const std::string* currentText, float currentValue);
  bool NothingToCompare() const;
  void RearangeEntriesPositionsByY(const std::vector<float>& values, bool animated);

  std::vector<TrackSaveRun> _mergedRuns;  // the current run always last
  std::vector<engine::Ptr<engine::GameObject>> _recordEntries;
  std::vector<EntryData> _entriesData;
  int _currentPlayerEntry = -1;  // index into _entriesData
  engine::RoutineHandle _build;
  bool _entriesBuilt = false;
  bool _anyShadowAhead = false;
};
