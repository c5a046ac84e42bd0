/*
 * Mixes playing voices into interleaved float blocks for an audio device. captureMix() snapshots
 * sources and groups on the main thread, submit() tidies the snapshot and leaves it in pending_,
 * and render() collects it on the device thread, where adopt() carries playback state over from
 * the snapshot before. Voices are resampled into one bus per group, and the buses are filtered,
 * scaled and summed towards the output. Used snapshots return through outbox_ and retired_, so
 * that submit() frees them; pending_ and retired_ are touched under lock_.
 */
#include "engine/audio/AudioMixCore.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"

namespace engine {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr float kMaxGroupDb = 20.0f;  // a level from a slider or a file never blows the output up
constexpr float kMaxGain = 10.0f;     // the same, linear
constexpr double kMinCutoff = 10.0;   // Hz
constexpr double kDryCutoff = 0.45;   // of the rate: at and above, the filter is left out

// Returns the group's index in frame.groups, adding it and its ancestors on first sight. seen runs
// parallel to frame.groups, so the two pushes belong together. In an empty frame, a child of a
// top-level group leaves the parent at 0 and itself at 1.
int indexOf(MixFrame& frame, std::vector<const AudioMixerGroup*>& seen, const AudioMixerGroup* group) {
  for (std::size_t i = 0; i < seen.size(); ++i)
    if (seen[i] == group) return static_cast<int>(i);
  // Parents first, so a bus is always summed into one processed after it.
  const int parent = group->parent() ? indexOf(frame, seen, group->parent()) : -1;
  MixGroup g;
  g.id = group->instanceId();
  g.parent = parent;
  g.gain = AudioMixer::dbToLinear(std::min(group->levelDb(), kMaxGroupDb));
  const float cutoff = group->cutoffHz();
  g.cutoffHz = std::isfinite(cutoff) && cutoff > 0 ? cutoff : 0.0f;
  seen.push_back(group);
  frame.groups.push_back(g);
  return static_cast<int>(frame.groups.size() - 1);
}

// Catmull-Rom through four neighbouring samples, t in 0..1 between x0 and x1.
inline float cubic(float xm1, float x0, float x1, float x2, float t) {
  const float c1 = 0.5f * (x1 - xm1);
  const float c2 = xm1 - 2.5f * x0 + 2.0f * x1 - 0.5f * x2;
  const float c3 = 0.5f * (x2 - xm1) + 1.5f * (x0 - x1);
  return ((c3 * t + c2) * t + c1) * t + x0;
}

// Distance from the source's position to the core's, in frames, the short way round a loop.
double drift(double core, double source, double frames, bool loop) {
  // On a loop of 48000 frames, core 100 and source 47900 differ by -47800, which folds to 200
  // instead of nearly the whole clip.
  double d = core - source;
  if (loop && frames > 0) {
    d = std::fmod(d, frames);
    if (d > frames / 2) d -= frames;
    if (d < -frames / 2) d += frames;
  }
  return std::fabs(d);
}

}  // namespace

MixFrame captureMix() {
  MixFrame frame;
  std::vector<const AudioMixerGroup*> seen;
  // Sources without a group of their own: the main mixer's default (the effects, in the game's layout).
  const std::shared_ptr<AudioMixerGroup> fallback = AudioMixer::main()->defaultOutput();
  const AudioMixerGroup* unrouted = fallback.get();
  for (const AudioSource* s : AudioSource::all()) {
    if (!s->isActiveAndEnabled()) continue;
    const AudioMixerGroup* group = s->outputGroup ? s->outputGroup.get() : unrouted;
    // A muted source stays in the frame at volume 0, so its voice keeps its state and ramps up
    // from 0 when unmuted.
    const float volume = s->mute ? 0.0f : s->volume();
    const auto& clip = s->clip();
    const bool clipSounds = s->isPlaying() && clip && clip->samples() > 0 && s->delay() <= 0;
    if (!clipSounds && s->oneShots().empty()) continue;
    const int g = indexOf(frame, seen, group);
    if (clipSounds)
      frame.voices.push_back(MixVoice{s->voice(), clip, static_cast<double>(s->timeSamples()), s->pitch(), volume,
                                      s->loop, g});
    for (const auto& shot : s->oneShots())
      frame.voices.push_back(
          MixVoice{shot.voice, shot.clip, shot.position, s->pitch(), volume * shot.volumeScale, false, g});
  }
  std::sort(frame.voices.begin(), frame.voices.end(),
            [](const MixVoice& a, const MixVoice& b) { return a.id < b.id; });
  return frame;
}

