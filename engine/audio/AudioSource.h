#pragma once
// Audio sources. A source keeps its state (clip, playing, position, loop, pitch, volume, one-shots)
// and its play position runs on unscaled time x pitch, as sound does while the game is paused; a clip
// that ends stops the source (or wraps when looping). What is heard follows these positions: the
// mixing core is fed a copy of them each frame. The spectrum and output samples are those of the
// source's own clip.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Component.h"

namespace engine {

class AudioMixCore;
class AudioMixerGroup;

enum class FftWindow { Rectangular, Triangle, Hamming, Hanning, Blackman, BlackmanHarris };

class AudioSource : public Component {
 public:
  AudioSource();
  ~AudioSource() override;

  const std::shared_ptr<AudioClip>& clip() const { return clip_; }
  // A different clip stops the source's clip (not its one-shots) and puts it at the start.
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
  // Held by pause() until unPause(), stop() or play().
  bool isPaused() const { return paused_; }
  // One-shots mix over the clip, each a voice of its own at the source's pitch and volume, until its
  // clip ends; stop, disable and pause act on them as on the clip.
  struct OneShot {
    std::shared_ptr<AudioClip> clip;
    float volumeScale = 1.0f;
    double position = 0;  // frames
    std::uint64_t voice = 0;
  };
  void playOneShot(const std::shared_ptr<AudioClip>& shot, float volumeScale = 1.0f);
  // One-shots started since the source was made.
  int oneShotCount() const { return oneShots_; }
  const std::vector<OneShot>& oneShots() const { return shots_; }
  // Tells one play of the clip from the next (0 while stopped); the mixing core follows voices by it.
  std::uint64_t voice() const { return voice_; }
  // Seconds a delayed play still waits.
  float delay() const { return delay_; }
  // Every source alive, in creation order (main thread).
  static const std::vector<AudioSource*>& all();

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
  // Stops the clip, leaving the one-shots.
  void endClip();

  std::shared_ptr<AudioClip> clip_;
  float volume_ = 1.0f;
  float pitch_ = 1.0f;
  bool playing_ = false;
  bool paused_ = false;
  double position_ = 0;  // frames
  float delay_ = 0;      // seconds before a delayed play starts
  int oneShots_ = 0;
  std::uint64_t voice_ = 0;
  std::vector<OneShot> shots_;
};

class AudioModule : public EngineModule {
 public:
  ~AudioModule() override;
  ModulePhase phase() const override { return ModulePhase::Audio; }
  void onInput() override;
  // After each frame, the output (when there is one) gets a copy of what plays.
  void onRender() override;

  // Where sound goes: the audio device's mixing core, set when the device opens; null (headless):
  // nowhere, and nothing is copied. Main thread.
  static void setOutput(std::shared_ptr<AudioMixCore> core);
  static const std::shared_ptr<AudioMixCore>& output();
};

// Spectrum of a block of mono samples (size 2N gives N bins), with the same scale as above.
void computeSpectrum(const std::vector<float>& samples, FftWindow window, std::vector<float>& spectrum);

}  // namespace engine
