#pragma once
// The split panel: for two seconds after each checkpoint, the time since the start and the difference to
// a reference run there (the first downloaded player on fast races and shared tracks, else the stored
// best). Each split is also recorded into the current run (its position key and the run clock), which the
// save and the upload send. After the finish it shows the run's time against the reference's and stays.
#include "engine/base/Math.h"
#include "engine/base/Object.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"
#include "race/records/TrackSaveRun.h"

namespace engine {
class GameObject;
class Text;
class Transform;
}  // namespace engine

class CheckpointRecord : public engine::Component {
 public:
  static engine::Ptr<CheckpointRecord> Instance;
  static constexpr float kShowSeconds = 2;  // scaled time the panel stays after a checkpoint

  engine::Ptr<engine::Text> _curTimeFromStart;
  engine::Ptr<engine::Text> _delta;
  engine::Transform* _parentContainer = nullptr;  // shown by scale 1, hidden by scale 0
  engine::Ptr<engine::GameObject> _delteBackground;  // shown only with a delta
  template <class V>
  void fields(V& v) {
    v("_parentContainer", _parentContainer);
  }

  // The key that matches splits of different runs: the distance of the checkpoint from (1, 1, 1).
  static float PositionKey(engine::Vector3 checkpoint);
  // The split of the run's first checkpoint whose key has the same whole part; 0 when none.
  static float SplitWithSameWholeKey(const TrackSaveRun& run, float key);

  // At every checkpoint the player crosses (the detector's OnCheckpointEnter).
  void UpdateRecord(engine::Vector3 checkpoint);
  // At the race finish, before the standings: the run's time against the reference run's; stays shown.
  void UpdateRecordPostFinish();
  // Stops the panel routine and hides the panel (the car's reset).
  void HideAllDeltas();

  void awake() override { Instance = this; }
  // The car (with its detector) comes after the panel: it listens once the detector is there.
  void update() override;
  void onDisable() override;

 private:
  static engine::Routine HideLater(CheckpointRecord* self);
  void Show();
  void WriteDelta(float reference);
  engine::RoutineHandle _corRecordUpdate;
  float _time = 0;  // run clock at the last checkpoint (s)
  int _subscription = 0;
};