AudioMixCore::AudioMixCore(int rate, int channels)
    : rate_(std::max(1000, rate)), channels_(std::clamp(channels, 1, AudioClip::kMaxChannels)) {
  retired_.reserve(16);
  outbox_.reserve(16);
}

AudioMixCore::~AudioMixCore() = default;

void AudioMixCore::submit(MixFrame frame) {
  // Whatever the caller built, the device thread reads only what is sound.
  for (std::size_t i = 0; i < frame.groups.size(); ++i) {
    MixGroup& g = frame.groups[i];
    // A parent must have a lower index, because render() mixes groups from last to first and would
    // be past that bus already. The comparisons below are written so that NaN fails them and
    // becomes 0.
    if (g.parent >= static_cast<int>(i)) g.parent = -1;
    g.gain = g.gain >= 0 ? std::min(g.gain, kMaxGain) : 0.0f;
    if (!(g.cutoffHz > 0)) g.cutoffHz = 0;
  }
  std::erase_if(frame.voices, [&](const MixVoice& v) {
    return !v.clip || v.clip->samples() == 0 || v.group < 0 || v.group >= static_cast<int>(frame.groups.size());
  });
  for (MixVoice& v : frame.voices) {
    v.volume = v.volume >= 0 ? std::min(v.volume, kMaxGain) : 0.0f;
    if (!(v.position >= 0) || v.position >= v.clip->samples()) v.position = 0;
  }
  if (!std::is_sorted(frame.voices.begin(), frame.voices.end(),
                      [](const MixVoice& a, const MixVoice& b) { return a.id < b.id; }))
    std::sort(frame.voices.begin(), frame.voices.end(),
              [](const MixVoice& a, const MixVoice& b) { return a.id < b.id; });

  auto next = std::make_shared<const MixFrame>(std::move(frame));
  std::shared_ptr<const MixFrame> unused;
  std::vector<std::shared_ptr<const MixFrame>> done;
  // Reserved before locking: the swap hands this capacity to retired_, so the device thread can
  // usually push into it without allocating.
  done.reserve(16);
  {
    std::lock_guard<std::mutex> hold(lock_);
    unused = std::move(pending_);
    pending_ = std::move(next);
    done.swap(retired_);
    retired_.reserve(16);
  }
  // unused and done are freed here, on this thread.
}

