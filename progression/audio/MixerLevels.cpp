/*
 * Turns stored or slider volumes into decibels and writes them to a mixer. StoredVolume hands back
 * a finite number without limiting it, so VolumeDb and MusicDb pass their input through Sanitized
 * before taking the logarithm.
 */
#include "progression/audio/MixerLevels.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/AudioMixer.h"
#include "engine/base/Log.h"
#include "engine/storage/KeyValueStore.h"

namespace MixerLevels {

// The finite test comes first because clamp would let NaN through.
float Sanitized(float volume) { return std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f; }

float StoredVolume(std::string_view key, float fallback) {
  const engine::KeyValueStore& store = engine::KeyValueStore::global();
  if (!store.hasKey(key)) return fallback;
  const float v = store.getFloat(key, NAN);
  if (std::isfinite(v)) return v;
  // Kept as another kind: a whole number still says how loud (0 or 1), a text does not.
  constexpr int kNoInt = -1;
  if (std::isnan(v) && store.getInt(key, kNoInt) != kNoInt) return static_cast<float>(store.getInt(key, 0));
  engine::Log::warning("Stored \"" + std::string(key) + "\" is no volume: silence");
  return 0;
}

float VolumeDb(float volume) {
  const float v = Sanitized(volume);
  // 0.5 gives about -6.02 dB; 0.00005 would give about -86 and is raised to -80.
  return v > 0 ? std::max(kSilentDb, 20.0f * std::log10(v)) : kSilentDb;
}

float MusicDb(float volume, float silentBelow) {
  const float v = Sanitized(volume);
  return v < silentBelow ? kSilentDb : std::max(kSilentDb, 33.333f * std::log10(v));
}

void Set(engine::AudioMixer& mixer, std::string_view parameter, float db) {
  if (!mixer.isExposed(parameter)) mixer.exposeParameter(std::string(parameter), 0.0f);
  mixer.setFloat(parameter, db);
}

}  // namespace MixerLevels
