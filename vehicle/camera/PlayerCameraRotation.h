#pragma once
// The look-around camera: the player drags a finger that never touched the UI to look around the car;
// driving ends it. The cameras under the car set-up's cameras parent are, by index: 0 start, 1 free,
// 2 look-around, 3 locked, 4 drift.
#include <vector>

#include "engine/base/Math.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"

namespace engine {
class Transform;
class VirtualCamera;
}  // namespace engine

class PlayerCameraRotation : public engine::Component {
 public:
  static engine::Ptr<PlayerCameraRotation> Instance;
  static constexpr int kCameras = 5;
  static constexpr float kDragSteps = 10;  // pixels: a longer step is no drag, more in total is a drag

  // On: the look-around camera (index 2) to 30 and camera 0 off; off: the look-around camera to 0.
  void RotateCamera(bool on);
  // Touches forgotten, the free camera (1) live, the look-around (2) and locked (3) off.
  void ResetCameras();
  // Ends the look-around 0.5 s of scaled time later, unless an end is already on its way.
  void SwitchOffRotation();
  // The gas button held while an end runs: one more end after it.
  void SwitchOffFromGasButton();
  bool SwitchOffPending() const { return _switchOffRotationCor.running(); }
  bool GetInputActive() const { return _inputActive; }
  float DragTotal() const { return total; }
  int Cameras() const { return static_cast<int>(cvcs.size()); }

  void awake() override;
  void start() override;
  void update() override;

 private:
  static engine::Routine SetUp(PlayerCameraRotation* self);
  static engine::Routine SwitchOff(PlayerCameraRotation* self);
  void ResetTouches();
  engine::Transform* camerasParent = nullptr;
  std::vector<engine::Ptr<engine::VirtualCamera>> cvcs;
  float total = 0;
  engine::Vector2 prevFirstTouch, prevSecondTouch;
  bool touchedFirst = false, touchedSecond = false;
  int prevTouchCount = 0;
  bool _inputActive = false;
  engine::RoutineHandle _switchOffRotationCor;
  bool _startedSwitchOffFromButton = false;
};