// Matches the new frame's voices and groups to the current ones by id and carries their state
// over. Results go into the spare arrays while voices_ and groups_ still describe the old frame;
// the fades below read those, so the swaps come last.
void AudioMixCore::adopt(std::shared_ptr<const MixFrame> frame) {
  const MixFrame* old = current_.get();
  std::vector<VoiceState>& voices = nextVoices_;
  voices.assign(frame->voices.size(), VoiceState{});
  std::size_t o = 0;
  std::vector<char>& kept = kept_;
  kept.assign(old ? old->voices.size() : 0, 0);
  // A merge of two lists sorted by id: with old ids 3, 5, 9 and new ids 5, 9, 12, the first two
  // carry on and 12 starts fresh. A known id with a different clip counts as a new voice.
  for (std::size_t i = 0; i < frame->voices.size(); ++i) {
    const MixVoice& v = frame->voices[i];
    while (old && o < old->voices.size() && old->voices[o].id < v.id) ++o;
    VoiceState& st = voices[i];
    if (old && o < old->voices.size() && old->voices[o].id == v.id && old->voices[o].clip == v.clip) {
      kept[o] = 1;
      st = voices_[o];
      const double frames = v.clip->samples();
      if (st.ended && v.loop) st.position = frames;  // looping again: measure from the end
      const double off = drift(st.ended ? frames : st.position, v.position, frames, v.loop);
      // Turns clip frames into playing time. At 48000 Hz, 3000 frames are 62.5 ms at pitch 1,
      // enough to move the voice; at pitch 2 they are 31.25 ms and it is left alone. Pitches below
      // 1 count as 1.
      const double seconds = off / v.clip->frequency() / std::max(1.0f, v.pitch);
      if (seconds > kResyncSeconds) {
        st.position = v.position;
        st.ended = false;
        resyncs_.fetch_add(1);
      } else if (st.ended && v.loop) {
        st.position = v.position;
        st.ended = false;
      }
    } else {
      st.position = v.position;
      st.gain = v.volume;
    }
  }

  std::vector<GroupState>& groups = nextGroups_;
  groups.assign(frame->groups.size(), GroupState{});
  for (std::size_t i = 0; i < frame->groups.size(); ++i) {
    const MixGroup& g = frame->groups[i];
    GroupState& st = groups[i];
    st.gain = g.gain;
    st.cutoff = g.cutoffHz;
    if (!old) continue;
    for (std::size_t j = 0; j < old->groups.size(); ++j)
      if (old->groups[j].id == g.id) {
        // Starts the gain ramp from the level last heard. Filter memory is carried over when the
        // filter was on and still is; otherwise it starts empty at the requested cut-off.
        st.gain = groups_[j].gain;
        if (g.cutoffHz > 0 && groups_[j].cutoff > 0) {
          st.cutoff = groups_[j].cutoff;
          st.z = groups_[j].z;
        }
        break;
      }
  }

  // Voices that stopped fade out over the next block instead of clicking.
  fading_.clear();
  if (old) {
    for (std::size_t j = 0; j < old->voices.size(); ++j) {
      if (kept[j] || voices_[j].ended || voices_[j].gain <= 0) continue;
      const int oldGroup = old->voices[j].group;
      Fading f{j, -1, voices_[j]};
      for (std::size_t i = 0; i < frame->groups.size(); ++i)
        if (frame->groups[i].id == old->groups[static_cast<std::size_t>(oldGroup)].id) f.group = static_cast<int>(i);
      // Multiplies in the gains of the old chain, since no bus will apply them now: a voice at 0.8
      // in a group at 0.5 under a parent at 0.5 fades from 0.2.
      if (f.group < 0)  // its group went with it: straight to the output, at the level it was heard
        for (int g = oldGroup; g >= 0; g = old->groups[static_cast<std::size_t>(g)].parent)
          f.state.gain *= groups_[static_cast<std::size_t>(g)].gain;
      fading_.push_back(f);
    }
  }
  previous_ = std::move(current_);
  current_ = std::move(frame);
  voices_.swap(voices);
  groups_.swap(groups);
}

