// The server's reader of the season-pass cell states a request 703 brings ("states"): any bytes read
// without a crash, what it writes reads back the same, and a gathering with the text is answered or
// refused without a crash.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "server/testing/EconomyFuzzServer.h"

namespace {
bool same(const server::PassStates& a, const server::PassStates& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i].row != b[i].row || a[i].states != b[i].states) return false;
  return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  server::PassStates states = server::readPassStates(text);
  if (!same(server::readPassStates(server::writePassStates(states)), states)) __builtin_trap();
  if (size > server::kMaxStatesText) return 0;
  auto& fs = server::testing::EconomyFuzzServer::get();
  fs.send(703, {{"states", std::string(text)}, {"gold", "20"}});
  fs.send(703, {{"states", std::string(text)}, {"car", "1"}});
  fs.send(703, {{"states", std::string(text)}, {"tune", "1_2"}});
  return 0;
}
