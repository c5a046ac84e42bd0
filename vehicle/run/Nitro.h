#pragma once
// The nitro booster of a run: for the car's NitroTimer seconds the car is pushed forward up to a cap above
// its top speed, the camera widens, the exhaust plays and the rear wheels mark at full strength for the
// first 2 s. Each use costs one booster; the tutorial run has an allowance of one use instead. The
// controller gives it the handling set whenever the set is rated, and reads UsingNitro for grip and shake.
#include <array>

#include "engine/scene/Component.h"

struct CarConfig;
class ConsumableIcon;

namespace engine {
class Button;
}
namespace Tarvik {
class WheelSkid;
}

class Nitro : public engine::Component {
 public:
  static constexpr float kFullSkidSeconds = 2;

  engine::Ptr<ConsumableIcon> _nitroIcon;
  engine::Ptr<engine::Button> _nitroButton;

  bool UsingNitro() const { return _usingNitro; }
  void SetCarConfig(CarConfig* config) { _carConfig = config; }
  CarConfig* GetCarConfig() const { return _carConfig; }
  int GetTutorialNitroUses() const { return _tutNitroUses; }
  float UseTimer() const { return _useTimer; }

  // The nitro button (and the tutorial): nothing before "GO"; without a booster (or tutorial use) left,
  // the warning.
  void UseNitro();
  // Ends a running nitro (the start countdown, the rewind, its own time running out).
  void ResetNitro();
  // The tutorial's allowance back to one use, before every attempt.
  void Reset() { _tutNitroUses = 1; }

  void fixedUpdate() override;

 protected:
  void SetSkidsFull(bool full);

  bool _usingNitro = false;
  float _useTimer = 0;
  CarConfig* _carConfig = nullptr;
  int _tutNitroUses = 1;
  std::array<engine::Ptr<Tarvik::WheelSkid>, 2> skids{};
  bool _skidsTaken = false;
};
