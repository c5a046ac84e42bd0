/*
 * Drives an engine-sound synthesiser from the car's existing components. Start resolves the
 * sources once, disables the plain engine source and sets the synthesiser's top RPM; each frame
 * then copies pitch, speed and throttle across, skipping whatever start did not find.
 */
#include "vehicle/physics/EngineSoundBridge.h"

#include "core/input/InputManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/EngineSound.h"
#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "vehicle/effects/CarAudio.h"
#include "vehicle/physics/GearSystem.h"

namespace Tarvik {

void EngineSoundBridge::start() {
  if ((_gearSystem = gameObject().getComponentInParent<GearSystem>())) _car = &_gearSystem->gameObject();
  CarAudio* audio = _car ? _car->getComponentInChildren<CarAudio>(true) : nullptr;
  // The car's own audio component is preferred; the global instance serves only when the car or
  // that component is missing.
  if (!audio) audio = CarAudio::Instance.get();
  if (audio)
    if (engine::AudioSource* plain = audio->GetAudio(CarClipType::EngineSound)) plain->setEnabled(false);
  engine::Transform& root = transform().root();
  for (engine::AudioSource* source : root.gameObject().getComponentsInChildren<engine::AudioSource>(true))
    if (source->gameObject().name() == "Engine") {
      _stockEngine = source;
      break;
    }
  if ((_synth = gameObject().getComponentInChildren<engine::EngineSoundSynth>(true))) _synth->maxRpm = kMaxRpm;
}

void EngineSoundBridge::update() {
  engine::EngineSoundSynth* synth = _synth.get();
  if (!synth) return;
  // Pitch is the RPM signal: a pitch of 1.2 gives 1.2 × 4500 = 5400.
  if (engine::AudioSource* stock = _stockEngine.get()) synth->currentRpm = stock->pitch() * kRpmPerPitch;
  if (_gearSystem) synth->currentSpeed = _gearSystem->carSpeed;
  float gas = 0;
  if (InputManager* input = InputManager::Instnace.get()) gas = input->GetInput().Player.Acceleration->readFloat();
  if (gas != 0) {
    synth->gasPedalPressed = true;
    synth->shifting = false;
    synth->reversing = _gearSystem && _gearSystem->currentGear == -1;
  } else {
    // With the throttle released, shifting and reversing keep their last values.
    synth->gasPedalPressed = false;
  }
}

}  // namespace Tarvik
