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
  int GetTutorialNitroUses() const { return _tutNitroUses; }

  // Ends a running nitro (the start countdown, the rewind, its own time running out). So far the flag; the
  // push, effects and sound come with the nitro itself.
  void ResetNitro() { _usingNitro = false; }
  // The tutorial's allowance back to one use, before every attempt.
  void Reset() { _tutNitroUses = 1; }

 protected:
  bool _usingNitro = false;
  CarConfig* _carConfig = nullptr;
  int _tutNitroUses = 1;
};
