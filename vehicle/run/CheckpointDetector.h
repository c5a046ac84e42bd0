#pragma once
// The car's receiver of checkpoint triggers: freezes the checkpoint's split, tells the standings and the
// ghost recorder, plays the checkpoint sound and stores where a rewind brings the car back to.
#include "engine/base/Event.h"
#include "engine/base/Math.h"
#include "engine/base/Object.h"
#include "engine/scene/Component.h"

class CheckpointDetector : public engine::Component {
 public:
  static engine::Ptr<CheckpointDetector> Instance;

  // A rewind puts the car this far ahead of the detector (m).
  static constexpr float kRewindAhead = 2;

  // The crossed checkpoint's position, then its crossing time (seconds of the run clock).
  engine::Event<engine::Vector3> OnCheckpointEnter;
  engine::Event<float> OnCheckpointEnterTime;

  void awake() override;
  void onTriggerEnter(engine::Collider& other) override;
};
