#pragma once
// Chooses the live race camera by priority among the virtual cameras under the car set-up's cameras
// parent: start 100, look-around 30, free 20, locked 10, 0 = off. On drift tracks the drift camera takes
// the locked camera's place.
#include <vector>

#include "engine/scene/Component.h"

namespace engine {
class VirtualCamera;
}

class CameraSwitch : public engine::Component {
 public:
  static engine::Ptr<CameraSwitch> Instance;

  engine::VirtualCamera* StartCamera() const { return _cvcStart.get(); }
  engine::VirtualCamera* GetCameraLocked() const { return _cvcLocked.get(); }
  engine::VirtualCamera* GetCameraFree() const { return _cvcFree.get(); }
  engine::VirtualCamera* GetCameraLook() const { return _cvcLook.get(); }

  // Locked: locked camera 10, free 0; else locked 0, free 20.
  void SwitchCamera(bool isLocked);
  // Start camera 100 or 0.
  void SetCameraToStart(bool isStart);

  void awake() override;
  void start() override;

 private:
  static engine::Routine FollowCar(CameraSwitch* self);
  engine::Ptr<engine::VirtualCamera> _cvcLocked, _cvcFree, _cvcStart, _cvcLook, _cvcDrift;
  std::vector<engine::Ptr<engine::VirtualCamera>> _allCameras;
};
