#pragma once
// The sound card: SDL's default audio output, whose own thread plays the engine's mixing core. Opened at
// the window's start-up; without a device the game goes on in silence.
#include <memory>
#include <string>

namespace engine {

class AudioMixCore;

class AudioDevice {
 public:
  static constexpr int kRate = 48000;     // asked for; the device's own rate is taken when it differs
  static constexpr int kChannels = 2;     // SDL converts for devices with more or fewer
  static constexpr int kBufferFrames = 1024;  // about 21 ms a callback at 48 kHz

  // The device playing a mixing core of its rate, or nullptr with one warning when there is none.
  static std::unique_ptr<AudioDevice> open();
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  const std::shared_ptr<AudioMixCore>& core() const { return core_; }
  // SDL's driver name ("pulseaudio", "alsa", "disk", ...).
  const std::string& driver() const { return driver_; }
  // Silence while on (a minimised window); the voices keep their place.
  void setMuted(bool muted);
  bool muted() const;

 private:
  AudioDevice() = default;
  static void fill(void* user, unsigned char* stream, int bytes);

  unsigned device_ = 0;  // SDL_AudioDeviceID
  std::shared_ptr<AudioMixCore> core_;
  std::string driver_;
};

}  // namespace engine
