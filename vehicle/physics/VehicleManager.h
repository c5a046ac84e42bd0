#pragma once
// A register of several car controllers with one active car (nothing creates one yet).
#include <vector>

#include "engine/base/Event.h"

namespace Tarvik {
class OndrimaVehicleController;
}

class VehicleManager {
 public:
  Tarvik::OndrimaVehicleController* ActiveVehicle = nullptr;
  engine::Event<Tarvik::OndrimaVehicleController*> OnVehicleChanged;

  // The first registered becomes the active one.
  void RegisterVehicle(Tarvik::OndrimaVehicleController* controller);
  void UnregisterVehicle(Tarvik::OndrimaVehicleController* controller);
  // The active car is switched off, the new one switched on.
  void SwitchActiveVehicle(Tarvik::OndrimaVehicleController* controller);
  const std::vector<Tarvik::OndrimaVehicleController*>& Vehicles() const { return _activeVehicles; }

 private:
  std::vector<Tarvik::OndrimaVehicleController*> _activeVehicles;
};
