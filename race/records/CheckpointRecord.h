#pragma once
// The split panel: for two seconds after each checkpoint, the time since the start; each split is also
// recorded into the current run (its position key and the run clock), which the save and the upload send.
#include "engine/base/Math.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"

namespace engine {
class Transform;
}

class CheckpointRecord : public engine::Component {
 public:
  static engine::Ptr<CheckpointRecord> Instance;
  static constexpr float kShowSeconds = 2;  // scaled time the panel stays after a checkpoint

  engine::Transform* _parentContainer = nullptr;  // shown by scale 1, hidden by scale 0
  template <class V>
  void fields(V& v) {
    v("_parentContainer", _parentContainer);
  }

  // The key that matches splits of different runs: the distance of the checkpoint from (1, 1, 1).
  static float PositionKey(engine::Vector3 checkpoint);

  // At every checkpoint the player crosses (the detector's OnCheckpointEnter).
  void UpdateRecord(engine::Vector3 checkpoint);
  // Stops the panel routine and hides the panel (the car's reset).
  void HideAllDeltas();

  void awake() override { Instance = this; }
  // The car (with its detector) comes after the panel: it listens once the detector is there.
  void update() override;
  void onDisable() override;

 private:
  static engine::Routine ShowSplit(CheckpointRecord* self);
  engine::RoutineHandle _corRecordUpdate;
  float _time = 0;  // run clock at the last checkpoint (s)
  int _subscription = 0;
};
