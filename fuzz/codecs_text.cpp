// Fuzzes the text decoders of outside data: GZip (ghosts from the server) and raw DEFLATE (shared
// tracks). The first byte picks the decoder; the rest is the stream. Neither may crash, hang or grow
// past the output cap.
#include <cstddef>
#include <cstdint>

#include "core/data/AuxFunc.h"
#include "core/data/DataUtils.h"
#include "engine/base/Error.h"
#include "engine/base/Log.h"
#include "engine/codecs/Compression.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static bool ready = [] {
    engine::Log::setEcho(false);
    engine::Compression::setMaxOutput(1u << 20);  // small cap: bombs end fast
    return true;
  }();
  (void)ready;
  if (size == 0) return 0;
  engine::ByteView stream(data + 1, size - 1);
  try {
    if (data[0] & 1) {
      std::string text = AuxFunc::Unzip(stream);
      if (text.size() > engine::Compression::maxOutput()) __builtin_trap();
    } else {
      std::string text = DataUtils::Inflate(stream);
      if (text.size() > engine::Compression::maxOutput()) __builtin_trap();
    }
  } catch (const engine::GameError&) {
    // a corrupt or oversized stream: the documented failure
  }
  return 0;
}
