// A stored level text (Base64 DATA "#" Base64 META) and its server form (Base64 of raw DEFLATE).
#include <cstddef>
#include <cstdint>
#include <string>

#include "editor/levels/ExampleGame_LoadSave.h"
#include "editor/levels/LevelBlocks.h"
#include "engine/base/Log.h"

namespace {
void readText(const std::string& text) {
  LevelBytes blocks = ExampleGame_LoadSave::LoadFromStr(text);
  if (!blocks) return;
  LevelBlocks::readData(blocks->first);
  LevelBlocks::readMeta(blocks->second);
  LevelBlocks::readSafeCustomData(blocks->second);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static bool quiet = (engine::Log::setEcho(false), true);
  (void)quiet;
  std::string input(reinterpret_cast<const char*>(data), size);
  readText(input);
  readText(TrackReaderWriter::WriteTrack(input));
  return 0;
}
