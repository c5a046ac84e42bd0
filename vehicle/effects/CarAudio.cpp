/*
 * Plays, stops and sets the volume of a car's sounds by looking up the audio source listed for a
 * kind. Play also draws a random clip from the sound set whose key is the kind's name, so those
 * names must match the sets' keys. A kind without an entry is passed over quietly, except in
 * GetAudio, which logs an error.
 */
#include "vehicle/effects/CarAudio.h"

#include <memory>
#include <string>

#include "core/config/ConfigContainer.h"
#include "core/config/SoundsContainer.h"
#include "engine/assets/Assets.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Log.h"

engine::Ptr<CarAudio> CarAudio::Instance;

std::string_view CarClipTypeName(CarClipType type) {
  switch (type) {
    case CarClipType::EngineSound: return "EngineSound";
    case CarClipType::Impact: return "Impact";
    case CarClipType::Checkpoint: return "Checkpoint";
    case CarClipType::Scratch: return "Scratch";
    case CarClipType::Grounded: return "Grounded";
    case CarClipType::LightImpact: return "LightImpact";
    case CarClipType::Nitro: return "Nitro";
  }
  // Reached only by a value outside the enum.
  return {};
}

// The last component to awake takes over Instance.
void CarAudio::awake() { Instance = this; }

engine::AudioSource* CarAudio::Find(CarClipType type) const {
  for (const auto& s : _sounds)
    if (s.Type == type) return s.Audio.get();
  return nullptr;
}

engine::AudioSource* CarAudio::GetAudio(CarClipType type) const {
  engine::AudioSource* source = Find(type);
  if (!source) engine::Log::error("CarAudio has no \"" + std::string(CarClipTypeName(type)) + "\" source");
  return source;
}

void CarAudio::SetVolume(CarClipType type, float volume) {
  if (auto* source = Find(type)) source->setVolume(volume);
}

void CarAudio::Play(CarClipType type) {
  // Only Play redirects LightImpact; to stop or query that sound, callers pass Impact.
  engine::AudioSource* source = Find(type == CarClipType::LightImpact ? CarClipType::Impact : type);
  if (!source) return;
  std::shared_ptr<engine::AudioClip> clip;
  if (auto* sounds = ConfigContainer::GetConfigFile<SoundsContainer>())
    if (const AudioClipRef* ref = sounds->RandomClip(std::string(CarClipTypeName(type))))
      clip = std::dynamic_pointer_cast<engine::AudioClip>(engine::AssetTable::resolve(ref->path, ref->guid));
  // With no sound set or no matching clip this is null, and it still replaces the clip of the
  // previous play.
  source->setClip(std::move(clip));
  source->play();
}

void CarAudio::Stop(CarClipType type) {
  if (auto* source = Find(type); source && source->isPlaying()) source->stop();
}

bool CarAudio::isPlaying(CarClipType type) const {
  auto* source = Find(type);
  return source && source->isPlaying();
}
