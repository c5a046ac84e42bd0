#pragma once
// The speed label: the gear system's shown speed in whole km/h.
#include "engine/base/Object.h"

namespace engine {
class Text;
}
namespace Tarvik {
class GearSystem;
class OndrimaVehicleController;
}  // namespace Tarvik

class Speedometer {
 public:
  Speedometer(engine::Text* speedText, Tarvik::OndrimaVehicleController* svc);
  void UpdateSpeed();

 private:
  engine::Ptr<engine::Text> _speedometerLabel;
  engine::Ptr<Tarvik::GearSystem> _gearSystem;
};
