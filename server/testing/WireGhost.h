#pragma once
// Test ghosts in the wire form the game uploads: Base64 of the GZip of the ghost bytes' Base64. The frames
// hold made-up poses; only the sizes matter to the server. Header-only, engine codecs only.
#include <cstdint>
#include <string>

#include "engine/codecs/Base64.h"
#include "engine/codecs/Compression.h"

namespace server::testing {

// `frames` frames at `rate` frames per second, then "_" and the nitro list when one is given.
inline std::string wireGhost(int frames, int rate = 5, std::uint8_t version = 3, const std::string& nitro = {}) {
  engine::Bytes bytes = {version, static_cast<std::uint8_t>(rate), 0, 0, 0};
  for (int i = 0; i < frames; ++i)
    for (int b = 0; b < 10; ++b) bytes.push_back(static_cast<std::uint8_t>(i * 7 + b));
  std::string wire = engine::base64Encode(engine::Compression::gzip(engine::base64Encode(bytes)));
  return nitro.empty() ? wire : wire + "_" + nitro;
}

}  // namespace server::testing
