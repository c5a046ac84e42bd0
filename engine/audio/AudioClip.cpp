/*
 * Turns encoded audio files into interleaved float samples held in memory, and writes such samples
 * back to a file. load() reads the file and passes its bytes to fromBytes(), which settles the
 * type and picks libsndfile for WAV and OGG or mpg123 for MPEG. Both decoders finish by building a
 * clip through the constructor, which cuts the data to a whole number of frames. The accessors
 * index data_ by frame times channel count and rely on that cut.
 */
#include "engine/audio/AudioClip.h"

#include <mpg123.h>
#include <sndfile.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>

#include "engine/base/Log.h"

namespace engine {

namespace {

// Read cursor over bytes it does not own: the vector has to outlive the SNDFILE opened on it.
// Seeks and reads keep pos within 0..size, so the bytes left in vioRead() cannot go negative.
struct MemoryFile {
  const std::vector<std::uint8_t>* bytes;
  sf_count_t pos = 0;
};

sf_count_t vioLength(void* user) { return static_cast<sf_count_t>(static_cast<MemoryFile*>(user)->bytes->size()); }
// Out-of-range targets are clamped, not refused. With 1000 bytes, SEEK_END and -100 gives 900;
// SEEK_SET and 5000 stops at 1000, where the next read returns 0.
sf_count_t vioSeek(sf_count_t offset, int whence, void* user) {
  auto* f = static_cast<MemoryFile*>(user);
  const sf_count_t size = static_cast<sf_count_t>(f->bytes->size());
  sf_count_t p = whence == SEEK_SET ? offset : whence == SEEK_CUR ? f->pos + offset : size + offset;
  f->pos = std::clamp<sf_count_t>(p, 0, size);
  return f->pos;
}
sf_count_t vioRead(void* ptr, sf_count_t count, void* user) {
  auto* f = static_cast<MemoryFile*>(user);
  const sf_count_t left = static_cast<sf_count_t>(f->bytes->size()) - f->pos;
  const sf_count_t n = std::clamp<sf_count_t>(count, 0, left);
  if (n > 0) std::memcpy(ptr, f->bytes->data() + f->pos, static_cast<std::size_t>(n));
  f->pos += n;
  return n;
}
sf_count_t vioWrite(const void*, sf_count_t, void*) { return 0; }
sf_count_t vioTell(void* user) { return static_cast<MemoryFile*>(user)->pos; }

std::shared_ptr<AudioClip> decodeSndfile(const std::vector<std::uint8_t>& bytes, std::string name, AudioType type) {
  SF_VIRTUAL_IO io{vioLength, vioSeek, vioRead, vioWrite, vioTell};
  MemoryFile file{&bytes};
  SF_INFO info;
  std::memset(&info, 0, sizeof info);
  SNDFILE* snd = sf_open_virtual(&io, SFM_READ, &info, &file);
  if (!snd) {
    Log::warning("AudioClip " + name + ": unreadable audio: " + sf_strerror(nullptr));
    return nullptr;
  }
  // Must come before the block buffer, whose size is multiplied by the channel count. The
  // constructor would clamp 9 channels to 8 and so shift the interleaving, hence the refusal here.
  if (info.channels < 1 || info.channels > AudioClip::kMaxChannels || info.samplerate < 1000 ||
      info.samplerate > 384000) {
    Log::warning("AudioClip " + name + ": refused (" + std::to_string(info.channels) + " channels, " +
                 std::to_string(info.samplerate) + " Hz)");
    sf_close(snd);
    return nullptr;
  }
  // Read in blocks: a header may claim any length, so memory follows what really decodes.
  std::vector<float> data;
  std::vector<float> block(static_cast<std::size_t>(8192) * info.channels);
  bool tooLong = false;
  for (;;) {
    const sf_count_t got = sf_readf_float(snd, block.data(), 8192);
    if (got <= 0) break;
    data.insert(data.end(), block.begin(), block.begin() + static_cast<long>(got * info.channels));
    // Checked after the append, so the vector passes the limit by at most one block: 8192 frames
    // of 8 channels, or 65,536 floats.
    if (static_cast<std::int64_t>(data.size()) > AudioClip::kMaxSamples) {
      tooLong = true;
      break;
    }
  }
  sf_close(snd);
  if (tooLong) {
    Log::warning("AudioClip " + name + ": longer than the limit, refused");
    return nullptr;
  }
  if (data.empty()) {
    Log::warning("AudioClip " + name + ": no samples");
    return nullptr;
  }
  return std::make_shared<AudioClip>(std::move(name), info.channels, info.samplerate, std::move(data), type);
}

std::shared_ptr<AudioClip> decodeMpeg(const std::vector<std::uint8_t>& bytes, std::string name) {
  static const bool initialised = [] {
    mpg123_init();  // a no-op in new versions, required by old ones
    return true;
  }();
  (void)initialised;
  int err = MPG123_OK;
  mpg123_handle* mh = mpg123_new(nullptr, &err);
  if (!mh) {
    Log::error("AudioClip " + name + ": no MPEG decoder: " + mpg123_plain_strerror(err));
    return nullptr;
  }
  mpg123_param(mh, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
  // Clears the accepted output formats, then allows signed 16-bit, mono or stereo, at the rates
  // the library lists. The read loop depends on this: its buffer holds shorts and is scaled by
  // 32768.
  mpg123_format_none(mh);
  const long* rates = nullptr;
  std::size_t rateCount = 0;
  mpg123_rates(&rates, &rateCount);
  for (std::size_t i = 0; i < rateCount; ++i) mpg123_format(mh, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);

  std::vector<float> data;
  long rate = 0;
  int channels = 0;
  bool ok = mpg123_open_feed(mh) == MPG123_OK && mpg123_feed(mh, bytes.data(), bytes.size()) == MPG123_OK;
  std::vector<short> buffer(16384);
  while (ok) {
    std::size_t done = 0;
    const int r = mpg123_read(mh, reinterpret_cast<unsigned char*>(buffer.data()), buffer.size() * sizeof(short), &done);
    if (r == MPG123_NEW_FORMAT) {
      long newRate = 0;
      int newChannels = 0, enc = 0;
      mpg123_getformat(mh, &newRate, &newChannels, &enc);
      // channels is 0 until the first format report, so that one is accepted. A later report with
      // other values ends decoding, because a clip has one rate and one channel count; the samples
      // before it are kept.
      if (channels != 0 && (newRate != rate || newChannels != channels)) {
        Log::warning("AudioClip " + name + ": the stream changes format; the rest is dropped");
        break;
      }
      rate = newRate;
      channels = newChannels;
    } else if (r != MPG123_OK && r != MPG123_NEED_MORE && r != MPG123_DONE) {
      Log::warning("AudioClip " + name + ": damaged MPEG audio: " + mpg123_strerror(mh));
      break;
    }
    const std::size_t n = done / sizeof(short);
    for (std::size_t i = 0; i < n; ++i) data.push_back(buffer[i] / 32768.0f);
    if (static_cast<std::int64_t>(data.size()) > AudioClip::kMaxSamples) {
      Log::warning("AudioClip " + name + ": longer than the limit, refused");
      ok = false;
      break;
    }
    if (r == MPG123_NEED_MORE || r == MPG123_DONE) break;  // everything was fed at once
  }
  mpg123_delete(mh);
  // Damage or a format change leaves ok true, so what was decoded before it can still become a
  // clip. Going over the limit clears ok and has logged its own warning, so the one here is
  // skipped.
  if (!ok || channels < 1 || rate <= 0 || data.size() < static_cast<std::size_t>(channels)) {
    if (ok) Log::warning("AudioClip " + name + ": no MPEG audio frames");
    return nullptr;
  }
  data.resize(data.size() / channels * channels);
  return std::make_shared<AudioClip>(std::move(name), channels, static_cast<int>(rate), std::move(data), AudioType::Mpeg);
}

// Lowers the case of s but not of suffix, so the suffix must be given in lower case: "SONG.MP3"
// matches ".mp3" and would not match ".MP3".
bool endsWith(std::string_view s, std::string_view suffix) {
  if (s.size() < suffix.size()) return false;
  for (std::size_t i = 0; i < suffix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[s.size() - suffix.size() + i])) != suffix[i]) return false;
  return true;
}

}  // namespace