// Adds one block of the voice to bus and advances st. The gain runs in a straight line from
// st.gain and reaches target on the last frame, which is how render() fades a stopped voice: it
// passes 0.
void AudioMixCore::mixVoice(const MixVoice& v, VoiceState& st, float target, float* bus, int frames) {
  const AudioClip& clip = *v.clip;
  const long n = clip.samples();
  if (st.ended || !(v.pitch > 0) || n == 0) {  // a held voice is silent, as a clip that does not move
    st.gain = target;
    return;
  }
  // Clip frames per output frame: a 44100 Hz clip at pitch 1.5 on a 48000 Hz device advances
  // 1.378125.
  const double step = static_cast<double>(v.pitch) * clip.frequency() / rate_;
  double p = st.position;
  if (st.gain == 0 && target == 0) {  // muted: only the position moves
    p += step * frames;
    if (p >= n) {
      if (v.loop) p = std::fmod(p, static_cast<double>(n));
      else st.ended = true;
    }
    st.position = p;
    return;
  }
  const int cc = clip.channels();
  const float* data = clip.data().data();
  // Mono goes to all outputs, and a mono output gets the average of the clip's channels. Otherwise
  // channels map one to one up to the smaller count, so a stereo clip on six outputs fills the
  // first two.
  const int outs = cc == 1 || channels_ == 1 ? channels_ : std::min(cc, channels_);
  auto at = [&](long k, int ch) -> float {
    // Interpolation reaches past the clip's edges. A loop wraps, so k = -1 in 100 frames reads
    // frame 99 and the seam stays smooth; a clip played once reads silence there.
    if (k < 0 || k >= n) {
      if (!v.loop) return 0.0f;
      k = ((k % n) + n) % n;
    }
    return data[k * cc + ch];
  };
  auto interpolate = [&](long k, float t, int ch) {
    if (k >= 1 && k + 2 < n) {
      const float* s = data + (k - 1) * cc + ch;
      return cubic(s[0], s[cc], s[2 * cc], s[3 * cc], t);
    }
    return cubic(at(k - 1, ch), at(k, ch), at(k + 1, ch), at(k + 2, ch), t);
  };
  const float g0 = st.gain;
  const float dg = (target - g0) / static_cast<float>(frames);
  for (int i = 0; i < frames; ++i) {
    const float g = g0 + dg * static_cast<float>(i + 1);
    const long k = static_cast<long>(p);
    const float t = static_cast<float>(p - static_cast<double>(k));
    float* frame = bus + static_cast<std::size_t>(i) * channels_;
    if (cc == 1) {
      const float y = interpolate(k, t, 0) * g;
      for (int o = 0; o < channels_; ++o) frame[o] += y;
    } else if (channels_ == 1) {
      float sum = 0;
      for (int c = 0; c < cc; ++c) sum += interpolate(k, t, c);
      frame[0] += sum / static_cast<float>(cc) * g;
    } else {
      for (int o = 0; o < outs; ++o) frame[o] += interpolate(k, t, o) * g;
    }
    p += step;
    if (p >= n) {
      if (v.loop) {
        // A single subtraction would not do: the step can be longer than a very short loop.
        p = std::fmod(p, static_cast<double>(n));
      } else {
        st.ended = true;
        break;
      }
    }
  }
  st.position = p;
  st.gain = target;
}

// Dividing by a0 here saves a division per sample. The gain at 0 Hz is 1. The cut-off has to stay
// below half the rate; mixGroup() caps it at 0.45 of the rate.
AudioMixCore::Biquad AudioMixCore::lowPass(double cutoff) const {
  // Two poles, Butterworth (Q = 1/sqrt 2): 12 dB per octave above the cut-off.
  const double w = 2.0 * kPi * cutoff / rate_;
  const double cw = std::cos(w);
  const double alpha = std::sin(w) / (2.0 * std::sqrt(0.5));
  const double a0 = 1.0 + alpha;
  Biquad q;
  q.b0 = (1.0 - cw) / 2.0 / a0;
  q.b1 = (1.0 - cw) / a0;
  q.b2 = q.b0;
  q.a1 = -2.0 * cw / a0;
  q.a2 = (1.0 - alpha) / a0;
  return q;
}

