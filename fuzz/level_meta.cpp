// The META block of a stored track: pairs, icon, class letter.
#include <cstddef>
#include <cstdint>

#include "editor/levels/LevelBlocks.h"
#include "engine/base/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static bool quiet = (engine::Log::setEcho(false), true);
  (void)quiet;
  engine::ByteView bytes(data, size);
  auto meta = LevelBlocks::readMeta(bytes);
  if (meta.ok()) LevelBlocks::writeMeta(meta.block);
  LevelBlocks::readSafeCustomData(bytes);
  // The same bytes as a DATA block exercise the object and terrain readers.
  auto d = LevelBlocks::readData(bytes);
  if (d.ok()) LevelBlocks::writeData(d.block);
  LevelBlocks::peekData(bytes);
  return 0;
}
