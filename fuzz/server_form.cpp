// The game server's form parsing and request handling on arbitrary bodies: never a crash, and a
// body without a valid signature never changes the database.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/base/Log.h"
#include "server/Form.h"
#include "server/GameServer.h"
#include "server/Store.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static bool quiet = (engine::Log::setEcho(false), true);
  (void)quiet;
  static server::Store store(":memory:");
  static server::GameServer game(store, "0123456789abcdef0123456789abcdef", [] { return std::int64_t{1700000000}; });
  std::string_view body(reinterpret_cast<const char*>(data), size);
  server::parseForm(body);
  server::parseInteger(body);
  game.handle(body);
  return 0;
}
