#pragma once
// Gears without a drivetrain: the gear follows the shown speed against six thresholds taken from the
// handling set's top speed, and only shapes the engine sound. Also on ghost cars, which measure their
// speed from their movement.
#include <array>

#include "engine/base/Math.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"

namespace Tarvik {

class OndrimaVehicleController;

class GearSystem : public engine::Component {
 public:
  float carSpeed = 0;  // km/h in whole numbers for the player's car; movement speed for ghosts
  int currentGear = 1;
  std::array<int, 6> gears{};  // lower thresholds of gears 1..6, km/h
  bool IsShadow = false;
  OndrimaVehicleController* vehicleController = nullptr;
  bool shifting = false;  // nothing sets it

  template <class V>
  void fields(V& v) {
    v("IsShadow", IsShadow);
  }

  // Thresholds [0, s, 2s, 3s, 4s, 5s + 10] with s = trunc(trunc(MaxSpeed × 3.6) / 5); all 0 but 10 for ghosts.
  void RecalculateGears();
  static std::array<int, 6> GearThresholds(float maxSpeed);
  // The gear of a speed: the highest gear whose threshold it reaches.
  static int GearFor(float speed, const std::array<int, 6>& gears);

  int CurrntGearProperty() const { return currentGearTemp; }
  void SetCurrntGearProperty(int gear);

  // Cuts the throttle for 0.1 s of game time (nothing starts it).
  engine::Routine shiftingGear();

  void start() override;
  void update() override;

 private:
  int currentGearTemp = 0;
  engine::Vector3 prevPos;
};

}  // namespace Tarvik
