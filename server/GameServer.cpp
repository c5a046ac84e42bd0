#include "server/GameServer.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <chrono>
#include <map>
#include <optional>
#include <set>

#include "engine/base/Error.h"
#include "engine/base/Log.h"
#include "engine/codecs/Hash.h"
#include "engine/codecs/Json.h"
#include "engine/web/Signing.h"

namespace server {

using engine::FormFields;
using json = engine::Json;

namespace {

const Reply kError{200, "error"};
const Reply kOk{200, "ok"};

// The profile keys the game keeps on the server (its key map of server keys to stored keys).
const std::set<std::string>& profileKeys() {
  static const std::set<std::string> keys = {"money3", "nuts", "money1", "name", "bought_cars", "bought_tune",
                                             "car", "fuel", "fuelTimer", "rewards", "rewind", "nitro",
                                             "questCompl", "seasonPass1"};
  return keys;
}

// Per-car records: a letter for the kind of record and the car number.
bool isCarKey(std::string_view k) {
  if (k.size() < 2 || k.size() > 5) return false;
  if (k[0] != 'c' && k[0] != 'b' && k[0] != 'r' && k[0] != 'i') return false;
  for (std::size_t i = 1; i < k.size(); ++i)
    if (k[i] < '0' || k[i] > '9') return false;
  return true;
}

bool isEnvelope(std::string_view k) { return k == "requestCode" || k == "token" || k == "id" || k == "sig"; }

bool sameText(std::string_view a, std::string_view b) {
  return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace

struct GameServer::Request {
  std::map<std::string, std::string> fields;
  int code = 0;
  const std::string* get(const std::string& k) const {
    auto it = fields.find(k);
    return it == fields.end() ? nullptr : &it->second;
  }
};

GameServer::GameServer(Store& store, std::string phraseDigest, Clock clock)
    : store_(store), digest_(std::move(phraseDigest)), clock_(std::move(clock)) {
  if (!clock_)
    clock_ = [] {
      return static_cast<std::int64_t>(
          std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
              .count());
    };
}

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
    return kError;
  }
  return handleFields(*fields);
}

Reply GameServer::handleFields(const FormFields& fields) {
  Request r;
  std::string sig;
  FormFields signedPart;
  for (const auto& [k, v] : fields) {
    if (k == "sig") {
      sig = v;
      continue;
    }
    if (!r.fields.emplace(k, v).second) return kError;  // a key twice
    signedPart.emplace_back(k, v);
  }
  const std::string* code = r.get("requestCode");
  auto parsed = code ? parseInteger(*code) : std::nullopt;
  if (!parsed || *parsed < 0 || *parsed > 100000) return kError;
  r.code = static_cast<int>(*parsed);
  if (sig.empty() || !sameText(sig, engine::signatureOf(std::move(signedPart), digest_))) {
    engine::Log::warning("gameserver: bad signature, request " + std::to_string(r.code));
    return kError;
  }

  std::lock_guard<std::mutex> lock(mutex_);
  try {
    if (r.code == 1) return login(r);
    if (r.code == 600) return sessionCheck(r);
    auto player = authenticate(r);
    if (!player) {
      engine::Log::warning("gameserver: bad token, request " + std::to_string(r.code));
      return kError;
    }
    switch (r.code) {
      case 102: return deleteAccount(*player);
      case 400: return setNickname(r, *player);
      case 700: return setProfile(r, *player);
      case 704: return storeRewardedUses(r, *player);
      case 705: return resetRewardedUses(*player);
      default:
        engine::Log::warning("gameserver: unknown request " + std::to_string(r.code));
        return kError;
    }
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
  if (!player || !sameText(player->tokenHash, hashToken(*token))) return std::nullopt;
  return player;
}

Reply GameServer::login(const Request& r) {
  const std::string* uid = r.get("uid");
  if (!uid || uid->empty() || uid->size() > kMaxUid) return kError;
  std::int64_t now = clock_();
  std::string token = newToken();
  Player player;
  store_.transaction([&] {
    if (auto known = store_.playerByUid(*uid)) {
      player = *known;
      store_.setTokenHash(player.id, hashToken(token));
    } else {
      player.id = store_.createPlayer(*uid, hashToken(token), now);
      player.registerTime = now;
    }
  });
  Pairs profile = store_.profile(player.id);
  json rObj = json::object();
  rObj["registerTime"] = player.registerTime;
  for (const auto& [k, v] : profile) rObj[k] = v;
  json up = json::object();
  for (const auto& [k, v] : store_.cars(player.id)) up[k] = v;
  json reply = json::object();
  reply["id"] = player.id;
  reply["token"] = token;
  reply["shdws"] = "[]";
  reply["t"] = now;
  reply["r"] = rObj;
  reply["top100_en"] = true;
  reply["avail_maps"] = kAvailableMaps;
  reply["maps"] = "[]";
  // The server holds no profile until the game has sent one.
  reply["need_prefs"] = profile.empty();
  reply["up"] = up;
  engine::Log::info("gameserver: login of player " + std::to_string(player.id));
  // Stored texts came from the game's forms: a broken UTF-8 byte must not make every later login fail.
  return Reply{200, reply.dump(-1, ' ', false, json::error_handler_t::replace)};
}

Reply GameServer::sessionCheck(const Request& r) {
  // A stale, replaced or unknown session tells the game to start over; a live one keeps it.
  json reply = {{"state", authenticate(r) ? 1 : 0}};
  return Reply{200, reply.dump()};
}

Reply GameServer::setProfile(const Request& r, const Player& p) {
  std::int64_t now = clock_();
  std::int64_t cars = store_.carCount(p.id);
  auto known = store_.cars(p.id);
  std::set<std::string> carKeys;
  for (auto& [k, v] : known) carKeys.insert(k);
  for (const auto& [k, v] : r.fields) {
    if (isEnvelope(k)) continue;
    if ((profileKeys().count(k) || isCarKey(k)) && v.size() > kMaxProfileValue) return kError;
    if (isCarKey(k) && !carKeys.count(k) && ++cars > kMaxCars) return kError;
  }
  store_.transaction([&] {
    for (const auto& [k, v] : r.fields) {
      if (isEnvelope(k)) continue;
      if (profileKeys().count(k))
        store_.setProfile(p.id, k, v);
      else if (isCarKey(k))
        store_.setCar(p.id, k, v);
      else
        store_.logChange(p.id, now, r.code, k, v);  // "reason", "cBucks" and the like only explain a change
    }
  });
  return kOk;
}

Reply GameServer::deleteAccount(const Player& p) {
  store_.transaction([&] { store_.deletePlayer(p.id); });
  engine::Log::info("gameserver: deleted player " + std::to_string(p.id));
  return kOk;
}

Reply GameServer::setNickname(const Request& r, const Player& p) {
  const std::string* name = r.get("name");
  if (!name || name->size() > kMaxName) return kError;
  store_.transaction([&] { store_.setProfile(p.id, "name", *name); });
  return kOk;
}

Reply GameServer::storeRewardedUses(const Request& r, const Player& p) {
  const std::string* uses = r.get("rewardedUses");
  auto n = uses ? parseInteger(*uses) : std::nullopt;
  if (!n || *n < 0 || *n > 0xFFFFFF) return kError;
  std::int64_t day = clock_() / 86400;
  auto stored = store_.rewarded(p.id);
  store_.transaction([&] { store_.setRewarded(p.id, *n, stored ? stored->second : day); });
  return kOk;
}

Reply GameServer::resetRewardedUses(const Player& p) {
  std::int64_t now = clock_();
  std::int64_t day = now / 86400;
  auto stored = store_.rewarded(p.id);
  bool reset = !stored || stored->second != day;
  std::int64_t uses = reset ? -1 : stored->first;  // -1: the game's default uses
  if (reset) store_.transaction([&] { store_.setRewarded(p.id, -1, day); });
  json reply = json::object();
  reply["rewardedUses"] = uses;
  reply["t"] = now;
  reply["reset"] = reset;
  return Reply{200, reply.dump()};
}

}  // namespace server
