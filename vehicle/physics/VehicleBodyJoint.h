#pragma once
// What holds the visible body's light rigid body (the controller's BodyRB) to the car, since the engine
// has no joints: each physics step the body takes the car's velocity at its place plus a spring and
// damper toward its rest position in the car's frame, solved implicitly so that the 10 g body of the
// airborne car is as stable as the 3 kg one of the grounded car. It turns with the car; the controller's
// body lean sets its own rotation. The body has no colliders.
#include "engine/base/Math.h"
#include "engine/scene/Component.h"

namespace engine {
class Rigidbody;
}

namespace Tarvik {

class VehicleBodyJoint : public engine::Component {
 public:
  float spring = 1500;     // N/m
  float damper = 60;       // N·s/m
  float maxOffset = 0.2f;  // m; beyond it the body is put back on its limit
  template <class V>
  void fields(V& v) {
    v("spring", spring);
    v("damper", damper);
    v("maxOffset", maxOffset);
  }

  // The rest position in the parent's frame (the body's local position when the joint starts).
  engine::Vector3 RestPosition() const { return _rest; }
  void SetRestPosition(engine::Vector3 local) { _rest = local; }

  // The velocity (in the parent's axes) the body should leave the step with.
  static engine::Vector3 Solve(engine::Vector3 offset, engine::Vector3 velocity, engine::Vector3 gravity, float mass,
                               float spring, float damper, float dt);

  void awake() override;
  void fixedUpdate() override;

 private:
  engine::Ptr<engine::Rigidbody> _body;
  engine::Vector3 _rest;
};

}  // namespace Tarvik
