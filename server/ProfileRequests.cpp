// Request 700: profile values, per-car records, and the fields that only explain a change.
#include <set>

#include "server/Requests.h"

namespace server {

namespace {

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

// A plain decimal 0..max: digits only, no sign, no blanks.
bool decimalUpTo(std::string_view v, long long max) {
  if (v.empty() || v.size() > 10) return false;
  long long n = 0;
  for (char c : v) {
    if (c < '0' || c > '9') return false;
    n = n * 10 + (c - '0');
  }
  return n <= max;
}

// `count` integers -1..max joined by ";".
bool integersFrom(std::string_view v, std::size_t count, long long max) {
  std::size_t parts = 0;
  while (true) {
    const std::size_t cut = v.find(';');
    std::string_view one = v.substr(0, cut);
    if (++parts > count) return false;
    if (one != "-1" && !decimalUpTo(one, max)) return false;
    if (cut == std::string_view::npos) break;
    v.remove_prefix(cut + 1);
  }
  return parts == count;
}

// Three groups of '0' and '1' flags (decals, wheels, signs), each one flag per item at most.
bool tuneFlagsRead(std::string_view v) {
  std::size_t groups = 0;
  while (true) {
    const std::size_t cut = v.find(';');
    std::string_view one = v.substr(0, cut);
    if (++groups > 3) return false;
    if (one.size() > GameServer::kMaxItemIndex + 1 || one.find_first_not_of("01") != std::string_view::npos) return false;
    if (cut == std::string_view::npos) break;
    v.remove_prefix(cut + 1);
  }
  return groups == 3;
}

// The values the garage writes that other players' data and the next login read back: the applied car,
// the owned-car flags (one '0' or '1' per car), a car's packed upgrade steps (one byte per stat), its
// look, and the owned parts.
bool garageValueReads(std::string_view k, std::string_view v) {
  if (k == "car") return decimalUpTo(v, GameServer::kMaxCarIndex);
  if (k == "bought_cars")
    return v.size() <= GameServer::kMaxCarIndex + 1 && v.find_first_not_of("01") == std::string_view::npos;
  if (k.size() >= 2 && k[0] == 'i' && isCarKey(k)) return decimalUpTo(v, 0xFFFFFF);
  // A car's look (five item indices, -1 for never chosen) and its body colour and neon pair; the owned
  // decals, wheels and signs.
  if (k.size() >= 2 && k[0] == 'c' && isCarKey(k)) return integersFrom(v, 5, GameServer::kMaxItemIndex);
  if (k.size() >= 2 && k[0] == 'b' && isCarKey(k)) return integersFrom(v, 2, GameServer::kMaxItemIndex);
  if (k == "bought_tune") return tuneFlagsRead(v);
  return true;
}

bool isEnvelope(std::string_view k) { return k == "requestCode" || k == "token" || k == "id" || k == "sig"; }

// The cap of a field by where it is kept: the nickname as request 400 caps it, other profile values and
// per-car records at 16 KiB, the log of changes at 4 KiB.
std::size_t capOf(const std::string& key) {
  if (key == "name") return GameServer::kMaxName;
  if (profileKeys().count(key) || isCarKey(key)) return GameServer::kMaxProfileValue;
  return GameServer::kMaxChangeValue;
}

Reply setProfile(const GameServer& server, Store& store, const Request& r, const Player& p) {
  // A fuel write ("fuel" 0..20) also restarts the free-fuel timer and may charge a refill.
  std::optional<FuelWrite> fuel;
  if (r.get("fuel")) {
    fuel = checkFuelWrite(server, store, r, p);
    if (!fuel) return kError;
  }
  std::int64_t cars = store.carCount(p.id);
  std::set<std::string> carKeys;
  for (auto& [k, v] : store.cars(p.id)) carKeys.insert(k);
  // Every cap is checked before anything is written, so a refused request changes nothing.
  for (const auto& [k, v] : r.fields) {
    if (isEnvelope(k)) continue;
    if (v.size() > capOf(k)) return kError;
    if (!garageValueReads(k, v)) return kError;
    if (isCarKey(k) && !carKeys.count(k) && ++cars > GameServer::kMaxCars) return kError;
  }
  store.transaction([&] {
    for (const auto& [k, v] : r.fields) {
      if (isEnvelope(k)) continue;
      if (profileKeys().count(k))
        store.setProfile(p.id, k, v);
      else if (isCarKey(k))
        store.setCar(p.id, k, v);
      else
        store.logChange(p.id, r.now, r.code, k, v);  // "reason", "cBucks" and the like only explain a change
    }
    if (fuel) applyFuelWrite(store, r, p, *fuel);
  });
  return fuel ? fuelReply(r) : kOk;
}

}  // namespace

void addProfileRequests(GameServer& server) {
  server.onPlayer(700, [&server](const Request& r, const Player& p) { return setProfile(server, server.store(), r, p); });
}

}  // namespace server
