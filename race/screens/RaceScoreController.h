#pragma once
// The in-race standings panel of the run HUD. So far what the start countdown waits for: building the
// panel loads the records of the mode; the rows and their ordering come with the standings panel itself.
#include "engine/base/Math.h"
#include "engine/base/Object.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"

class RaceScoreController : public engine::Component {
 public:
  static engine::Ptr<RaceScoreController> Instance;

  // At every pre-run reset: the records of the mode are loaded (the medal runs and the stored best on
  // career and editor runs) or waited for (the downloaded players); a new build stops the one running.
  void CreateEntries();
  // When the countdown releases the car.
  void EmptyEntries();
  // After every banked drift: the current run's row shows the run's drift total.
  void ShowCurrentDriftScore(int score);
  // After a rewind: the split deltas of the checkpoint at that position.
  void ShowDeltas(const engine::Vector3& position);
  bool EntriesBuilt() const { return _entriesBuilt; }
  // Whether a ghost's run is ahead of the player's in the standings (the siren of a police car chases it).
  // Set by the ordering of the rows; until the rows come, by whoever orders the runs.
  bool IsAnyShadowAhead() const { return _anyShadowAhead; }
  void SetAnyShadowAhead(bool ahead) { _anyShadowAhead = ahead; }

  void awake() override;

 private:
  static engine::Routine Build(RaceScoreController* self);
  engine::RoutineHandle _build;
  bool _entriesBuilt = false;
  bool _anyShadowAhead = false;
};
