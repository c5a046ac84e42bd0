#include "engine/window/AudioDevice.h"

#include <SDL.h>

#include "engine/audio/AudioMixCore.h"
#include "engine/base/Log.h"

namespace engine {

std::unique_ptr<AudioDevice> AudioDevice::open() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::warning(std::string("Window: no audio device (") + SDL_GetError() + "): the game is silent");
    return nullptr;
  }
  std::unique_ptr<AudioDevice> d(new AudioDevice());
  SDL_AudioSpec want{}, have{};
  want.freq = kRate;
  want.format = AUDIO_F32SYS;
  want.channels = kChannels;
  want.samples = kBufferFrames;
  want.callback = &AudioDevice::fill;
  want.userdata = d.get();
  // The core renders floats at the device's own rate: no second resampling inside SDL.
  d->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (d->device_ == 0) {
    Log::warning(std::string("Window: no audio device (") + SDL_GetError() + "): the game is silent");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  d->driver_ = SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "";
  // The callback only starts below, once the core it reads is in place.
  d->core_ = std::make_shared<AudioMixCore>(have.freq, have.channels);
  SDL_PauseAudioDevice(d->device_, 0);
  Log::info("Window: sound through " + d->driver_ + " at " + std::to_string(have.freq) + " Hz, " +
            std::to_string(have.channels) + " channels");
  return d;
}

AudioDevice::~AudioDevice() {
  if (device_ == 0) return;
  SDL_CloseAudioDevice(device_);  // waits for the device's thread to end, so the core outlives it
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioDevice::fill(void* user, unsigned char* stream, int bytes) {
  auto* self = static_cast<AudioDevice*>(user);
  AudioMixCore& core = *self->core_;
  const int frames = bytes / static_cast<int>(sizeof(float) * core.channels());
  core.render(reinterpret_cast<float*>(stream), frames);
}

void AudioDevice::setMuted(bool muted) { core_->setMuted(muted); }

bool AudioDevice::muted() const { return core_->muted(); }

}  // namespace engine
