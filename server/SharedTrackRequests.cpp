// Requests 200 (publish into a slot), 202 (one shared track), 203 (empty a slot), 204 (a random or top-100
// track), 205 (a vote) and 206 (an own slot's like count).
#include <cctype>
#include <memory>
#include <random>

#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "engine/codecs/Base64.h"
#include "engine/codecs/Compression.h"
#include "engine/codecs/Json.h"
#include "engine/storage/TrackNames.h"
#include "server/Requests.h"
#include "server/SharedTracks.h"

namespace server {

using json = engine::Json;

namespace {

// Both bounds are inclusive. A missing, malformed or out-of-range field gives the same empty
// result, so no caller can mistake one for a default.
std::optional<std::int64_t> integerIn(const Request& r, const char* key, std::int64_t lo, std::int64_t hi) {
  const std::string* v = r.get(key);
  auto n = v ? parseInteger(*v) : std::nullopt;
  if (!n || *n < lo || *n > hi) return std::nullopt;
  return *n;
}

Reply refuse(int code, const Player& p, const std::string& why) {
  engine::Log::warning("gameserver: shared track of player " + std::to_string(p.id) + " refused (request " +
                       std::to_string(code) + "): " + why);
  return kError;
}

// The slot of the sender's own track: "player" (when the request names one) must be the signed "id".
std::optional<std::int64_t> ownSlot(Store& store, const Request& r, const Player& p, bool playerField) {
  if (playerField) {
    const std::string* who = r.get("player");
    auto n = who ? parseInteger(*who) : std::nullopt;
    if (!n || *n != p.id) return std::nullopt;
  }
  // The bound is the player's own slot count: with 3 slots, 0 to 2 pass and 3 is refused.
  return integerIn(r, "slot", 0, store.trackSlots(p.id) - 1);
}

// The record of 202 and 204: what ParseSharedTrackData reads.
json trackRecord(Store& store, const SharedTrack& t, const Player& asker) {
  json o = json::object();
  o["player"] = t.owner;
  o["slot"] = t.slot;
  o["name"] = t.name;
  o["pp_name"] = t.ownerName;
  o["v"] = t.version;
  o["cls"] = t.cls;
  // "vote" is present either way: the asker's own vote on this track, or null when there is none.
  if (auto v = store.vote(asker.id, t.owner, t.slot))
    o["vote"] = *v;
  else
    o["vote"] = nullptr;
  o["data"] = t.data;
  return o;
}

Reply jsonReply(const json& j) { return Reply{200, engine::jsonDump(j)}; }

}  // namespace

// Like the two checks below, returns the reason for a refusal and nothing when the value is fine,
// so a filled result means "refuse". The limit counts bytes, and a letter outside ASCII takes more
// than one in UTF-8.
std::optional<std::string> checkTrackName(const std::string& name) {
  if (name.size() > SharedTrackLimits::kMaxNameBytes)
    return "the name is longer than " + std::to_string(SharedTrackLimits::kMaxNameBytes) + " bytes";
  if (!engine::TrackNames::isSafe(name)) return "the name cannot name a track file";
  return std::nullopt;
}

// Undoes the packing layer by layer: Base64, raw DEFLATE, then two Base64 blocks joined by "#".
// The decoded text is used for checking only; the caller stores the data as it was sent.
std::optional<std::string> checkTrackData(const std::string& data) {
  // Tested before decoding, so an overlong text costs no further work.
  if (data.size() > SharedTrackLimits::kMaxDataBytes) return "the data is too long";
  auto packed = engine::base64Decode(data);
  if (!packed || packed->empty()) return "the data is not Base64";
  // The cap holds during inflation, because a short input can inflate to a very long text.
  auto text = engine::Compression::inflateRaw(engine::ByteView(*packed), SharedTrackLimits::kMaxLevelTextBytes);
  if (!text) return "the data does not inflate under the cap";
  std::string_view level(reinterpret_cast<const char*>(text->data()), text->size());
  auto hash = level.find('#');
  // Exactly one "#" may appear: "A#B" has two blocks, "AB" and "A#B#C" are refused.
  if (hash == std::string_view::npos || level.find('#', hash + 1) != std::string_view::npos)
    return "the level text is not two blocks joined by \"#\"";
  for (std::string_view block : {level.substr(0, hash), level.substr(hash + 1)}) {
    auto bytes = engine::base64Decode(block);
    // An empty block is refused as well, so neither side of the "#" may be blank.
    if (!bytes || bytes->empty()) return "a level block is not Base64";
  }
  return std::nullopt;
}

std::optional<std::string> checkTags(const std::string& tags) {
  // An empty field is valid and means no tags, whereas an empty piece between commas, as in
  // "a,,c", is refused below.
  if (tags.empty()) return std::nullopt;
  auto codes = engine::text::split(tags, ',');
  if (codes.size() > SharedTrackLimits::kMaxTags) return "more than three tags";
  for (const std::string& code : codes) {
    if (code.empty() || code.size() > SharedTrackLimits::kMaxTagBytes) return "a tag is empty or too long";
    for (char c : code) {
      // std::isalnum is undefined for negative values, which a plain char can hold for bytes above
      // 127.
      auto u = static_cast<unsigned char>(c);
      if (!(std::isalnum(u) || c == '_')) return "a tag holds other characters than letters, digits and \"_\"";
    }
  }
  return std::nullopt;
}

void addSharedTrackRequests(GameServer& server) {
  // The handlers capture the server's store itself by reference, not this local name, so they stay
  // valid after the function returns as long as the store lives.
  Store& store = server.store();

  server.onPlayer(200, [&store](const Request& r, const Player& p) {
    auto slot = ownSlot(store, r, p, true);
    if (!slot) return refuse(200, p, "not the sender's slot");
    auto cls = integerIn(r, "cls", 0, SharedTrackLimits::kMaxClass);
    auto stadium = integerIn(r, "stadium", 0, 1);
    auto tt = integerIn(r, "tt", 0, 1);
    if (!cls || !stadium || !tt) return refuse(200, p, "\"cls\", \"stadium\" or \"tt\" out of range");
    const std::string* name = r.get("name");
    const std::string* data = r.get("data");
    if (!name || !data) return refuse(200, p, "no \"name\" or \"data\"");
    // Every check runs before the transaction, so a refused publication leaves the slot as it was.
    if (auto why = checkTrackName(*name)) return refuse(200, p, *why);
    if (auto why = checkTrackData(*data)) return refuse(200, p, *why);
    const std::string* tags = r.get("tags");
    if (tags)
      if (auto why = checkTags(*tags)) return refuse(200, p, *why);
    SharedTrack t;
    // The owner is the signed-in player, which ownSlot has already matched against the "player"
    // field.
    t.owner = p.id;
    t.slot = *slot;
    t.name = *name;
    t.data = *data;
    t.cls = static_cast<int>(*cls);
    t.stadium = static_cast<int>(*stadium);
    t.tt = static_cast<int>(*tt);
    t.time = r.now;
    std::int64_t version = 0;
    // `tags` goes in as a pointer so that a field not sent (null) differs from an empty one; a
    // re-upload without the field keeps the stored tags.
    store.transaction([&] { version = store.putTrack(t, tags); });
    engine::Log::info("gameserver: player " + std::to_string(p.id) + " published slot " + std::to_string(*slot) +
                      " version " + std::to_string(version));
    // The version is sent as text here, {"data":[{"v":"1"}]}, while trackRecord writes it as a
    // number.
    json element = {{"v", std::to_string(version)}};
    return jsonReply(json{{"data", json::array({element})}});
  });

  server.onPlayer(202, [&store](const Request& r, const Player& p) {
    auto owner = integerIn(r, "owner", 1, SharedTrackLimits::kMaxOwner);
    // The slot is held against the general maximum, since the track may belong to a player other
    // than the asker.
    auto slot = integerIn(r, "slot", 0, Store::kMaxTrackSlots - 1);
    if (!owner || !slot) return refuse(202, p, "no owner and slot");
    auto t = store.track(*owner, *slot);
    if (!t) return kError;
    return jsonReply(trackRecord(store, *t, p));
  });

  server.onPlayer(203, [&store](const Request& r, const Player& p) {
    auto slot = ownSlot(store, r, p, true);
    if (!slot) return refuse(203, p, "not the sender's slot");
    // Answered "ok" without asking whether the slot held a track, so emptying it twice is no
    // error.
    store.transaction([&] { store.deleteTrack(p.id, *slot); });
    return kOk;
  });

  // The random source of the picks; one per server, under its lock like every handler.
  auto rng = std::make_shared<std::mt19937_64>(std::random_device{}());
  // The shared pointer is captured by value: the generator outlives this function, and copies of
  // the handler go on drawing from the same sequence.
  server.onPlayer(204, [&store, rng](const Request& r, const Player& p) {
    // Equal bounds demand the sender's own id: "owner" names the asker here, not the author of the
    // track wanted.
    auto owner = integerIn(r, "owner", p.id, p.id);
    auto tt = integerIn(r, "tt", 0, 1);
    auto cls = integerIn(r, "cls", 0, SharedTrackLimits::kMaxClass);
    const std::string* m = r.get("m");
    // Without "m" the pick is random; "top100" is the only value it may have.
    if (!owner || !tt || !cls || (m && *m != "top100")) return refuse(204, p, "\"owner\", \"tt\", \"cls\" or \"m\"");
    auto t = store.pickTrack(p.id, static_cast<int>(*tt), static_cast<int>(*cls), m != nullptr, [&](std::int64_t n) {
      // The distribution includes both ends, so n = 4 gives 0 to 3. It needs n to be at least 1.
      return std::uniform_int_distribution<std::int64_t>(0, n - 1)(*rng);
    });
    // Having nothing left to offer is a normal answer with its own "err" value, distinct from the
    // "error" of a bad request.
    if (!t) return jsonReply(json{{"err", "empty"}});
    return jsonReply(trackRecord(store, *t, p));
  });

  server.onPlayer(205, [&store](const Request& r, const Player& p) {
    auto owner = integerIn(r, "owner", 1, SharedTrackLimits::kMaxOwner);
    auto slot = integerIn(r, "slot", 0, Store::kMaxTrackSlots - 1);
    // The version must be sent and in range, but the vote is kept by owner and slot, so it carries
    // over to a re-upload.
    auto version = integerIn(r, "v", 0, SharedTrackLimits::kMaxVersion);
    auto vote = integerIn(r, "vote", -1, 1);
    // The range -1 to 1 lets 0 through, which is neither a like nor a dislike and is refused here.
    if (!owner || !slot || !version || !vote || *vote == 0) return refuse(205, p, "owner, slot, \"v\" or \"vote\"");
    if (*owner == p.id) return refuse(205, p, "a vote on the own track");
    bool kept = false;
    store.transaction([&] {
      // `kept` stays false both when the slot is empty and when addVote declines, and one refusal
      // covers the two. Looking up and voting share a transaction.
      if (store.track(*owner, *slot)) kept = store.addVote(p.id, *owner, *slot, static_cast<int>(*vote));
    });
    if (!kept) return refuse(205, p, "no such track, or voted on before");
    engine::Log::info("gameserver: player " + std::to_string(p.id) + (*vote > 0 ? " liked" : " disliked") +
                      " slot " + std::to_string(*slot) + " of player " + std::to_string(*owner));
    return kOk;
  });

  server.onPlayer(206, [&store](const Request& r, const Player& p) {
    // This request needs no "player" field, as the track is looked up under the signed-in id.
    auto slot = ownSlot(store, r, p, false);
    if (!slot) return refuse(206, p, "not the sender's slot");
    auto t = store.track(p.id, *slot);
    if (!t) return kError;
    return jsonReply(json{{"res", json{{"vote", std::to_string(t->likes)}}}});
  });
}

}  // namespace server
