#pragma once
// The split panel: for two seconds after each checkpoint, the time since the start and the difference
// to a reference run.
#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"

namespace engine {
class Transform;
}

class CheckpointRecord : public engine::Component {
 public:
  static engine::Ptr<CheckpointRecord> Instance;

  engine::Transform* _parentContainer = nullptr;  // shown by scale 1, hidden by scale 0
  template <class V>
  void fields(V& v) {
    v("_parentContainer", _parentContainer);
  }

  // Stops the panel routine and hides the panel (the car's reset).
  void HideAllDeltas();

  void awake() override { Instance = this; }

 private:
  engine::RoutineHandle _corRecordUpdate;
};
