// The daily quests' states text as the game reads it back from its store (and as a restored profile
// brings it): whatever the bytes, the read ends, keeps at most its cap of entries, and what it keeps
// reads back to the same states.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/base/Log.h"
#include "progression/quests/QuestStates.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static bool quiet = (engine::Log::setEcho(false), true);
  (void)quiet;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  QuestStates states;
  states.Read(text);
  if (states.size() > QuestStates::kMaxEntries) std::abort();
  // Keys holding ";" cannot come out of a split on ";"; so the written text reads back the same.
  QuestStates again;
  if (again.Read(states.ToText()) != 0) std::abort();
  if (again.entries() != states.entries()) std::abort();
  return 0;
}
