#pragma once
// Lamps and siren of special cars (police): added by the controller's set-up to cars whose car entry
// names a special kind.
#include "core/config/ConfigEnums.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Component.h"

class SpecialCarLogic : public engine::Component {
 public:
  void Init(CarSpecial special) { _special = special; }
  void Init(CarSpecial special, engine::AudioSource* sound) {
    _special = special;
    _specialSound = sound;
  }
  CarSpecial Special() const { return _special; }
  engine::AudioSource* SpecialSound() const { return _specialSound.get(); }

  bool SirenLightsWorking = true;

 private:
  CarSpecial _special = CarSpecial::None;
  engine::Ptr<engine::AudioSource> _specialSound;
};
