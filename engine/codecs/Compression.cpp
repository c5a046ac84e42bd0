#include "engine/codecs/Compression.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/base/Log.h"
#include "engine/runtime/Settings.h"

namespace engine {

namespace {
std::size_t gMaxOutput = Compression::kDefaultMaxOutput;

constexpr int kGzipWindow = 15 + 16;  // zlib: 15-bit window with a gzip wrapper
constexpr int kRawWindow = -15;       // zlib: no wrapper at all

Bytes compress(ByteView in, int level, int windowBits) {
  z_stream z{};
  if (deflateInit2(&z, level, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK) return {};
  Bytes out(deflateBound(&z, static_cast<uLong>(in.size())) + 32);
  z.next_in = const_cast<Bytef*>(in.data());
  z.avail_in = static_cast<uInt>(in.size());
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  int rc = ::deflate(&z, Z_FINISH);
  std::size_t produced = out.size() - z.avail_out;
  deflateEnd(&z);
  if (rc != Z_STREAM_END) return {};
  out.resize(produced);
  return out;
}

std::optional<Bytes> decompress(ByteView in, int windowBits, const char* what, std::size_t cap = gMaxOutput) {
  Bytes out;
  if (in.empty()) return out;
  if (in.size() > UINT32_MAX) {
    Log::warning(std::string(what) + ": input too large");
    return std::nullopt;
  }
  z_stream z{};
  if (inflateInit2(&z, windowBits) != Z_OK) {
    Log::error(std::string(what) + ": decoder could not start");
    return std::nullopt;
  }
  z.next_in = const_cast<Bytef*>(in.data());
  z.avail_in = static_cast<uInt>(in.size());
  unsigned char chunk[16384];
  const char* failure = nullptr;
  for (;;) {
    z.next_out = chunk;
    z.avail_out = sizeof chunk;
    int rc = ::inflate(&z, Z_NO_FLUSH);
    std::size_t got = sizeof chunk - z.avail_out;
    if (got > cap - out.size()) {
      failure = "output over the size cap";
      break;
    }
    out.insert(out.end(), chunk, chunk + got);
    if (rc == Z_STREAM_END) {
      // gzip allows several members back to back; a raw stream ends here.
      if (windowBits == kGzipWindow && z.avail_in > 0) {
        if (inflateReset(&z) != Z_OK) { failure = "corrupt stream"; break; }
        continue;
      }
      break;
    }
    if (rc == Z_BUF_ERROR && got == 0) { failure = "truncated stream"; break; }
    if (rc != Z_OK && rc != Z_BUF_ERROR) { failure = "corrupt stream"; break; }
  }
  inflateEnd(&z);
  if (failure) {
    Log::warning(std::string(what) + ": " + failure + " (" + std::to_string(in.size()) + " bytes in)");
    return std::nullopt;
  }
  return out;
}
}  // namespace

std::size_t Compression::maxOutput() { return gMaxOutput; }
void Compression::setMaxOutput(std::size_t bytes) { gMaxOutput = bytes; }

void Compression::applySettings(const Settings& settings) {
  if (!settings.has("maxDecodedBytes")) return;
  long long bytes = settings.getInt("maxDecodedBytes", -1);
  if (bytes <= 0) {
    Log::warning("Settings: \"maxDecodedBytes\" is not a positive number of bytes; " + std::to_string(gMaxOutput) +
                 " kept");
    return;
  }
  gMaxOutput = static_cast<std::size_t>(bytes);
}

Bytes Compression::gzip(ByteView bytes) { return compress(bytes, Z_DEFAULT_COMPRESSION, kGzipWindow); }
std::optional<Bytes> Compression::gunzip(ByteView bytes) { return decompress(bytes, kGzipWindow, "gzip"); }
std::optional<Bytes> Compression::gunzip(ByteView bytes, std::size_t maxOutput) {
  return decompress(bytes, kGzipWindow, "gzip", std::min(maxOutput, gMaxOutput));
}
Bytes Compression::deflateRaw(ByteView bytes) { return compress(bytes, Z_BEST_COMPRESSION, kRawWindow); }
std::optional<Bytes> Compression::inflateRaw(ByteView bytes) { return decompress(bytes, kRawWindow, "deflate"); }
std::optional<Bytes> Compression::inflateRaw(ByteView bytes, std::size_t maxOutput) {
  return decompress(bytes, kRawWindow, "deflate", std::min(maxOutput, gMaxOutput));
}

}  // namespace engine
