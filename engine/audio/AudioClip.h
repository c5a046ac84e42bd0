#pragma once
// Audio clips: decoded samples (floats -1..1, channels interleaved) with their rate. WAV and OGG are
// read through libsndfile, MP3 through mpg123. Files are outside data (the player's own music):
// decoding caps the length and reports failure with a log line and nullptr, never a throw.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Object.h"

namespace engine {

enum class AudioType { Unknown, Wav, Ogg, Mpeg };

class AudioClip : public Object {
 public:
  static constexpr int kMaxChannels = 8;
  // Samples over all channels: 15 minutes of stereo at 48 kHz.
  static constexpr std::int64_t kMaxSamples = 48000LL * 60 * 15 * 2;
  static constexpr std::size_t kMaxFileBytes = 64u << 20;

  // A silent clip of that many frames (samples per channel).
  static std::shared_ptr<AudioClip> create(std::string name, int frames, int channels, int frequency);
  // Decodes bytes; Unknown tells the type from the bytes' signature.
  static std::shared_ptr<AudioClip> fromBytes(const std::vector<std::uint8_t>& bytes, std::string name,
                                              AudioType type = AudioType::Unknown);
  // Reads and decodes a file (a path or a "file://" address); Unknown tells the type from the bytes
  // (then the extension).
  static std::shared_ptr<AudioClip> load(const std::string& path, AudioType type = AudioType::Unknown);
  static AudioType detect(const std::vector<std::uint8_t>& bytes);
  // Writes the clip as a WAV (16-bit), OGG Vorbis or MP3 file through libsndfile; `quality` 0..1 picks
  // the compressed formats' bit rate (1 the best). False, with a warning, when it cannot.
  bool save(const std::string& path, AudioType type, double quality = 0.4) const;

  int channels() const { return channels_; }
  int frequency() const { return frequency_; }  // frames per second
  int samples() const { return static_cast<int>(data_.size() / static_cast<std::size_t>(channels_)); }  // frames
  float length() const { return frequency_ > 0 ? static_cast<float>(samples()) / frequency_ : 0.0f; }  // seconds
  AudioType sourceType() const { return type_; }

  // Interleaved samples from a frame offset (wrapping at the end, as a looping source reads); false
  // when the clip is empty.
  bool getData(std::vector<float>& out, int offsetFrames) const;
  // Writes interleaved samples from a frame offset; what does not fit is dropped. False for an offset
  // outside the clip.
  bool setData(const std::vector<float>& in, int offsetFrames);
  const std::vector<float>& data() const { return data_; }
  // One channel's sample of a frame (0 outside).
  float sample(int frame, int channel) const;

  AudioClip(std::string name, int channels, int frequency, std::vector<float> data, AudioType type);

 private:
  int channels_ = 1;
  int frequency_ = 44100;
  std::vector<float> data_;
  AudioType type_ = AudioType::Unknown;
};

}  // namespace engine
