// Requests 1 (login), 600 (session check), 102 (account deletion) and 400 (nickname).
#include "engine/base/Log.h"
#include "engine/codecs/Json.h"
#include "server/Requests.h"

namespace server {

using json = engine::Json;

namespace {

// With a minimum version set, a login must carry a readable "v" at or above it.
bool versionAccepted(const GameSettings& settings, const Request& r) {
  if (!settings.minVersion) return true;
  const std::string* v = r.get("v");
  auto version = v ? parseVersion(*v) : std::nullopt;
  return version && !versionBelow(*version, *settings.minVersion);
}

// The player's career bests as the login's JSON array text: one record per slot, none of 0.
std::string ownRecords(Store& store, std::int64_t player) {
  json records = json::array();
  for (const StoredRun& run : store.careerBests(player)) {
    json o = json::object();
    o["slot"] = std::to_string(run.slot);
    o["len"] = run.kind == 0 ? run.recordText : "0";
    o["score"] = run.kind == 1 ? run.recordText : "0";
    o["car"] = run.car;
    o["rating"] = run.rating;
    records.push_back(o);
  }
  return records.dump(-1, ' ', false, json::error_handler_t::replace);
}

// The player's published tracks as the login's JSON array text of {"slot", "name"}, by slot.
std::string ownTracks(Store& store, std::int64_t player) {
  json maps = json::array();
  for (const auto& [slot, name] : store.trackNames(player)) maps.push_back(json{{"slot", slot}, {"name", name}});
  return engine::jsonDump(maps);
}

Reply login(GameServer& server, const Request& r) {
  Store& store = server.store();
  if (!versionAccepted(server.settings(), r)) {
    const std::string* v = r.get("v");
    engine::Log::warning("gameserver: login of version \"" + (v ? v->substr(0, 32) : std::string()) +
                         "\" refused: below the minimum version");
    return Reply{406, "version too old"};
  }
  const std::string* uid = r.get("uid");
  if (!uid || uid->empty() || uid->size() > GameServer::kMaxUid) return kError;
  std::string token = GameServer::newToken();
  Player player;
  store.transaction([&] {
    if (auto known = store.playerByUid(*uid)) {
      player = *known;
      store.setTokenHash(player.id, GameServer::hashToken(token));
    } else {
      player.id = store.createPlayer(*uid, GameServer::hashToken(token), r.now);
      player.registerTime = r.now;
    }
  });
  Pairs profile = store.profile(player.id);
  json rObj = json::object();
  rObj["registerTime"] = player.registerTime;
  for (const auto& [k, v] : profile) rObj[k] = v;
  json up = json::object();
  for (const auto& [k, v] : store.cars(player.id)) up[k] = v;
  json reply = json::object();
  reply["id"] = player.id;
  reply["token"] = token;
  reply["shdws"] = ownRecords(store, player.id);
  reply["t"] = r.now;
  reply["r"] = rObj;
  reply["top100_en"] = true;
  if (server.settings().rateUsTimeout) reply["rate_us_timeout"] = *server.settings().rateUsTimeout;
  reply["avail_maps"] = store.trackSlots(player.id);
  reply["maps"] = ownTracks(store, player.id);
  // The server holds no profile until the game has sent one.
  reply["need_prefs"] = profile.empty();
  reply["up"] = up;
  engine::Log::info("gameserver: login of player " + std::to_string(player.id));
  // Stored texts came from the game's forms: a broken UTF-8 byte must not make every later login fail.
  return Reply{200, reply.dump(-1, ' ', false, json::error_handler_t::replace)};
}

}  // namespace

void addAccountRequests(GameServer& server) {
  server.onOpen(1, [&server](const Request& r) { return login(server, r); });

  // A stale, replaced or unknown session tells the game to start over; a live one keeps it.
  server.onOpen(600, [&server](const Request& r) {
    json reply = {{"state", server.authenticate(r) ? 1 : 0}};
    return Reply{200, reply.dump()};
  });

  server.onPlayer(102, [&store = server.store()](const Request&, const Player& p) {
    store.transaction([&] { store.deletePlayer(p.id); });
    engine::Log::info("gameserver: deleted player " + std::to_string(p.id));
    return kOk;
  });

  server.onPlayer(400, [&store = server.store()](const Request& r, const Player& p) {
    const std::string* name = r.get("name");
    if (!name || name->size() > GameServer::kMaxName) return kError;
    store.transaction([&] { store.setProfile(p.id, "name", *name); });
    return kOk;
  });
}

}  // namespace server
