#pragma once
// Lamps and siren of special cars (police): added by the controller's set-up to cars whose car entry
// names a special kind, and carried by their ghosts. The lamps flash every 0.5 s; a car with a siren
// sounds it, and flashes, only while a ghost leads the standings.
#include <memory>
#include <vector>

#include "core/config/ConfigEnums.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Renderer.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace engine {
class Material;
class MeshRenderer;
}  // namespace engine

class SpecialCarLogic : public engine::Component {
 public:
  static constexpr int kLampSlots = 6;  // the lamps sit in slots 4 and 5
  static constexpr float kFlashSeconds = 0.5f;
  static constexpr float kSirenFade = 0.3f;
  static constexpr float kSirenVolume = 0.5f;

  void Init(CarSpecial special) { _special = special; }
  void Init(CarSpecial special, engine::AudioSource* sound) {
    _special = special;
    _specialSound = sound;
  }
  CarSpecial Special() const { return _special; }
  engine::AudioSource* SpecialSound() const { return _specialSound.get(); }
  engine::MeshRenderer* BodyRenderer() const { return _carMR.get(); }
  bool Flashing() const { return _policeSirenLights.running(); }
  float SirenTarget() const { return _sirenTarget; }

  bool SirenLightsWorking = true;

  // The lamps: alternate (one on, one off), or both on or both off.
  void SwitchLights();
  void SetLights(bool on);

  void start() override;
  void update() override;

 private:
  static engine::Routine PoliceSirenLights(SpecialCarLogic* self);
  void StopFlashing();
  std::vector<std::shared_ptr<engine::Material>>& ReadMaterials();
  void Write();

  CarSpecial _special = CarSpecial::None;
  engine::Ptr<engine::AudioSource> _specialSound;
  engine::Ptr<engine::MeshRenderer> _carMR;
  std::shared_ptr<engine::Material> _lightsOn, _lightsOff;
  bool _isRedOrBlue = true;
  std::vector<std::shared_ptr<engine::Material>> _carMats;
  engine::RoutineHandle _policeSirenLights;
  engine::Tween _sirenFade;
  float _sirenTarget = -1;
};
