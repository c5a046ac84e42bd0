/*
 * Moves the play positions of clips and one-shots by unscaled time, with or without a device, and
 * passes the resulting mix to an output core if one is set. Sources enter themselves in a
 * process-wide list, which AudioModule advances in onInput(); onRender() then submits the captured
 * mix. Play, pause and stop change only a source's state, and advance() acts on it in the next
 * engine frame. Output and spectrum data are worked out on request from the current position.
 */
#include "engine/audio/AudioSource.h"

#include <kiss_fftr.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/audio/AudioMixCore.h"
#include "engine/base/Log.h"
#include "engine/base/Math.h"
#include "engine/runtime/Time.h"

namespace engine {

namespace {

// Plain pointers that own nothing: the constructor adds a source and the destructor takes it out.
std::vector<AudioSource*>& sources() {
  static std::vector<AudioSource*> s;
  return s;
}

std::shared_ptr<AudioMixCore>& outputCore() {
  static std::shared_ptr<AudioMixCore> core;
  return core;
}

// Numbers start at 1, which leaves 0 for a source whose clip is not playing.
std::uint64_t nextVoice() {
  static std::uint64_t last = 0;
  return ++last;
}

// Frames a voice moves in dt: headless playback does not run backwards, so a negative pitch holds.
double framesIn(float dt, const AudioClip& clip, float pitch) {
  // 0.02 s of a 44100 Hz clip at pitch 0.5 is 441 frames. The result stays a double so that
  // fractions of a frame add up over time.
  return static_cast<double>(dt) * clip.frequency() * std::max(0.0f, pitch);
}

// A power of two has a single bit set, so taking 1 away clears it and sets those below: 8 & 7 is
// 0, while 6 & 5 is 4. Zero is ruled out first.
bool powerOfTwo(std::size_t n) { return n && !(n & (n - 1)); }

float windowValue(FftWindow w, std::size_t i, std::size_t n) {
  // Runs from 0 at the first sample to 1 at the last, so n must be at least 2; computeSpectrum()
  // refuses anything under 4.
  const double x = static_cast<double>(i) / static_cast<double>(n - 1);
  const double tau = 2.0 * 3.14159265358979323846;
  switch (w) {
    case FftWindow::Rectangular: return 1.0f;
    case FftWindow::Triangle: return static_cast<float>(1.0 - std::fabs(2.0 * x - 1.0));
    case FftWindow::Hamming: return static_cast<float>(0.54 - 0.46 * std::cos(tau * x));
    case FftWindow::Hanning: return static_cast<float>(0.5 - 0.5 * std::cos(tau * x));
    case FftWindow::Blackman: return static_cast<float>(0.42 - 0.5 * std::cos(tau * x) + 0.08 * std::cos(2 * tau * x));
    case FftWindow::BlackmanHarris:
      return static_cast<float>(0.35875 - 0.48829 * std::cos(tau * x) + 0.14128 * std::cos(2 * tau * x) -
                                0.01168 * std::cos(3 * tau * x));
  }
  return 1.0f;
}

// One plan per size, made once; main thread only.
kiss_fftr_cfg plan(int nfft) {
  struct Plans {
    std::map<int, kiss_fftr_cfg> bySize;
    ~Plans() {
      for (auto& [n, cfg] : bySize) kiss_fftr_free(cfg);
    }
  };
  static Plans plans;
  auto it = plans.bySize.find(nfft);
  if (it != plans.bySize.end()) return it->second;
  kiss_fftr_cfg cfg = kiss_fftr_alloc(nfft, 0, nullptr, nullptr);
  plans.bySize.emplace(nfft, cfg);
  return cfg;
}

// Window weights per (kind, size), made once; main thread only.
const std::vector<float>& windowTable(FftWindow w, std::size_t n, double& sum) {
  static std::map<std::pair<int, std::size_t>, std::pair<std::vector<float>, double>> tables;
  auto key = std::make_pair(static_cast<int>(w), n);
  auto it = tables.find(key);
  if (it == tables.end()) {
    std::vector<float> t(n);
    double total = 0;
    // The sum of the weights is kept with the table because the spectrum is divided by it.
    for (std::size_t i = 0; i < n; ++i) total += (t[i] = windowValue(w, i, n));
    it = tables.emplace(key, std::make_pair(std::move(t), total)).first;
  }
  sum = it->second.second;
  // The reference stays valid when other tables are added, since a map does not move its elements.
  return it->second.first;
}

}  // namespace

void computeSpectrum(const std::vector<float>& samples, FftWindow window, std::vector<float>& spectrum) {
  const std::size_t n = samples.size();
  std::fill(spectrum.begin(), spectrum.end(), 0.0f);
  // A size that does not fit leaves the spectrum at zero, as filled above.
  if (n < 4 || !powerOfTwo(n)) return;
  double wsum = 0;
  const std::vector<float>& w = windowTable(window, n, wsum);
  std::vector<kiss_fft_scalar> in(n);
  for (std::size_t i = 0; i < n; ++i) in[i] = samples[i] * w[i];
  std::vector<kiss_fft_cpx> out(n / 2 + 1);
  kiss_fftr(plan(static_cast<int>(n)), in.data(), out.data());
  // Dividing by the window's sum makes levels comparable between windows and sizes. A sine of
  // amplitude 0.5 centred on a bin reads about 0.25, as the other half belongs to the negative
  // frequency.
  const double scale = wsum > 0 ? 1.0 / wsum : 0.0;
  // The transform gives n / 2 + 1 values and the last is not used. Entries of a longer spectrum
  // stay zero.
  const std::size_t bins = std::min(spectrum.size(), n / 2);
  for (std::size_t k = 0; k < bins; ++k)
    spectrum[k] = static_cast<float>(std::hypot(out[k].r, out[k].i) * scale);
}

AudioSource::AudioSource() {
  sources().push_back(this);
  if (auto* e = Engine::tryCurrent()) e->module<AudioModule>();
}
AudioSource::~AudioSource() { std::erase(sources(), this); }

const std::vector<AudioSource*>& AudioSource::all() { return sources(); }

void AudioSource::onEnable() {
  if (playOnAwake && clip_) play();
}

void AudioSource::onDisable() { stop(); }

void AudioSource::setClip(std::shared_ptr<AudioClip> c) {
  if (c == clip_) return;
  // Only the clip is ended, not the one-shots. This also lifts a pause, so one-shots it was
  // holding move on.
  endClip();
  clip_ = std::move(c);
}

void AudioSource::play() {
  if (!clip_ || !isActiveAndEnabled()) return;
  // A stopped source keeps its position here, so a place chosen with setTime() before play() is
  // where it starts.
  if (playing_ || paused_) position_ = 0;
  playing_ = true;
  paused_ = false;
  delay_ = 0;
  // A new number marks a new start; unPause() keeps the old one because the same voice goes on.
  voice_ = nextVoice();
}

void AudioSource::playDelayed(float seconds) {
  play();
  // Has to follow play(), which clears the delay, and applies only if play() really started the
  // clip.
  if (playing_) delay_ = std::max(0.0f, seconds);
}

void AudioSource::stop() {
  endClip();
  shots_.clear();
}

void AudioSource::endClip() {
  playing_ = false;
  paused_ = false;
  position_ = 0;
  delay_ = 0;
  voice_ = 0;
}

void AudioSource::pause() {
  // Does nothing unless the clip is playing, so one-shots over a stopped clip are not held by it.
  if (!playing_) return;
  playing_ = false;
  paused_ = true;
}

void AudioSource::unPause() {
  if (!paused_) return;
  paused_ = false;
  playing_ = true;
}

void AudioSource::playOneShot(const std::shared_ptr<AudioClip>& shot, float volumeScale) {
  if (!shot || !isActiveAndEnabled()) return;
  // Counted before the length check, so an empty clip adds to the count but never becomes a voice.
  ++oneShots_;
  if (shot->samples() == 0) return;
  // A scale from data may be anything: keep it a gain.
  const float scale = volumeScale > 0 ? std::min(volumeScale, 10.0f) : 0.0f;
  shots_.push_back(OneShot{shot, scale, 0.0, nextVoice()});
}

float AudioSource::time() const {
  return clip_ && clip_->frequency() > 0 ? static_cast<float>(position_ / clip_->frequency()) : 0.0f;
}

void AudioSource::setTime(float seconds) {
  if (!clip_) return;
  setTimeSamples(static_cast<int>(std::max(0.0f, seconds) * clip_->frequency()));
}

int AudioSource::timeSamples() const { return static_cast<int>(position_); }

void AudioSource::setTimeSamples(int frames) {
  if (!clip_) return;
  // Limited to the last frame, or to 0 for an empty clip.
  position_ = std::clamp(frames, 0, std::max(0, clip_->samples() - 1));
}

void AudioSource::advance(float dt) {
  if (paused_ || dt <= 0) return;
  // One-shots move before the delay is looked at, so a delayed clip does not hold them back.
  std::erase_if(shots_, [&](OneShot& s) {
    s.position += framesIn(dt, *s.clip, pitch_);
    return s.position >= s.clip->samples();
  });
  if (!playing_ || !clip_) return;
  if (delay_ > 0) {
    // Only the part of the step left after the delay moves the clip: with 0.01 s of delay and a
    // 0.02 s step, it plays 0.01 s.
    const float used = std::min(delay_, dt);
    delay_ -= used;
    dt -= used;
    if (dt <= 0) return;
  }
  const double frames = clip_->samples();
  if (frames <= 0) {
    endClip();
    return;
  }
  position_ += framesIn(dt, *clip_, pitch_);
  if (position_ >= frames) {
    if (loop) {
      // The remainder carries the overshoot over: frame 24480 of a 24000-frame clip becomes 480.
      // It also holds when one step covers several rounds.
      position_ = std::fmod(position_, frames);
    } else {
      endClip();
    }
  }
}

void AudioSource::getOutputData(std::vector<float>& samples, int channel) const {
  std::fill(samples.begin(), samples.end(), 0.0f);
  if (!playing_ || !clip_ || samples.empty() || clip_->samples() == 0 || mute) return;
  const int ch = std::clamp(channel, 0, clip_->channels() - 1);
  const long end = static_cast<long>(position_);
  const long n = static_cast<long>(samples.size());
  for (long i = 0; i < n; ++i) {
    // The newest sample, at the play position, goes last, and earlier ones lead up to it.
    long f = end - n + 1 + i;
    if (f < 0) {
      if (!loop) continue;  // before the start of a clip that does not loop: silence
      // The remainder of a negative number is negative or zero in C++, so the length is added:
      // with 100 frames, -1 becomes 99.
      f = (f % clip_->samples() + clip_->samples()) % clip_->samples();
    }
    samples[static_cast<std::size_t>(i)] = clip_->sample(static_cast<int>(f), ch) * volume_;
  }
}

void AudioSource::getSpectrumData(std::vector<float>& spectrum, int channel, FftWindow window) const {
  std::fill(spectrum.begin(), spectrum.end(), 0.0f);
  if (spectrum.size() < 64 || spectrum.size() > 8192 || !powerOfTwo(spectrum.size())) {
    Log::warning("AudioSource: spectrum size " + std::to_string(spectrum.size()) + " is not a power of two in 64..8192");
    return;
  }
  if (!playing_) return;
  // A transform of n samples fills n / 2 bins, so twice the spectrum's size is needed.
  std::vector<float> block(spectrum.size() * 2);
  getOutputData(block, channel);
  computeSpectrum(block, window, spectrum);
}

void AudioModule::onInput() {
  // Unscaled time keeps sound running while the game is paused with a time scale of 0.
  const float dt = Time::unscaledDeltaTime();
  // Works on a copy and checks that each source is still listed, so a change to the list during
  // the loop cannot lead to a destroyed source.
  auto list = sources();
  for (AudioSource* s : list)
    if (std::find(sources().begin(), sources().end(), s) != sources().end()) s->advance(dt);
}

AudioModule::~AudioModule() {
  // The engine's sources are gone: so is their sound.
  if (outputCore()) outputCore()->submit(MixFrame{});
}

void AudioModule::onRender() {
  if (outputCore()) outputCore()->submit(captureMix());
}

// The core is shared and stays alive here until it is replaced. With null, positions still advance
// but nothing is submitted.
void AudioModule::setOutput(std::shared_ptr<AudioMixCore> core) { outputCore() = std::move(core); }

const std::shared_ptr<AudioMixCore>& AudioModule::output() { return outputCore(); }

}  // namespace engine
