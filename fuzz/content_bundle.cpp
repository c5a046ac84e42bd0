// Content bundles from the content addresses on arbitrary bytes: opening and reading every file
// never crashes, hangs or unpacks past the caps.
#include <cstddef>
#include <cstdint>

#include "engine/base/Log.h"
#include "engine/bundle/Bundle.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static bool quiet = (engine::Log::setEcho(false), true);
  (void)quiet;
  auto bundle = engine::Bundle::open(engine::Bytes(data, data + size));
  if (!bundle) return 0;
  for (const auto& name : bundle->names()) bundle->read(name);
  bundle->read("ItemGO1");
  return 0;
}
