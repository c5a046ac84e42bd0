#pragma once
// A drift-point gate: the car driving through shatters it, scores a drift bonus and plays the next
// sound of the gate series; the pieces fly, shrink away and the gate hides. Every full restart makes
// it whole again. Built as: child 0 the intact gate, child 1 the pieces (one child each, with a body).
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/base/Math.h"
#include "engine/base/Object.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "race/run/ResetObserver.h"

namespace engine {
class Rigidbody;
}  // namespace engine

class DriftpointDestruction : public engine::Component, public IResetObserver {
 public:
  static constexpr float kPush = 300;           // per m/s of the car's speed
  static constexpr float kShrinkSeconds = 1;    // after 2 × quality level + 1 s
  static constexpr const char* kSounds = "Driftpoints";

  engine::Ptr<engine::AudioSource> _source;

  template <class V>
  void fields(V& v) {
    v("_source", _source);
  }

  bool IsBroken() const { return _broken; }
  // Whole again: every piece back in place, the shrinks stopped.
  void RepairPoints();
  void UpdateObserver() override { RepairPoints(); }

  void awake() override;
  void start() override;
  void onDestroy() override;
  void onTriggerEnter(engine::Collider& other) override;

 private:
  static engine::Routine Register(DriftpointDestruction* self);
  void PlaySound();

  std::vector<engine::Ptr<engine::Rigidbody>> _pieces;
  std::vector<engine::Vector3> _startPos;
  std::vector<engine::Quaternion> _startRot;
  std::vector<engine::Tween> _tweens;
  bool _broken = false;
  bool _registered = false;
};
