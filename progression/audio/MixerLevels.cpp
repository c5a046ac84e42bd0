#include "progression/audio/MixerLevels.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/AudioMixer.h"

namespace MixerLevels {

float Sanitized(float volume) { return std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f; }

float VolumeDb(float volume) {
  const float v = Sanitized(volume);
  return v > 0 ? std::max(kSilentDb, 20.0f * std::log10(v)) : kSilentDb;
}

float MusicDb(float volume) {
  const float v = Sanitized(volume);
  return v < kMusicSilence ? kSilentDb : std::max(kSilentDb, 33.333f * std::log10(v));
}

void Set(engine::AudioMixer& mixer, std::string_view parameter, float db) {
  if (!mixer.isExposed(parameter)) mixer.exposeParameter(std::string(parameter), 0.0f);
  mixer.setFloat(parameter, db);
}

}  // namespace MixerLevels
