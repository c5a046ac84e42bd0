#pragma once
// Tilting the car in the air with the driver's input: steering rolls it, throttle and reverse pitch it,
// and any input damps its spin.
#include "engine/scene/Component.h"

namespace engine {
class Rigidbody;
}
namespace Tarvik {
class OndrimaVehicleController;
}

class VehicleInAirController : public engine::Component {
 public:
  float _sideTiltStrength = 100;      // degrees per second
  float _forwardTiltStrength = 100;   // degrees per second
  float _backwardTiltStrength = 100;  // degrees per second
  float _angularVelocitySlowingStrength = 10;  // per second
  template <class V>
  void fields(V& v) {
    v("_sideTiltStrength", _sideTiltStrength);
    v("_forwardTiltStrength", _forwardTiltStrength);
    v("_backwardTiltStrength", _backwardTiltStrength);
    v("_angularVelocitySlowingStrength", _angularVelocitySlowingStrength);
  }

  void start() override;
  void fixedUpdate() override;

 private:
  Tarvik::OndrimaVehicleController* _controller = nullptr;
  engine::Rigidbody* _rb = nullptr;
};

// Operations that cancel a share of the spin about one local axis; meant for the controller's event
// lists in the editor (no code calls them).
class AngularVelocityReducer : public engine::Component {
 public:
  engine::Ptr<engine::Rigidbody> rb;
  template <class V>
  void fields(V& v) {
    v("rb", rb);
  }
  void cancelAngularSpeed_local_X(float amount);
  void cancelAngularSpeed_local_Y(float amount);
  void cancelAngularSpeed_local_Z(float amount);

 private:
  void Cancel(int axis, float amount);
};
