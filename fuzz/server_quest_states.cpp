// The server's reader of the quest states a request 702 brings ("questCompl"): any bytes read without a
// crash, what it writes reads back the same, and a save or claim with the text is answered and stored.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "server/testing/EconomyFuzzServer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  server::QuestStates states = server::readQuestStates(text);
  std::string written = server::writeQuestStates(states);
  if (server::readQuestStates(written) != states) __builtin_trap();
  if (size > server::kMaxStatesText) return 0;
  auto& fs = server::testing::EconomyFuzzServer::get();
  // A save, then a claim of the quest done by entering the game.
  fs.send(702, {{"questCompl", std::string(text)}, {"bucks", "0"}, {"gold", "0"}, {"nuts", "0"}, {"nitro", "0"},
                {"rewinds", "0"}});
  fs.send(702, {{"questCompl", std::string(text)}, {"bucks", "0"}, {"gold", "30"}, {"nuts", "0"}, {"nitro", "0"},
                {"rewinds", "0"}});
  // The stored text has no 2 the server did not grant.
  for (const auto& [key, state] : server::readQuestStates(fs.stored("questCompl")))
    if (state == 2 && key != "q_enter") __builtin_trap();
  return 0;
}
