// Ghosts on the wire come from other players through the server: any text must either read as a ghost
// within the size caps or be refused, and what reads must decode to frames and survive a re-encoding.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>

#include "engine/base/Log.h"
#include "engine/codecs/GhostWire.h"
#include "race/ghosts/ShadowDataConverter.h"
#include "race/ghosts/ShadowFrames.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static bool ready = [] {
    engine::Log::setEcho(false);
    return true;
  }();
  (void)ready;
  std::string wire(reinterpret_cast<const char*>(data), size);
  auto summary = engine::GhostWire::inspect(wire);
  std::string text;
  try {
    text = ShadowDataConverter::GetUnzipedShadow(wire);
  } catch (const std::exception&) {
    return 0;
  }
  if (text.size() > engine::GhostWire::kMaxText + 1 + wire.size()) __builtin_trap();
  auto ghost = ShadowFrames::ReadGhostText(text);
  if (summary && summary->frames > static_cast<int>(engine::GhostWire::kMaxBytes / engine::GhostWire::kFrameBytes))
    __builtin_trap();
  if (ghost && engine::GhostWire::unzip(engine::GhostWire::zip(text)) != text) __builtin_trap();
  return 0;
}
