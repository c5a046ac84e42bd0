#pragma once
// The look-around camera: the player drags a finger to look around the car; driving ends it.
#include <vector>

#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"

namespace engine {
class VirtualCamera;
}

class PlayerCameraRotation : public engine::Component {
 public:
  static engine::Ptr<PlayerCameraRotation> Instance;

  // On: the look-around camera (index 2) to 30 and camera 0 off; off: the look-around camera to 0.
  void RotateCamera(bool on);
  // Ends the look-around 0.5 s of scaled time later, unless an end is already on its way.
  void SwitchOffRotation();
  bool SwitchOffPending() const { return _switchOffRotationCor.running(); }

  void awake() override;

 private:
  static engine::Routine SwitchOff(PlayerCameraRotation* self);
  std::vector<engine::Ptr<engine::VirtualCamera>> cvcs;
  engine::RoutineHandle _switchOffRotationCor;
  bool _startedSwitchOffFromButton = false;
};
