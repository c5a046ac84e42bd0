#pragma once
// The race camera's offsets: raised and lowered with the car's pitch (tilt) and pulled back with its
// forward speed (speed pull-back). Both wait frame by frame for the car, which is spawned after the level
// is built, and touch no offset before it exists.
#include "engine/base/Curve.h"
#include "engine/scene/Component.h"

namespace engine {
class CameraOffset;
}
namespace Tarvik {
class OndrimaVehicleController;
}

class CameraTiltController : public engine::Component {
 public:
  static engine::Ptr<CameraTiltController> Instance;
  static constexpr float kSnap = 0.005f;  // closer to the base than this is the base

  engine::Curve _offsetCurve;  // the car's pitch (forward · world up) to a height offset
  engine::Ptr<engine::CameraOffset> _cameraOffsetComponent;
  float _tiltChangingSpeed = 20;
  const engine::Curve& GetCurve() const { return _offsetCurve; }

  // One frame's step toward the target height above the base; exposed for the snap rule.
  static float Step(float current, float target, float speed, float frameTime);

  void awake() override;
  void update() override;

 private:
  Tarvik::OndrimaVehicleController* Car();
  engine::Ptr<Tarvik::OndrimaVehicleController> _SVC;
};

class CameraSpeedDumping : public engine::Component {
 public:
  engine::Curve _curve;  // forward speed (m/s) to a depth offset
  void awake() override;
  void update() override;

 private:
  engine::Ptr<engine::CameraOffset> _cco;
};
