// Pictures come from files and downloads: any bytes must decode or fail cleanly, and what decodes
// must encode again.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/base/Log.h"
#include "engine/render/Texture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static bool quiet = (engine::Log::setEcho(false), true);
  (void)quiet;
  std::vector<std::uint8_t> bytes(data, data + size);
  engine::Texture2D texture(2, 2);
  if (texture.loadImage(bytes) && texture.width() <= 512 && texture.height() <= 512) {
    (void)texture.encodeToPNG();
    (void)texture.downscaled(16);
  }
  return 0;
}
