#pragma once
// Audio sources. Headless nothing is heard: a source keeps its state (clip, playing, position, loop,
// pitch, volume) and its play position runs on unscaled time x pitch, as sound does while the game
// is paused; a clip that ends stops the source (or wraps when looping). The spectrum and output
// samples are those of what the source would play now.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Component.h"

namespace engine {

class AudioMixerGroup;

enum class FftWindow { Rectangular, Triangle, Hamming, Hanning, Blackman, BlackmanHarris };

class AudioSource : public Component {
 public:
  AudioSource();
  ~AudioSource() override;

  const std::shared_ptr<AudioClip>& clip() const { return clip_; }
  // A different clip stops the source and puts it at the start.
  void setClip(std::shared_ptr<AudioClip> c);
  bool loop = false;
  bool playOnAwake = true;
  bool mute = false;
  float spatialBlend = 0.0f;
  std::shared_ptr<AudioMixerGroup> outputGroup;

  float volume() const { return volume_; }
  void setVolume(float v) { volume_ = v < 0 ? 0 : (v > 1 ? 1 : v); }
  float pitch() const { return pitch_; }
  void setPitch(float p) { pitch_ = p < -3 ? -3 : (p > 3 ? 3 : p); }

  // From the start (or from where time was set while stopped). Nothing without a clip or while the
  // source is not active and enabled.
  void play();
  void playDelayed(float seconds);
  void stop();
  void pause();
  void unPause();
  bool isPlaying() const { return playing_; }
  // One-shots mix over the clip; headless they are only counted.
  void playOneShot(const std::shared_ptr<AudioClip>& shot, float volumeScale = 1.0f);
  int oneShotCount() const { return oneShots_; }

  // Play position in seconds and in frames of the clip; clamped into the clip.
  float time() const;
  void setTime(float seconds);
  int timeSamples() const;
  void setTimeSamples(int frames);

  // Magnitudes of what plays now, bin k covering k x rate / (2 x size) Hz: a sine of amplitude A peaks
  // near A / 2 x volume. size must be a power of two from 64 to 8192 (else the spectrum stays zero
  // with a warning). Zeros while nothing plays.
  void getSpectrumData(std::vector<float>& spectrum, int channel, FftWindow window) const;
  // The last samples of a channel up to the play position, times the volume.
  void getOutputData(std::vector<float>& samples, int channel) const;

  void onEnable() override;
  void onDisable() override;
  // Moves the play position; called by the audio module each frame.
  void advance(float unscaledSeconds);

 private:
  std::shared_ptr<AudioClip> clip_;
  float volume_ = 1.0f;
  float pitch_ = 1.0f;
  bool playing_ = false;
  bool paused_ = false;
  double position_ = 0;  // frames
  float delay_ = 0;      // seconds before a delayed play starts
  int oneShots_ = 0;
};

class AudioModule : public EngineModule {
 public:
  ModulePhase phase() const override { return ModulePhase::Audio; }
  void onInput() override;
};

// Spectrum of a block of mono samples (size 2N gives N bins), with the same scale as above.
void computeSpectrum(const std::vector<float>& samples, FftWindow window, std::vector<float>& spectrum);

}  // namespace engine
