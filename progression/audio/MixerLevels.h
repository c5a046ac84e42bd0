#pragma once
// The mixer levels of the volume settings (0..1). Silence is -80 dB: a volume of 0, a negative or
// non-finite one, or any level that would fall below it; no minus infinity or NaN reaches the mixer.
#include <string_view>

namespace engine {
class AudioMixer;
}

namespace MixerLevels {
inline constexpr float kSilentDb = -80.0f;
inline constexpr float kMusicSilence = 0.015f;       // the slider's music volumes below this are silent
inline constexpr float kStartMusicSilence = 0.007f;  // and the music player's, as it starts

// A volume read from outside (the store, a slider): non-finite gives 0, the rest kept within 0..1.
float Sanitized(float volume);
// A stored volume: `fallback` while the key is missing; a float or an integer as it is; anything else
// (text, not a number) is silence, with a warning.
float StoredVolume(std::string_view key, float fallback);
// "Master" and "Effects": 20 x log10(v).
float VolumeDb(float volume);
// "Music": 33.333 x log10(v), silent below `silentBelow`.
float MusicDb(float volume, float silentBelow = kMusicSilence);
// Sets an exposed parameter, exposing it first (headless the mixer set-up may not have yet).
void Set(engine::AudioMixer& mixer, std::string_view parameter, float db);
}  // namespace MixerLevels
