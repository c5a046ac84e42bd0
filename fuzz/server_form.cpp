// The game server's form parsing and request handling on arbitrary bodies: never a crash. Each
// readable body is also signed properly and handled again, so the request handlers see the input
// past the signature check.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/base/Log.h"
#include "engine/web/Signing.h"
#include "server/Form.h"
#include "server/GameServer.h"
#include "server/Store.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static bool quiet = (engine::Log::setEcho(false), true);
  (void)quiet;
  static server::Store store(":memory:");
  static const std::string digest = engine::phraseDigest("fuzz phrase");
  static server::GameServer game(store, digest, [] { return std::int64_t{1700000000}; });
  std::string_view body(reinterpret_cast<const char*>(data), size);
  server::parseInteger(body);
  game.handle(body);
  auto fields = server::parseForm(body);
  if (!fields) return 0;
  engine::FormFields unsigned_;
  for (auto& kv : *fields)
    if (kv.first != "sig") unsigned_.push_back(kv);
  std::string sig = engine::signatureOf(unsigned_, digest);
  unsigned_.emplace_back("sig", sig);
  game.handleFields(unsigned_);
  return 0;
}
