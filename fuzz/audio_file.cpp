// The player's own music is outside data: any bytes, as any claimed type, must decode or fail cleanly.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/base/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static bool quiet = (engine::Log::setEcho(false), true);
  (void)quiet;
  if (size == 0) return 0;
  std::vector<std::uint8_t> bytes(data + 1, data + size);
  const auto type = static_cast<engine::AudioType>(data[0] % 4);
  if (auto clip = engine::AudioClip::fromBytes(bytes, "fuzz", type)) {
    std::vector<float> block(64);
    clip->getData(block, clip->samples() / 2);
  }
  return 0;
}
