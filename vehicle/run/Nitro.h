#pragma once
// The nitro booster of a run: while it runs the car is pushed forward past its top speed and grips and
// shakes harder. The controller gives it the handling set whenever the set is rated.
#include "engine/scene/Component.h"

struct CarConfig;

class Nitro : public engine::Component {
 public:
  bool UsingNitro() const { return _usingNitro; }
  void SetCarConfig(CarConfig* config) { _carConfig = config; }
  CarConfig* GetCarConfig() const { return _carConfig; }

 protected:
  bool _usingNitro = false;
  CarConfig* _carConfig = nullptr;
};
