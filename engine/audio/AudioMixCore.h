#pragma once
// The mixing core: what an audio device plays. The main thread captures, after each frame, a copy of
// every voice that plays (clip held, position, pitch, volume, loop, group) and of the groups they
// route through, and submits it; the device's thread renders from the latest copy and never touches
// scene objects. Voices are resampled by pitch and clip rate; each group low-passes (two poles,
// 12 dB/octave) and scales its bus, then adds it to its parent's. The engine's play positions rule:
// a voice that drifts more than 50 ms from its source is moved back to it.
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

struct MixVoice {
  std::uint64_t id = 0;  // one play of a clip, or one one-shot
  std::shared_ptr<const AudioClip> clip;
  double position = 0;  // frames of the clip
  float pitch = 1;
  float volume = 1;  // linear; 0 while the source is muted
  bool loop = false;
  int group = 0;  // index into MixFrame::groups
};

struct MixGroup {
  int id = 0;          // the group's instance id, so its filter keeps its state from frame to frame
  int parent = -1;     // index of the parent group, always lower; -1 sums into the output
  float gain = 1;      // linear
  float cutoffHz = 0;  // low-pass cut-off; 0: no filter
};

struct MixFrame {
  std::vector<MixGroup> groups;
  std::vector<MixVoice> voices;  // by id
};

// Every voice that plays now, routed through its source's group (the main mixer's master when it has
// none), with the groups' levels and cut-offs. Main thread.
MixFrame captureMix();

class AudioMixCore {
 public:
  static constexpr double kResyncSeconds = 0.05;  // of drift between a voice and its source
  static constexpr int kFilterBlock = 64;         // frames between cut-off updates

  AudioMixCore(int rate, int channels);
  ~AudioMixCore();
  AudioMixCore(const AudioMixCore&) = delete;
  AudioMixCore& operator=(const AudioMixCore&) = delete;

  int rate() const { return rate_; }          // frames per second
  int channels() const { return channels_; }  // interleaved in render()

  // Main thread: the voices from now on. Frames the device thread no longer needs are freed here, so
  // clips are never released on that thread.
  void submit(MixFrame frame);
  // Device thread: fills frames x channels interleaved floats in -1..1.
  void render(float* out, int frames);

  // Silence while muted; voices go on, so they are in place when sound comes back.
  void setMuted(bool muted) { muted_.store(muted); }
  bool muted() const { return muted_.load(); }
  // Voices moved back to their source's position so far.
  std::uint64_t resyncs() const { return resyncs_.load(); }

 private:
  struct VoiceState {
    double position = 0;
    float gain = 0;  // at the end of the last block
    bool ended = false;
  };
  struct Fading {
    std::size_t voice;  // index into previous_->voices
    int group;          // index into current_->groups; -1 when that group is gone too
    VoiceState state;
  };
  struct Biquad {
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
  };
  struct GroupState {
    float gain = 1;
    double cutoff = 0;          // Hz the filter is at now
    std::array<double, 2 * AudioClip::kMaxChannels> z{};  // filter state, two per channel
  };

  void adopt(std::shared_ptr<const MixFrame> frame);
  void mixVoice(const MixVoice& v, VoiceState& st, float targetGain, float* bus, int frames);
  void mixGroup(std::size_t g, float* out, int frames);
  Biquad lowPass(double cutoffHz) const;

  const int rate_;
  const int channels_;
  std::atomic<bool> muted_{false};
  std::atomic<std::uint64_t> resyncs_{0};

  // Shared with the main thread, under the lock.
  std::mutex lock_;
  std::shared_ptr<const MixFrame> pending_;
  std::vector<std::shared_ptr<const MixFrame>> retired_;

  // The device thread's own.
  std::shared_ptr<const MixFrame> current_;
  std::shared_ptr<const MixFrame> previous_;  // until its fading voices are done
  std::vector<std::shared_ptr<const MixFrame>> outbox_;
  std::vector<VoiceState> voices_;  // by current_->voices
  std::vector<Fading> fading_;
  std::vector<GroupState> groups_;  // by current_->groups
  std::vector<float> buses_;        // one block per group
  // Kept between frames so that taking a frame rarely allocates on the device thread.
  std::vector<VoiceState> nextVoices_;
  std::vector<GroupState> nextGroups_;
  std::vector<char> kept_;
};

}  // namespace engine
