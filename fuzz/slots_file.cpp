// The slots file is the device's record of which track sits in which server slot: whatever it holds,
// reading it, adding an entry and removing one never crash, and an entry added is found and removed whole.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "editor/sharing/SlotsFile.h"
#include "engine/base/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static bool quiet = (engine::Log::setEcho(false), true);
  (void)quiet;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  for (const auto& [slot, name] : SlotsFile::Parse(text)) SlotsFile::Find(text, name);
  // A name as the rules allow: no "," or "=".
  const std::string name = "Fuzz Track";
  std::string added = SlotsFile::Append(text, 7, name).value_or(std::string(text));
  if (SlotsFile::Find(added, name) < 0) std::abort();
  auto removed = SlotsFile::Remove(added, 7, name);
  if (!removed) std::abort();
  if (SlotsFile::Remove(*removed, 7, name)) std::abort();  // every such entry went
  return 0;
}
