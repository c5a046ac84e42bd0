/*
 * Sorts the virtual cameras into roles and picks the live one by priority. Roles are decided once
 * in awake, from each camera's name and the track type, so both must be set before it runs.
 * FollowCar then waits for the car and aims the cameras at it; later switches change priorities
 * alone.
 */
#include "vehicle/camera/CameraSwitch.h"

#include <string>

#include "engine/camera/VirtualCamera.h"
#include "engine/scene/GameObject.h"
#include "race/run/TrackDataBus.h"
#include "vehicle/physics/OndrimaVehicleController.h"
#include "vehicle/run/PlayerSetup.h"

engine::Ptr<CameraSwitch> CameraSwitch::Instance;

void CameraSwitch::awake() {
  Instance = this;
  PlayerSetup* setup = PlayerSetup::Instance.get();
  engine::Transform* parent = setup ? setup->GetCamerasParent() : nullptr;
  if (!parent) return;
  for (engine::VirtualCamera* cam : parent->gameObject().getComponentsInChildren<engine::VirtualCamera>(true)) {
    _allCameras.emplace_back(cam);
    const std::string& name = cam->gameObject().name();
    // The first match wins, and a name with none of the four words becomes the drift camera.
    if (name.find("LOOK") != std::string::npos) _cvcLook = cam;
    else if (name.find("FREE") != std::string::npos) _cvcFree = cam;
    else if (name.find("LOCKED") != std::string::npos) _cvcLocked = cam;
    else if (name.find("START") != std::string::npos) _cvcStart = cam;
    else _cvcDrift = cam;
  }
  if (TrackDataBus::Instance().Data.CustomData.TrackType != TrackType::Drift) {
    if (auto* drift = _cvcDrift.get()) drift->gameObject().setActive(false);
  } else {
    if (auto* locked = _cvcLocked.get()) locked->gameObject().setActive(false);
    // From here SwitchCamera and GetCameraLocked work on the drift camera without having to know
    // the track type.
    _cvcLocked = _cvcDrift;
  }
}

void CameraSwitch::start() { startRoutine(FollowCar(this), "FollowCar"); }

engine::Routine CameraSwitch::FollowCar(CameraSwitch* self) {
  co_await engine::waitUntil([] { return Tarvik::OndrimaVehicleController::Instance.get() != nullptr; });
  engine::Transform& car = Tarvik::OndrimaVehicleController::Instance->transform();
  for (auto& cam : self->_allCameras)
    if (auto* c = cam.get()) {
      c->setFollow(&car);
      c->setLookAt(&car);
    }
}

void CameraSwitch::SwitchCamera(bool isLocked) {
  if (auto* locked = _cvcLocked.get()) locked->setPriority(isLocked ? 10 : 0);
  if (auto* free = _cvcFree.get()) free->setPriority(isLocked ? 0 : 20);
}

// At 100 the start camera outranks 10 and 20, so SwitchCamera may be called meanwhile without
// taking the view from it.
void CameraSwitch::SetCameraToStart(bool isStart) {
  if (auto* start = _cvcStart.get()) start->setPriority(isStart ? 100 : 0);
}
