#pragma once
// A speed pad: while the car is on it and grounded, it pushes the car along the pad's direction (or
// back, when the car drives against it) and widens the camera. Pads do nothing in the editor.
#include "engine/base/Object.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"

namespace Tarvik {
class OndrimaVehicleController;
}

class SpeedBoost : public engine::Component {
 public:
  // Game seconds when any pad was last entered; a second pad within kReentrySeconds does not start.
  static inline float LastEnteredBoostTime = -1e9f;
  static constexpr float kReentrySeconds = 0.2f;
  static constexpr float kFovSeconds = 0.35f;  // the camera widening lasts this long beyond the exit
  static constexpr float kFovWidening = 0.15f;

  float _initialForce = 0.2f;  // the push per physics step (m/s)
  bool _usingThisBoost = false;

  template <class V>
  void fields(V& v) {
    v("_initialForce", _initialForce);
  }

  void awake() override;
  void fixedUpdate() override;
  void onTriggerEnter(engine::Collider& other) override;
  void onTriggerExit(engine::Collider& other) override;

 private:
  static engine::Routine ExitBoostFOV(engine::Ptr<Tarvik::OndrimaVehicleController> car);
  engine::RoutineHandle _exitBoostFOV;
  engine::Ptr<Tarvik::OndrimaVehicleController> _car;
};
