/*
 * Copies the gear system's speed into the label on each call, dropping any fraction, and leaves
 * the text alone if either is missing.
 */
#include "vehicle/run/Speedometer.h"

#include <string>

#include "engine/ui/Graphic.h"
#include "vehicle/physics/GearSystem.h"
#include "vehicle/physics/OndrimaVehicleController.h"

Speedometer::Speedometer(engine::Text* speedText, Tarvik::OndrimaVehicleController* svc) : _speedometerLabel(speedText) {
  // Read once, so the controller needs its gears by now.
  if (svc) _gearSystem = svc->GearSystem;
}

void Speedometer::UpdateSpeed() {
  engine::Text* label = _speedometerLabel.get();
  Tarvik::GearSystem* gears = _gearSystem.get();
  if (!label || !gears) return;
  label->text = std::to_string(static_cast<long long>(gears->carSpeed));
}