void AudioMixCore::mixGroup(std::size_t index, float* out, int frames) {
  const MixGroup& g = current_->groups[index];
  GroupState& st = groups_[index];
  const std::size_t block = static_cast<std::size_t>(frames) * channels_;
  float* bus = buses_.data() + index * block;

  if (g.cutoffHz > 0) {
    const double top = kDryCutoff * rate_;
    const double from = std::clamp(st.cutoff > 0 ? st.cutoff : g.cutoffHz, kMinCutoff, top);
    const double to = std::clamp(static_cast<double>(g.cutoffHz), kMinCutoff, top);
    // Both ends of the sweep must be at the top, so a block that sweeps up to it is still heard
    // filtered and the next one is dry.
    const bool dry = g.cutoffHz >= top && st.cutoff >= top;
    // The cut-off sweeps from where it was to where it is asked, geometrically, a short block at a time.
    for (int start = 0; start < frames; start += kFilterBlock) {
      const int end = std::min(frames, start + kFilterBlock);
      // From 1000 to 4000 Hz the halfway point is 2000, not 2500. The last short block has end
      // equal to frames and so arrives at the target.
      const double at = from * std::pow(to / from, static_cast<double>(end) / frames);
      const Biquad q = lowPass(at);
      for (int i = start; i < end; ++i)
        for (int c = 0; c < channels_; ++c) {
          float& s = bus[static_cast<std::size_t>(i) * channels_ + c];
          double& z1 = st.z[static_cast<std::size_t>(c) * 2];
          double& z2 = st.z[static_cast<std::size_t>(c) * 2 + 1];
          const double x = s;
          const double y = q.b0 * x + z1;
          z1 = q.b1 * x - q.a1 * y + z2;
          z2 = q.b2 * x - q.a2 * y;
          // Above the top the filter still runs, warm for when the cut-off comes down.
          if (!dry) s = static_cast<float>(y);
        }
    }
    st.cutoff = g.cutoffHz;
    for (double& z : st.z)
      if (!std::isfinite(z)) {  // a damaged clip's NaN would silence the group for good
        std::fill(st.z.begin(), st.z.end(), 0.0);
        break;
      }
  }

  float* into = g.parent >= 0 ? buses_.data() + static_cast<std::size_t>(g.parent) * block : out;
  const float g0 = st.gain;
  const float dg = (g.gain - g0) / static_cast<float>(frames);
  for (int i = 0; i < frames; ++i) {
    const float gain = g0 + dg * static_cast<float>(i + 1);
    for (int c = 0; c < channels_; ++c) {
      const std::size_t k = static_cast<std::size_t>(i) * channels_ + c;
      into[k] += bus[k] * gain;
    }
  }
  st.gain = g.gain;
}

void AudioMixCore::render(float* out, int frames) {
  if (frames <= 0) return;
  const std::size_t block = static_cast<std::size_t>(frames) * channels_;
  std::fill(out, out + block, 0.0f);

  std::shared_ptr<const MixFrame> incoming;
  {
    // Never wait on the main thread: when it holds the lock, the last frame plays on.
    std::unique_lock<std::mutex> hold(lock_, std::try_to_lock);
    if (hold.owns_lock()) {
      incoming = std::move(pending_);
      for (auto& f : outbox_) retired_.push_back(std::move(f));
      outbox_.clear();
    }
  }
  if (incoming) adopt(std::move(incoming));
  if (!current_) return;

  buses_.assign(current_->groups.size() * block, 0.0f);
  for (std::size_t i = 0; i < current_->voices.size(); ++i) {
    const MixVoice& v = current_->voices[i];
    mixVoice(v, voices_[i], v.volume, buses_.data() + static_cast<std::size_t>(v.group) * block, frames);
  }
  for (Fading& f : fading_)
    if (f.group >= 0)
      mixVoice(previous_->voices[f.voice], f.state, 0.0f, buses_.data() + static_cast<std::size_t>(f.group) * block,
               frames);

  // Parents have lower indexes than their children, so going downwards a bus has received its
  // child groups before it is filtered and passed on.
  for (std::size_t g = current_->groups.size(); g-- > 0;) mixGroup(g, out, frames);

  for (Fading& f : fading_)
    if (f.group < 0) mixVoice(previous_->voices[f.voice], f.state, 0.0f, out, frames);
  fading_.clear();
  // Fades last a single block, so the old frame is finished with. It is handed over, not dropped,
  // since losing the last reference here could free clips on the device thread.
  if (previous_) outbox_.push_back(std::move(previous_));

  // Applied after mixing, so positions, ramps and filters have moved on as if the block were
  // heard.
  if (muted_.load()) {
    std::fill(out, out + block, 0.0f);
    return;
  }
  for (std::size_t i = 0; i < block; ++i) {
    const float v = out[i];
    out[i] = v > 1.0f ? 1.0f : (v >= -1.0f ? v : (v < -1.0f ? -1.0f : 0.0f));  // NaN gives silence
  }
}

}  // namespace engine
