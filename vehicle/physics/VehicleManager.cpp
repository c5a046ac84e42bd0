/*
 * Keeps the registered cars in a list and passes driving from the active one to the next.
 */
#include "vehicle/physics/VehicleManager.h"

#include <algorithm>

#include "vehicle/physics/OndrimaVehicleController.h"

void VehicleManager::RegisterVehicle(Tarvik::OndrimaVehicleController* controller) {
  if (!ActiveVehicle) SwitchActiveVehicle(controller);
  _activeVehicles.push_back(controller);
}

void VehicleManager::UnregisterVehicle(Tarvik::OndrimaVehicleController* controller) {
  if (auto it = std::find(_activeVehicles.begin(), _activeVehicles.end(), controller); it != _activeVehicles.end())
    _activeVehicles.erase(it);
}

void VehicleManager::SwitchActiveVehicle(Tarvik::OndrimaVehicleController* controller) {
  if (ActiveVehicle) ActiveVehicle->DeactivateVehicle();
  // Listeners run after the old car is switched off but before ActiveVehicle changes. A null
  // controller leaves no car active.
  OnVehicleChanged.invoke(controller);
  if (controller) controller->ActivateVehicle();
  ActiveVehicle = controller;
}
