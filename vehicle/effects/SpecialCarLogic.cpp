/*
 * Runs the flashing lamps and the siren of a police car; for other kinds start() and update()
 * return at once. start() finds the body renderer and the two lamp materials. update() then starts
 * or stops the flashing routine and fades the siren, depending on whether a ghost is ahead. The
 * lamps are changed by reading the renderer's material list, replacing slots 4 and 5 and writing
 * the whole list back.
 */
#include "vehicle/effects/SpecialCarLogic.h"

#include <string>

#include "core/config/CarConfig.h"
#include "core/config/ConfigContainer.h"
#include "engine/assets/Assets.h"
#include "engine/base/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "garage/PartFinder.h"
#include "race/screens/RaceScoreController.h"

void SpecialCarLogic::start() {
  if (_special != CarSpecial::Police) return;
  if (auto* parts = getComponent<PartFinder>())
    if (engine::Transform* body = parts->GetPartInfo(PartKey::colors).Part) _carMR = body->gameObject().getComponent<engine::MeshRenderer>();
  if (auto* special = ConfigContainer::GetConfigFile<CarSpecialContainer>()) {
    _lightsOn = engine::AssetTable::resolveAs<engine::Material>(special->LightsOn.path, special->LightsOn.guid);
    _lightsOff = engine::AssetTable::resolveAs<engine::Material>(special->LightsOff.path, special->LightsOff.guid);
  }
}

void SpecialCarLogic::update() {
  if (_special != CarSpecial::Police) return;
  engine::AudioSource* siren = _specialSound.get();
  // Without a siren the lamps flash all the time, whatever the standings.
  if (!siren) {
    if (!_policeSirenLights.running()) _policeSirenLights = startRoutine(PoliceSirenLights(this), "PoliceSirenLights");
    return;
  }
  RaceScoreController* standings = RaceScoreController::Instance.get();
  float target = 0;
  if (standings && standings->IsAnyShadowAhead()) {
    if (!siren->isPlaying()) siren->play();
    if (!_policeSirenLights.running()) _policeSirenLights = startRoutine(PoliceSirenLights(this), "PoliceSirenLights");
    target = kSirenVolume;
  } else {
    StopFlashing();
  }
  // One fade per source: a new target re-aims it, an unchanged one lets it run.
  if (target != _sirenTarget || (!_sirenFade.isActive() && siren->volume() != target)) {
    _sirenTarget = target;
    _sirenFade.kill();
    // The callbacks hold this checked pointer, so a fade still running after the source is gone
    // does nothing.
    engine::Ptr<engine::AudioSource> source = siren;
    _sirenFade = engine::Tweens::floatTo([source] { return source ? source->volume() : 0.0f; },
                                         [source](float v) {
                                           if (auto* s = source.get()) s->setVolume(v);
                                         },
                                         target, kSirenFade);
    _sirenFade.setOwner(gameObject());
  }
}

engine::Routine SpecialCarLogic::PoliceSirenLights(SpecialCarLogic* self) {
  while (true) {
    if (self->SirenLightsWorking) self->SwitchLights();
    co_await engine::waitSeconds(kFlashSeconds);
  }
}

// Takes two updates: the first call stops the routine, and the next finds it stopped and turns
// both lamps off.
void SpecialCarLogic::StopFlashing() {
  if (_policeSirenLights.running()) {
    _policeSirenLights.stop();
    _policeSirenLights = {};
  } else {
    SetLights(false);
  }
}

// Reads the list afresh for every change, so materials set elsewhere in the other slots survive
// the write. A body with three materials grows to six, slots 3 to 5 starting dark.
std::vector<std::shared_ptr<engine::Material>>& SpecialCarLogic::ReadMaterials() {
  _carMats = _carMR ? _carMR->sharedMaterials() : std::vector<std::shared_ptr<engine::Material>>{};
  // A body without the two lamp slots gets its list grown, the new slots dark.
  if (_carMR && static_cast<int>(_carMats.size()) < kLampSlots) {
    engine::Log::warning("SpecialCarLogic: the body of " + gameObject().name() + " has " + std::to_string(_carMats.size()) +
                         " materials; lamps need six, the list is grown");
    _carMats.resize(kLampSlots, _lightsOff);
  }
  return _carMats;
}

void SpecialCarLogic::Write() {
  if (auto* mr = _carMR.get()) mr->setSharedMaterials(_carMats);
}

void SpecialCarLogic::SwitchLights() {
  if (!_carMR) return;
  auto& mats = ReadMaterials();
  // The old value picks the lamp: the flag starts true, so the first switch lights slot 4, the
  // second slot 5.
  bool was = _isRedOrBlue;
  _isRedOrBlue = !_isRedOrBlue;
  mats[4] = was ? _lightsOn : _lightsOff;
  mats[5] = was ? _lightsOff : _lightsOn;
  Write();
}

void SpecialCarLogic::SetLights(bool on) {
  if (!_carMR) return;
  auto& mats = ReadMaterials();
  _isRedOrBlue = !_isRedOrBlue;
  mats[4] = mats[5] = on ? _lightsOn : _lightsOff;
  Write();
}
