// Requests 3 and 303 (a player's better race run or drift score), 301 and 304 (other players' runs on a
// track) and 302 (one player's best on a track: the own best, or the duel's other player).
#include <algorithm>

#include "engine/base/Log.h"
#include "engine/codecs/Json.h"
#include "server/Requests.h"
#include "server/Runs.h"

namespace server {

using json = engine::Json;

namespace {

// Longest "cp_len" that request 3 accepts, 8192 bytes. The size is tested before
// isCheckpointString splits the text, so the split never works on a longer one.
constexpr std::size_t kMaxCheckpointText = 8u << 10;
// Upper end of the clamp on "n", which bounds the size of one list reply, ghosts included.
constexpr int kMaxListRuns = 10;

struct Track {
  std::int64_t owner = 0, slot = 0, version = 0;
};

// `absent` stands in only for a missing field. With a default of 4, no "n" gives 4 while "-2" or
// "x" gives nothing, so a bad value is never taken for a missing one.
std::optional<std::int64_t> nonNegative(const Request& r, const char* key, std::optional<std::int64_t> absent = {}) {
  const std::string* v = r.get(key);
  if (!v) return absent;
  auto n = parseInteger(*v);
  if (!n || *n < 0) return std::nullopt;
  return *n;
}

// One bad part voids the whole track. Without versionRequired a missing "v" counts as 0, but a
// malformed one still refuses.
std::optional<Track> track(const Request& r, const char* ownerKey, bool versionRequired) {
  auto owner = nonNegative(r, ownerKey);
  auto slot = nonNegative(r, "slot");
  auto version = nonNegative(r, "v", versionRequired ? std::nullopt : std::optional<std::int64_t>(0));
  if (!owner || !slot || !version) return std::nullopt;
  return Track{*owner, *slot, *version};
}

// The value is looked up in `allowed` at its full 64 bits, so it is already one of the listed
// numbers when it is narrowed to int.
std::optional<int> mode(const Request& r, const char* key, std::initializer_list<int> allowed) {
  auto m = nonNegative(r, key);
  if (!m || std::find(allowed.begin(), allowed.end(), *m) == allowed.end()) return std::nullopt;
  return static_cast<int>(*m);
}

// Any signed 32-bit integer passes, negative ratings included, unlike the fields read through
// nonNegative.
std::optional<std::int64_t> rating(const Request& r) {
  const std::string* v = r.get("rating");
  auto n = v ? parseInteger(*v) : std::nullopt;
  if (!n || *n < -2147483648LL || *n > 2147483647LL) return std::nullopt;
  return *n;
}

// The reason goes to the log only; the sender gets the same kError for every refusal.
Reply refuse(int code, const Player& p, const std::string& why) {
  engine::Log::warning("gameserver: run of player " + std::to_string(p.id) + " refused (request " +
                       std::to_string(code) + "): " + why);
  return kError;
}

// Keeps the run when the player has none on the track yet or it is strictly better; an equal run (a
// resend of the same upload among them) leaves the stored one.
Reply keepIfBetter(Store& store, const StoredRun& run) {
  auto stored = store.run(run.player, run.owner, run.slot, run.version, run.kind);
  // Races (kind 0) improve downwards, drift scores upwards. With 6543 stored, a race of 6500
  // replaces it and one of 6600 does not.
  bool better = !stored || (run.kind == 0 ? run.record < stored->record : run.record > stored->record);
  if (better) {
    store.transaction([&] { store.putRun(run); });
    engine::Log::info("gameserver: stored the " + std::string(run.kind == 0 ? "race run" : "drift score") + " " +
                      run.recordText + " of player " + std::to_string(run.player) + " on track " +
                      std::to_string(run.owner) + "/" + std::to_string(run.slot) + " v" + std::to_string(run.version) +
                      (run.kind == 0 ? " with its ghost (" + std::to_string(run.data.size()) + " characters)" : std::string()));
  }
  // A valid run that was not better is answered "ok" too, so the reply does not tell whether the
  // run was stored.
  return kOk;
}

void putName(json& o, const StoredRun& run) {
  o["player"] = std::to_string(run.player);
  if (!run.name.empty()) o["name"] = run.name;
}

// "len" is the text as it was uploaded, not the parsed number, so "007" goes out as "007". A drift
// run passed in here has empty "data" and "cp_len".
json raceObject(const StoredRun& run) {
  json o = json::object();
  o["len"] = run.recordText;
  o["data"] = run.data;
  o["cp_len"] = run.cpLen;
  o["car"] = run.car;
  o["rating"] = run.rating;
  putName(o, run);
  return o;
}

json driftObject(const StoredRun& run) {
  json o = json::object();
  o["score"] = run.recordText;
  o["car"] = run.car;
  o["rating"] = run.rating;
  putName(o, run);
  return o;
}

// Bytes that are not valid UTF-8 are written as the replacement character; the default error
// handler would throw and lose the whole reply.
std::string dump(const json& j) { return j.dump(-1, ' ', false, json::error_handler_t::replace); }

// Serves both list requests; `kind` picks the runs and the form of their objects. A track without
// runs gives an empty "data" array, not an error.
Reply list(Store& store, const Request& r, const Player& p, int kind) {
  auto t = track(r, "other", true);
  auto n = nonNegative(r, "n", 4);
  if (!t || !n) return kError;
  // Clamped before the cast, so a huge "n" cannot wrap: 0 gives 1 run, 50 gives 10.
  int count = static_cast<int>(std::clamp<std::int64_t>(*n, 1, kMaxListRuns));
  json data = json::array();
  for (const StoredRun& run : store.bestRuns(t->owner, t->slot, t->version, kind, p.id, count))
    data.push_back(kind == 0 ? raceObject(run) : driftObject(run));
  json reply = json::object();
  reply["data"] = data;
  return Reply{200, dump(reply)};
}

}  // namespace

void addRunRequests(GameServer& server) {
  server.onPlayer(3, [&store = server.store()](const Request& r, const Player& p) {
    auto t = track(r, "other", true);
    const std::string* len = r.get("len");
    auto hundredths = len ? raceHundredths(*len) : std::nullopt;
    const std::string* data = r.get("data");
    const std::string* cp = r.get("cp_len");
    const std::string* car = r.get("car");
    auto rate = rating(r);
    auto m = mode(r, "mode", {0, 1});
    // The fields are all read first and judged afterwards, and the first check that fails names
    // the reason in the log.
    if (!t || !rate || !m || !cp || !car) return refuse(3, p, "a field is missing or not a number");
    if (!hundredths) return refuse(3, p, "race time \"" + (len ? len->substr(0, 32) : "") + "\"");
    const std::int64_t time = hundredths.value_or(0);
    if (cp->size() > kMaxCheckpointText || !isCheckpointString(*cp)) return refuse(3, p, "checkpoint string");
    if (!isCarText(*car)) return refuse(3, p, "car text");
    std::string why;
    // The ghost comes after the time check because its frame count is held against `time`.
    if (!data || !isWireGhost(*data, time, &why)) return refuse(3, p, "ghost: " + why);
    // Filled by position, so the order must follow StoredRun's members. The 0 is the race kind;
    // the record is kept as a number to compare and as the sent text to hand out.
    StoredRun run{p.id, t->owner, t->slot, t->version, 0, static_cast<double>(time), *len, *data, *cp, *car,
                  *rate, *m, r.now, {}};
    return keepIfBetter(store, run);
  });

  server.onPlayer(303, [&store = server.store()](const Request& r, const Player& p) {
    auto t = track(r, "other", true);
    const std::string* score = r.get("score");
    auto value = score ? driftScore(*score) : std::nullopt;
    const std::string* car = r.get("car");
    auto rate = rating(r);
    // The drift upload names its mode "m", not "mode", and has its own set of values.
    auto m = mode(r, "m", {8, 9, 16, 17});
    if (!t || !rate || !m || !car) return refuse(303, p, "a field is missing or not a number");
    if (!value) return refuse(303, p, "drift score \"" + (score ? score->substr(0, 32) : "") + "\"");
    if (!isCarText(*car)) return refuse(303, p, "car text");
    // Kind 1, with the ghost and checkpoint texts left empty because this request reads neither.
    StoredRun run{p.id, t->owner, t->slot, t->version, 1, *value, *score, {}, {}, *car, *rate, *m, r.now, {}};
    return keepIfBetter(store, run);
  });

  server.onPlayer(301, [&store = server.store()](const Request& r, const Player& p) { return list(store, r, p, 0); });
  server.onPlayer(304, [&store = server.store()](const Request& r, const Player& p) { return list(store, r, p, 1); });

  // A drift best answers in the race form with its score as "len", so the one reply reads on either track.
  server.onPlayer(302, [&store = server.store()](const Request& r, const Player&) {
    auto player = nonNegative(r, "player");
    auto t = track(r, "owner", false);
    if (!player || !t) return kError;
    // The race run goes first; a drift score is looked up only when the player has no race run on
    // this track and version.
    auto run = store.run(*player, t->owner, t->slot, t->version, 0);
    if (!run) run = store.run(*player, t->owner, t->slot, t->version, 1);
    // No run is a valid answer and differs from the "error" of a malformed request.
    if (!run) return Reply{200, "false"};
    return Reply{200, dump(raceObject(*run))};
  });
}

}  // namespace server