// Keeps data_.size() an exact multiple of channels_, with at least one channel, so samples() never
// divides by zero. Seven floats in stereo become six. The length limit is not applied here;
// create() and the decoders see to it.
AudioClip::AudioClip(std::string name, int channels, int frequency, std::vector<float> data, AudioType type)
    : Object(std::move(name)), channels_(std::clamp(channels, 1, kMaxChannels)), frequency_(std::max(1, frequency)),
      data_(std::move(data)), type_(type) {
  data_.resize(data_.size() / channels_ * channels_);
}

std::shared_ptr<AudioClip> AudioClip::create(std::string name, int frames, int channels, int frequency) {
  // Channels are clamped first because the frame limit is divided by them: stereo allows
  // 43,200,000 frames. A negative frame count gives an empty clip.
  channels = std::clamp(channels, 1, kMaxChannels);
  frames = static_cast<int>(std::clamp<std::int64_t>(frames, 0, kMaxSamples / channels));
  return std::make_shared<AudioClip>(std::move(name), channels, frequency,
                                     std::vector<float>(static_cast<std::size_t>(frames) * channels, 0.0f),
                                     AudioType::Unknown);
}

// Input too short for a signature counts as no match. For WAV, bytes 4 to 7 are skipped, since
// RIFF stores a size there. A bare MPEG stream starting FF FB passes the last test, as FB & E0 is
// E0.
AudioType AudioClip::detect(const std::vector<std::uint8_t>& b) {
  auto starts = [&](const char* sig, std::size_t at = 0) {
    const std::size_t n = std::strlen(sig);
    return b.size() >= at + n && std::memcmp(b.data() + at, sig, n) == 0;
  };
  if (starts("RIFF") && starts("WAVE", 8)) return AudioType::Wav;
  if (starts("OggS")) return AudioType::Ogg;
  if (starts("ID3")) return AudioType::Mpeg;
  // An MPEG frame sync: eleven set bits.
  if (b.size() >= 2 && b[0] == 0xFF && (b[1] & 0xE0) == 0xE0) return AudioType::Mpeg;
  return AudioType::Unknown;
}

