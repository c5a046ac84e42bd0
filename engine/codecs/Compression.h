#pragma once
// GZip (RFC 1952) and raw DEFLATE (RFC 1951) through zlib. Every decoder stops at an output cap, so a
// small hostile stream cannot grow into gigabytes; a corrupt, truncated or oversized stream gives
// nothing and a warning in the log.
#include <cstddef>
#include <optional>
#include <string_view>

#include "engine/codecs/Bytes.h"

namespace engine {

class Settings;

class Compression {
 public:
  static constexpr std::size_t kDefaultMaxOutput = 16u << 20;  // bytes

  // The largest output any decoder gives (bytes); a setting, shared by every decoder.
  static std::size_t maxOutput();
  static void setMaxOutput(std::size_t bytes);
  // Takes the cap from the setting "maxDecodedBytes" when it is there; a value that is not a positive
  // number of bytes is logged and the cap stays as it was.
  static void applySettings(const Settings& settings);

  static Bytes gzip(ByteView bytes);
  static Bytes gzip(std::string_view text) { return gzip(asBytes(text)); }
  // Concatenated members are read one after another, as gzip itself does. Empty input gives empty output.
  static std::optional<Bytes> gunzip(ByteView bytes);
  // The same with a tighter cap of its own (the smaller of the two holds), for data of a known largest size.
  static std::optional<Bytes> gunzip(ByteView bytes, std::size_t maxOutput);

  // Raw DEFLATE at the best compression level.
  static Bytes deflateRaw(ByteView bytes);
  static Bytes deflateRaw(std::string_view text) { return deflateRaw(asBytes(text)); }
  // Empty input gives empty output.
  static std::optional<Bytes> inflateRaw(ByteView bytes);
  // The same with a tighter cap of its own (the smaller of the two holds).
  static std::optional<Bytes> inflateRaw(ByteView bytes, std::size_t maxOutput);
};

}  // namespace engine
