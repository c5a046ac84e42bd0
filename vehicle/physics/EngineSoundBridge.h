#pragma once
// Feeds the engine-sound synthesiser of a car template that carries one: RPM from the stock engine
// source's pitch, the shown speed, and the throttle. The car's plain engine source falls silent.
#include "engine/audio/EngineSound.h"
#include "engine/scene/Component.h"

namespace engine {
class AudioSource;
class EngineSoundSynth;
class GameObject;
}  // namespace engine

namespace Tarvik {

class GearSystem;

class EngineSoundBridge : public engine::Component {
 public:
  static constexpr float kMaxRpm = 7560;
  static constexpr float kRpmPerPitch = 4500;

  engine::GameObject* Car() const { return _car; }
  engine::AudioSource* StockEngine() const { return _stockEngine.get(); }
  engine::EngineSoundSynth* Synth() const { return _synth.get(); }

  void start() override;
  void update() override;

 private:
  engine::GameObject* _car = nullptr;
  GearSystem* _gearSystem = nullptr;
  engine::Ptr<engine::AudioSource> _stockEngine;
  engine::Ptr<engine::EngineSoundSynth> _synth;
};

}  // namespace Tarvik