std::shared_ptr<AudioClip> AudioClip::fromBytes(const std::vector<std::uint8_t>& bytes, std::string name,
                                                AudioType type) {
  if (bytes.size() > kMaxFileBytes) {
    Log::warning("AudioClip " + name + ": file of " + std::to_string(bytes.size()) + " bytes refused");
    return nullptr;
  }
  if (type == AudioType::Unknown) type = detect(bytes);
  switch (type) {
    case AudioType::Wav:
    case AudioType::Ogg:
      return decodeSndfile(bytes, std::move(name), type);
    case AudioType::Mpeg:
      return decodeMpeg(bytes, std::move(name));
    case AudioType::Unknown:
      break;
  }
  Log::warning("AudioClip " + name + ": not a known audio format");
  return nullptr;
}

std::shared_ptr<AudioClip> AudioClip::load(const std::string& address, AudioType type) {
  // Local file requests name files as "file://" addresses.
  const std::string path = address.rfind("file://", 0) == 0 ? address.substr(7) : address;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Log::warning("AudioClip: cannot open " + path);
    return nullptr;
  }
  // The size is taken from the end position and checked before the buffer is allocated. A failed
  // tellg() gives -1, which is refused as well.
  in.seekg(0, std::ios::end);
  const auto size = static_cast<std::streamoff>(in.tellg());
  if (size < 0 || static_cast<std::uint64_t>(size) > kMaxFileBytes) {
    Log::warning("AudioClip: " + path + " is too large, refused");
    return nullptr;
  }
  in.seekg(0);
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  in.read(reinterpret_cast<char*>(bytes.data()), size);
  // The extension counts only when the bytes carry no known signature, so an OGG file named ".mp3"
  // is still decoded as OGG.
  if (type == AudioType::Unknown) {
    type = detect(bytes);
    if (type == AudioType::Unknown) {
      if (endsWith(path, ".mp3")) type = AudioType::Mpeg;
      else if (endsWith(path, ".ogg")) type = AudioType::Ogg;
      else if (endsWith(path, ".wav")) type = AudioType::Wav;
    }
  }
  // "/music/my.song.mp3" gives "my.song". A name whose only dot comes first, such as ".mp3", is
  // kept whole.
  std::string name = path.substr(path.find_last_of("/\\") == std::string::npos ? 0 : path.find_last_of("/\\") + 1);
  if (auto dot = name.find_last_of('.'); dot != std::string::npos && dot > 0) name.resize(dot);
  return fromBytes(bytes, std::move(name), type);
}

