/*
 * Turns speed into a gear number and announces changes. Thresholds are built from the top speed at
 * start, and again when the controller asks after loading or swapping its handling set. Each frame
 * measures the speed, looks up the gear and passes a change to the setter, which may raise the
 * controller's event and adjusts the engine clip's volume.
 */
#include "vehicle/physics/GearSystem.h"

#include <cmath>

#include "core/config/CarConfig.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "vehicle/effects/CarAudio.h"
#include "vehicle/physics/OndrimaVehicleController.h"

namespace Tarvik {

std::array<int, 6> GearSystem::GearThresholds(float maxSpeed) {
  // Both steps cut off fractions. A top speed of 42 gives 151.2, then 151, then s = 30, so the
  // table is 0, 30, 60, 90, 120, 160.
  int s = static_cast<int>(std::trunc(maxSpeed * 3.6f)) / 5;
  return {0, s, 2 * s, 3 * s, 4 * s, 5 * s + 10};
}

int GearSystem::GearFor(float speed, const std::array<int, 6>& gears) {
  int gear = 1;
  // The last match wins, so repeated thresholds resolve to the highest gear: with 0, 0, 0, 0, 0,
  // 10 a speed of 5 is gear 5.
  for (int i = 0; i < 6; ++i)
    if (speed >= static_cast<float>(gears[static_cast<std::size_t>(i)])) gear = i + 1;
  return gear;
}

void GearSystem::RecalculateGears() {
  float maxSpeed = 0;
  // The controller's set-up asks before this component's start: take the controller here too.
  if (!IsShadow && !vehicleController) vehicleController = getComponent<OndrimaVehicleController>();
  if (!IsShadow && vehicleController && vehicleController->CarConfig) maxSpeed = vehicleController->CarConfig->MaxSpeed;
  gears = GearThresholds(maxSpeed);
}

void GearSystem::start() {
  if (!IsShadow) vehicleController = getComponent<OndrimaVehicleController>();
  currentGear = 1;
  RecalculateGears();
  prevPos = transform().position() + transform().forward();
}

void GearSystem::update() {
  if (IsShadow) {
    // The tracked point lies one forward vector ahead of the car, so turning on the spot also
    // counts as movement. Start seeds prevPos with the same point.
    engine::Vector3 p = transform().position() + transform().forward();
    engine::Vector3 v = transform().inverseTransformDirection((p - prevPos) / engine::Time::fixedDeltaTime());
    carSpeed = v.magnitude();
    prevPos = p;
  } else if (vehicleController) {
    carSpeed = engine::math::roundHalfEven(vehicleController->localVehicleVelocity.magnitude() * 3.6f);
  }
  // A speed exactly on a threshold is in the higher gear; below it the gear drops at once.
  currentGear = GearFor(carSpeed, gears);
  if (currentGear != currentGearTemp) SetCurrntGearProperty(currentGear);
}

void GearSystem::SetCurrntGearProperty(int gear) {
  // Stored before the event, so a subscriber asking for the gear gets the new one.
  currentGearTemp = gear;
  if (!IsShadow && vehicleController) {
    auto& c = *vehicleController;
    if (c.accelerationInput > 0 && c.localVehicleVelocity.z > 0 && c.GroundedProperty() && !shifting) {
      c.VehicleEvents.OnGearChange.invoke();
      c.CanAccelerate = true;
    }
  }
  if (gear > 1)
    if (auto* audio = gameObject().getComponentInChildren<CarAudio>(true)) audio->SetVolume(CarClipType::EngineSound, 0.5f);
}

engine::Routine GearSystem::shiftingGear() {
  if (vehicleController) vehicleController->CanAccelerate = false;
  co_await engine::waitSeconds(0.1f);
  if (vehicleController) vehicleController->CanAccelerate = true;
}

}  // namespace Tarvik
