// A ghost text is played from run records, medal-run files and downloads: any text must either read as
// frames and nitro uses or be refused, never read past its bytes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/base/Log.h"
#include "engine/codecs/GhostWire.h"
#include "race/ghosts/ShadowFrames.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static bool ready = [] {
    engine::Log::setEcho(false);
    return true;
  }();
  (void)ready;
  auto ghost = ShadowFrames::ReadGhostText(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!ghost) return 0;
  if (ghost->frames.size() > engine::GhostWire::kMaxBytes / engine::GhostWire::kFrameBytes) __builtin_trap();
  for (const auto& [start, end] : ghost->nitroUses)
    if (start < 0 || end < 0 || start > engine::GhostWire::kMaxFrame || end > engine::GhostWire::kMaxFrame)
      __builtin_trap();
  return 0;
}
