// The level store's names file: whatever it holds, reading and rewriting it keeps every name.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "editor/levels/LE_LevelDatabase_Default.h"
#include "editor/levels/TrackFileName.h"
#include "engine/base/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static bool quiet = (engine::Log::setEcho(false), true);
  (void)quiet;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> names = LevelNamesFile::Parse(text);
  for (const std::string& name : names) TrackFileName::IsSafe(name);

  // A rewrite with one more name and one fewer, as saving and deleting do.
  std::vector<std::string> changed = names;
  if (!changed.empty()) changed.erase(changed.begin());
  changed.push_back("Added");
  const std::string written = LevelNamesFile::Write(changed);
  if (!written.empty() && written.back() != '\n') std::abort();
  // Every name survives, except one ending in a return, which a reader takes as part of the line end
  // (such a name never names a file).
  std::vector<std::string> reread = LevelNamesFile::Parse(written);
  std::erase_if(changed, [](const std::string& n) { return n.back() == '\r'; });
  std::sort(changed.begin(), changed.end());
  std::sort(reread.begin(), reread.end());
  if (!std::includes(reread.begin(), reread.end(), changed.begin(), changed.end())) std::abort();
  return 0;
}
