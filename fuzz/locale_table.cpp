// Locale tables are outside data: any bytes must load without a crash, and lookups of what was loaded
// must answer.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "core/localization/Localize.h"
#include "core/localization/LocalizeUtils.h"
#include "engine/base/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static bool quiet = (engine::Log::setEcho(false), true);
  (void)quiet;
  std::span<const std::uint8_t> bytes(data, size);
  Localize::Reset();
  LocalizeUtils::load(bytes, size % 2 == 0);
  std::string_view text(reinterpret_cast<const char*>(data), size);
  for (auto line : LocalizeUtils::Lines(text)) {
    auto semi = line.find(';');
    Localize::T(line.substr(0, semi));
    Localize::Format(line.substr(0, semi), 1, "x");
  }
  LocalizeUtils::LoadAdd(text);
  LocalizeUtils::ParseDataLocalize(text);
  return 0;
}
