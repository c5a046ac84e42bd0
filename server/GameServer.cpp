/*
 * Takes a form body through a fixed order of checks: form limits, request code, signature, then,
 * under one mutex, the handler lookup and the player's token. Handlers are kept in two maps by
 * code, open ones that need no token and player ones that get the authenticated Player. A refusal
 * here answers "error" with status 200, while an exception from the clock, store or handler is
 * logged and answered with 500.
 */
#include "server/GameServer.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <chrono>

#include "engine/base/Error.h"
#include "engine/base/Log.h"
#include "engine/codecs/Hash.h"
#include "engine/web/Signing.h"
#include "server/Requests.h"

namespace server {

using engine::FormFields;

namespace {

// The sizes are compared first because CRYPTO_memcmp reads the same count from both; its time
// doesn't depend on where the texts differ.
bool sameText(std::string_view a, std::string_view b) {
  return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace

GameServer::GameServer(Store& store, std::string phraseDigest, Clock clock, GameSettings settings)
    : store_(store), digest_(std::move(phraseDigest)), clock_(std::move(clock)), settings_(std::move(settings)) {
  if (!clock_)
    clock_ = [] {
      return static_cast<std::int64_t>(
          std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
              .count());
    };
  addAccountRequests(*this);
  addProfileRequests(*this);
  addRewardedRequests(*this);
  addRunRequests(*this);
  addSharedTrackRequests(*this);
  addEconomyRequests(*this);
}

void GameServer::onPlayer(int code, PlayerHandler handler) { playerHandlers_[code] = std::move(handler); }
void GameServer::onOpen(int code, OpenHandler handler) { openHandlers_[code] = std::move(handler); }

// 24 random bytes give a token of 48 hex digits.
std::string GameServer::newToken() {
  unsigned char bytes[24];
  if (RAND_bytes(bytes, sizeof bytes) != 1) throw engine::GameError("no random source for tokens");
  return engine::hexLower(engine::ByteView(bytes, sizeof bytes));
}

std::string GameServer::hashToken(std::string_view token) {
  unsigned char d[EVP_MAX_MD_SIZE];
  unsigned int n = 0;
  EVP_Digest(token.data(), token.size(), d, &n, EVP_sha256(), nullptr);
  return engine::hexLower(engine::ByteView(d, n));
}

Reply GameServer::handle(std::string_view body) {
  auto fields = parseForm(body, limits_);
  if (!fields) {
    engine::Log::warning("gameserver: unreadable form");
    return Reply{200, "error"};
  }
  return handleFields(*fields);
}

Reply GameServer::handleFields(const FormFields& fields) {
  const Reply error{200, "error"};
  Request r;
  std::string sig;
  FormFields signedPart;
  // Everything but sig goes into signedPart, as a signature can't cover itself.
  for (const auto& [k, v] : fields) {
    if (k == "sig") {
      sig = v;
      continue;
    }
    if (!r.fields.emplace(k, v).second) return error;  // a key twice
    signedPart.emplace_back(k, v);
  }
  const std::string* code = r.get("requestCode");
  auto parsed = code ? parseInteger(*code) : std::nullopt;
  // The range is checked before the cast, so r.code can't be a truncated number.
  if (!parsed || *parsed < 0 || *parsed > 100000) return error;
  r.code = static_cast<int>(*parsed);
  if (sig.empty() || !sameText(sig, engine::signatureOf(std::move(signedPart), digest_))) {
    engine::Log::warning("gameserver: bad signature, request " + std::to_string(r.code));
    return error;
  }

  // Held until the reply is made, so requests run one at a time; a handler must not call back into
  // handle, which would lock the same mutex again.
  std::lock_guard<std::mutex> lock(mutex_);
  try {
    r.now = clock_();
    // Open handlers come first: a code found in both maps is served without a token.
    if (auto open = openHandlers_.find(r.code); open != openHandlers_.end()) return open->second(r);
    auto handler = playerHandlers_.find(r.code);
    if (handler == playerHandlers_.end()) {
      engine::Log::warning("gameserver: unknown request " + std::to_string(r.code));
      return error;
    }
    auto player = authenticate(r);
    if (!player) {
      engine::Log::warning("gameserver: bad token, request " + std::to_string(r.code));
      return error;
    }
    return handler->second(r, *player);
  } catch (const std::exception& e) {
    engine::Log::error(std::string("gameserver: request failed: ") + e.what());
    return Reply{500, "error"};
  }
}

std::optional<Player> GameServer::authenticate(const Request& r) {
  const std::string* id = r.get("id");
  const std::string* token = r.get("token");
  if (!id || !token) return std::nullopt;
  auto n = parseInteger(*id);
  if (!n || *n <= 0) return std::nullopt;
  auto player = store_.playerById(*n);
  // The sent token is hashed before comparing, because the player record holds a hash.
  if (!player || !sameText(player->tokenHash, hashToken(*token))) return std::nullopt;
  return player;
}

}  // namespace server
