// Requests 704 (store the rewarded-ad uses) and 705 (their daily reset).
#include "engine/codecs/Json.h"
#include "server/Requests.h"

namespace server {

void addRewardedRequests(GameServer& server) {
  server.onPlayer(704, [&store = server.store()](const Request& r, const Player& p) {
    const std::string* uses = r.get("rewardedUses");
    auto n = uses ? parseInteger(*uses) : std::nullopt;
    if (!n || *n < 0 || *n > 0xFFFFFF) return kError;
    std::int64_t day = r.now / 86400;
    auto stored = store.rewarded(p.id);
    store.transaction([&] { store.setRewarded(p.id, *n, stored ? stored->second : day); });
    return kOk;
  });

  // The first request of a UTC day resets the uses to -1, the game's default.
  server.onPlayer(705, [&store = server.store()](const Request& r, const Player& p) {
    std::int64_t day = r.now / 86400;
    auto stored = store.rewarded(p.id);
    bool reset = !stored || stored->second != day;
    std::int64_t uses = reset ? -1 : stored->first;
    if (reset) store.transaction([&] { store.setRewarded(p.id, -1, day); });
    engine::Json reply = engine::Json::object();
    reply["rewardedUses"] = uses;
    reply["t"] = r.now;
    reply["reset"] = reset;
    return Reply{200, reply.dump()};
  });
}

}  // namespace server