bool AudioClip::getData(std::vector<float>& out, int offsetFrames) const {
  const int frames = samples();
  if (frames == 0) return false;
  // The second modulo brings negative offsets into range: -1 in a clip of 100 frames starts at
  // frame 99. The size of out decides how much is read, going round the clip as often as needed.
  int f = ((offsetFrames % frames) + frames) % frames;
  std::size_t pos = static_cast<std::size_t>(f) * channels_;
  for (auto& v : out) {
    v = data_[pos];
    if (++pos == data_.size()) pos = 0;
  }
  return true;
}

bool AudioClip::setData(const std::vector<float>& in, int offsetFrames) {
  // Unlike getData(), this does not wrap. The check also turns away an empty clip and keeps start
  // below data_.size(), so the unsigned subtraction below cannot underflow. Input that is cut
  // short still returns true.
  if (offsetFrames < 0 || offsetFrames >= samples()) return false;
  const std::size_t start = static_cast<std::size_t>(offsetFrames) * channels_;
  const std::size_t n = std::min(in.size(), data_.size() - start);
  std::copy_n(in.begin(), n, data_.begin() + static_cast<long>(start));
  return true;
}

float AudioClip::sample(int frame, int channel) const {
  if (frame < 0 || frame >= samples() || channel < 0 || channel >= channels_) return 0.0f;
  return data_[static_cast<std::size_t>(frame) * channels_ + channel];
}

bool AudioClip::save(const std::string& path, AudioType type, double quality) const {
  SF_INFO info{};
  info.samplerate = frequency_;
  info.channels = channels_;
  switch (type) {
    case AudioType::Wav: info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16; break;
    case AudioType::Ogg: info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS; break;
    case AudioType::Mpeg: info.format = SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III; break;
    case AudioType::Unknown:
      Log::warning("AudioClip " + name() + ": no file type to write " + path + " as");
      return false;
  }
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  if (!file) {
    Log::warning("AudioClip " + name() + ": cannot write " + path + ": " + sf_strerror(nullptr));
    return false;
  }
  if (type != AudioType::Wav) {
    // libsndfile's compression level runs the other way: 0 the best.
    double level = 1.0 - std::clamp(quality, 0.0, 1.0);
    // Has to be set before the first samples are written. The default quality of 0.4 becomes level
    // 0.6; WAV ignores quality.
    sf_command(file, SFC_SET_COMPRESSION_LEVEL, &level, sizeof(level));
  }
  const sf_count_t frames = samples();
  const bool written = sf_writef_float(file, data_.data(), frames) == frames;
  // Kept apart from the write so the file is closed even when writing failed. Closing can still
  // flush data and headers, so its failure counts too.
  const bool closed = sf_close(file) == 0;
  if (!written || !closed) Log::warning("AudioClip " + name() + ": writing " + path + " failed");
  return written && closed;
}

}  // namespace engine
