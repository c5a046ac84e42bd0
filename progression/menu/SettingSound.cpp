/*
 * Carries each volume to four places: slider, mixer, percent text and store. Init reads the stored
 * volumes and a moved slider sends its value, and both go through the same three setters. A setter
 * makes the value a usable number and works out its decibels, then Apply writes it everywhere.
 */
#include "progression/menu/SettingSound.h"

#include "core/config/ConfigContainer.h"
#include "core/config/SoundsContainer.h"
#include "core/server/DefaultValues.h"
#include "engine/audio/AudioMixer.h"
#include "engine/base/Math.h"
#include "engine/base/Text.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "progression/audio/MixerLevels.h"

namespace {
// The settings menu's page reset names these keys as literals; both have to agree.
constexpr const char* kMaster = "s_master";
constexpr const char* kMusic = "s_music";
constexpr const char* kEffects = "s_effects";

engine::KeyValueStore& store() { return engine::KeyValueStore::global(); }
}  // namespace

engine::AudioMixer& SettingSound::Mixer() {
  // Taken at first use and then kept, so a main mixer has to be set by then.
  if (!_mixer) _mixer = engine::AudioMixer::main();
  return *_mixer;
}

void SettingSound::Init() {
  if (!_bound) {
    _bound = true;
    using Op = void (SettingSound::*)(float);
    // Same order as _sliders: index 0 is master, 1 music, 2 effects.
    const Op ops[] = {&SettingSound::SetMaster, &SettingSound::SetMusic, &SettingSound::SetEffects};
    for (std::size_t i = 0; i < _sliders.size(); ++i)
      if (engine::Slider* slider = _sliders[i].get()) {
        engine::Ptr<SettingSound> self = this;
        slider->onValueChanged().subscribe(*this, [self, op = ops[i]](float v) {
          if (SettingSound* s = self.get()) (s->*op)(v);
        });
      }
  }
  const auto* sounds = ConfigContainer::GetConfigFile<SoundsContainer>();
  // Without a sounds config the default comes from a freshly built container.
  const float musicDefault = sounds ? sounds->DefaultMusicSound : SoundsContainer().DefaultMusicSound;
  // Set without the slider's notice and applied here, so the mixer gets its level even when the slider
  // already showed the value.
  SetMaster(MixerLevels::StoredVolume(kMaster, DefaultValues::SETT_S_MASTER));
  SetMusic(MixerLevels::StoredVolume(kMusic, musicDefault));
  SetEffects(MixerLevels::StoredVolume(kEffects, DefaultValues::SETT_S_EFFECTS));
}

void SettingSound::Apply(int index, const char* parameter, const char* key, float v, float db) {
  const auto i = static_cast<std::size_t>(index);
  // With the notice, the slider's listener would call the setter that led here again.
  if (engine::Slider* slider = _sliders[i].get()) slider->setValueWithoutNotify(v);
  MixerLevels::Set(Mixer(), parameter, db);
  if (engine::Text* percent = _percents[i].get()) percent->text = engine::text::format("{0}%", engine::math::roundToInt(v * 100));
  store().setFloat(key, v);
}

void SettingSound::SetMaster(float v) {
  // Comes first so that the slider, text and store get the same usable number as the mixer; NaN,
  // for one, becomes 0.
  v = MixerLevels::Sanitized(v);
  Apply(0, "Master", kMaster, v, MixerLevels::VolumeDb(v));
}

void SettingSound::SetMusic(float v) {
  v = MixerLevels::Sanitized(v);
  // Music falls off more steeply than the others: 0.5 gives about -10 dB here, but about -6 dB for
  // master.
  Apply(1, "Music", kMusic, v, MixerLevels::MusicDb(v));
}

void SettingSound::SetEffects(float v) {
  v = MixerLevels::Sanitized(v);
  Apply(2, "Effects", kEffects, v, MixerLevels::VolumeDb(v));
}
