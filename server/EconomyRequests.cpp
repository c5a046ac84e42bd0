// The economy: the fuel side of request 700, the daily quests (701 day check, 702 save and claim) and
// the season-pass cells (703). Grants are checked against the designer data (--config) and recorded in
// the transaction that changes the totals, so a request sent again is never granted twice.
#include <algorithm>

#include "engine/base/Log.h"
#include "engine/codecs/Json.h"
#include "server/Requests.h"

namespace server {

namespace {

// Seconds in a day. Day numbers are r.now / kDay rounded down: 172799 falls in day 1, 172800 in
// day 2.
constexpr std::int64_t kDay = 86400;

// The stored totals the grants add to, by their profile keys.
struct Totals {
  std::int64_t bucks = 0, gold = 0, nuts = 0, nitro = 0, rewind = 0;
};

// A stored total; one that is missing counts as `fallback`, one that does not read as well (logged).
std::int64_t storedInteger(Store& store, const Player& p, const char* key, std::int64_t fallback = 0) {
  // An empty stored text counts as missing and is not logged.
  std::string text = store.profileValue(p.id, key);
  if (text.empty()) return fallback;
  auto n = parseInteger(text);
  if (!n) {
    engine::Log::warning("gameserver: player " + std::to_string(p.id) + "'s stored \"" + key + "\" is no integer (" +
                         text.substr(0, 32) + "); counted as " + std::to_string(fallback));
    return fallback;
  }
  return *n;
}

// Filled by position in the order of Totals, which differs from that of Amounts: money1 holds the
// bucks and money3 the gold.
Totals storedTotals(Store& store, const Player& p) {
  return Totals{storedInteger(store, p, "money1"), storedInteger(store, p, "money3"), storedInteger(store, p, "nuts"),
                storedInteger(store, p, "nitro"), storedInteger(store, p, "rewind")};
}

// Adds a grant to the totals and stores the ones it changes.
Totals grant(Store& store, const Player& p, const Amounts& a) {
  // Reads the totals afresh and writes them back, so it must run inside the caller's transaction,
  // together with the record of the grant.
  Totals t = storedTotals(store, p);
  auto add = [&](std::int64_t& total, std::int64_t amount, const char* key) {
    // An untouched total is not written, so a missing profile key stays missing.
    if (amount == 0) return;
    // A negative stored total is raised to 0 before the amount is added, and the sum stops at the
    // limit: 2147483600 plus 100 is stored as 2147483647.
    total = std::clamp<std::int64_t>(std::max<std::int64_t>(total, 0) + amount, 0, kMaxTotal);
    store.setProfile(p.id, key, std::to_string(total));
  };
  add(t.bucks, a.bucks, "money1");
  add(t.gold, a.gold, "money3");
  add(t.nuts, a.nuts, "nuts");
  add(t.nitro, a.nitro, "nitro");
  add(t.rewind, a.rewind, "rewind");
  return t;
}

void putTotals(engine::Json& reply, const Totals& t) {
  reply["bucks"] = t.bucks;
  reply["gold"] = t.gold;
  reply["nuts"] = t.nuts;
  reply["nitro"] = t.nitro;
  reply["rewind"] = t.rewind;
}

// An amount field of a claim: an integer 0..kMaxAmount.
std::optional<std::int64_t> amountField(const Request& r, const char* key) {
  const std::string* v = r.get(key);
  auto n = v ? parseInteger(*v) : std::nullopt;
  if (!n || *n < 0 || *n > kMaxAmount) return std::nullopt;
  return *n;
}

// The quest set's day: the day of the player's last day start (request 701), else today. A claim sent
// after midnight but before the new day's 701 still counts against the set the game shows.
std::int64_t questDayOf(Store& store, const Request& r, const Player& p) {
  // If the last 701 came on day 100, a claim sent on day 101 before the next 701 is still checked
  // and recorded under day 100.
  return store.questDay(p.id).value_or(r.now / kDay);
}

// The first check on a new day stores the day and erases the quest states in one transaction.
// Later checks on that day find it stored, answer reset false and leave the progress alone.
Reply dayCheck(const GameServer& server, Store& store, const Request& r, const Player& p) {
  if (!server.settings().economy.quests) return kError;
  const std::int64_t today = r.now / kDay;
  auto stored = store.questDay(p.id);
  const bool reset = !stored || *stored != today;
  if (reset)
    store.transaction([&] {
      store.startQuestDay(p.id, today);
      store.deleteProfile(p.id, "questCompl");
    });
  engine::Json reply = engine::Json::object();
  reply["t"] = r.now;
  // The start of the day in seconds: at 172900 the day is 2 and this is 172800.
  reply["qt"] = today * kDay;
  reply["reset"] = reset;
  return Reply{200, reply.dump()};
}

// Stores the quest states and grants at most one claim. The request does not say which quest is
// claimed, so it is found by its amounts: the reward must equal the claim and the quest must be
// shown claimed. A claim that matches nothing still saves the states.
Reply questSave(const GameServer& server, Store& store, const Request& r, const Player& p) {
  const auto& config = server.settings().economy.quests;
  if (!config) return kError;
  const std::string* text = r.get("questCompl");
  if (!text || text->size() > kMaxStatesText) return kError;
  Amounts claim;
  // The request spells this field "rewinds", while the profile and the reply use "rewind".
  std::pair<std::int64_t*, const char*> fields[] = {{&claim.nitro, "nitro"}, {&claim.rewind, "rewinds"},
                                                    {&claim.gold, "gold"}, {&claim.bucks, "bucks"},
                                                    {&claim.nuts, "nuts"}};
  for (auto& [out, key] : fields) {
    auto n = amountField(r, key);
    if (!n) return kError;
    *out = *n;
  }

  QuestStates states = readQuestStates(*text);
  auto stateOf = [&](const std::string& id) {
    for (const auto& [key, state] : states)
      if (key == id) return state;
    // A quest missing from the text gets -1, so it counts neither as done (above 0) nor as claimed
    // (2).
    return -1;
  };
  const std::int64_t day = questDayOf(store, r, p);
  std::set<std::string> granted = store.questGrants(p.id, day);

  // The quest being claimed: shown claimed (2) with the claim's amounts; "m" once every quest is done.
  std::string claimed, alreadyGranted;
  // All amounts 0 means a plain save without a claim.
  if (!claim.zero()) {
    std::vector<std::pair<std::string, Amounts>> candidates = config->quests;
    // Two checks are needed: each entry of the text other than "m" must be above 0, and each
    // configured quest must be present and above 0. The first alone would accept an empty text.
    bool allDone = std::all_of(states.begin(), states.end(), [](const auto& s) { return s.first == "m" || s.second > 0; });
    for (const auto& [id, reward] : config->quests) allDone = allDone && stateOf(id) > 0;
    // Added last, so a daily quest with the same amounts is matched before the main reward.
    if (allDone) candidates.emplace_back("m", config->mainReward);
    for (const auto& [id, reward] : candidates) {
      // Quests may share a reward. If two give 50 gold, both are shown claimed and the first is
      // already granted, the search notes the first and goes on to claim the second.
      if (reward != claim || stateOf(id) != 2) continue;
      if (!granted.count(id)) {
        claimed = id;
        break;
      }
      if (alreadyGranted.empty()) alreadyGranted = id;
    }
  }

  // Filled only for a claim, new or repeated. After a plain save or an unmatched claim the reply
  // carries zeros, not the player's balances.
  Totals totals;
  store.transaction([&] {
    // The payment and its record belong in one transaction: a payment without the record could be
    // repeated, and a record without the payment would block the claim for that day.
    if (!claimed.empty()) {
      totals = grant(store, p, claim);
      store.addQuestGrant(p.id, day, claimed, r.now);
      // Must come before the loop below, which would otherwise set the quest just claimed back to
      // 1.
      granted.insert(claimed);
    } else if (!alreadyGranted.empty()) {
      totals = storedTotals(store, p);
    }
    // What the server has not granted is not claimed: a later login shows it ready again.
    for (auto& [key, state] : states)
      if (state == 2 && !granted.count(key)) state = 1;
    store.setProfile(p.id, "questCompl", writeQuestStates(states));
  });
  if (!claimed.empty())
    engine::Log::info("gameserver: player " + std::to_string(p.id) + " claimed quest " + claimed + ": totals gold " +
                      std::to_string(totals.gold) + " bucks " + std::to_string(totals.bucks) + " nuts " +
                      std::to_string(totals.nuts) + " nitro " + std::to_string(totals.nitro) + " rewind " +
                      std::to_string(totals.rewind));
  else if (!alreadyGranted.empty())
    engine::Log::info("gameserver: player " + std::to_string(p.id) + " claimed quest " + alreadyGranted +
                      ": already granted");
  engine::Json reply = engine::Json::object();
  reply["t"] = r.now;
  putTotals(reply, totals);
  return Reply{200, reply.dump()};
}

// Grants one season-pass cell. The request holds the whole state text and one reward but not the
// cell, so the cell is found by comparing the reward with the configured cells shown as gathered.
// Grants are kept per row and position, with no day, unlike those of the quests.
Reply passGather(const GameServer& server, Store& store, const Request& r, const Player& p) {
  const auto& rows = server.settings().economy.pass;
  if (!rows) return kError;
  const std::string* text = r.get("states");
  if (!text || text->size() > kMaxStatesText) return kError;
  // Exactly one reward field, read by its kind.
  static const char* kRewardFields[] = {"bucks", "gold", "nuts", "nitro", "rewind", "car", "tune"};
  std::string field, value;
  for (const char* key : kRewardFields) {
    const std::string* v = r.get(key);
    if (!v) continue;
    // A second reward field makes the request ambiguous, so it is refused.
    if (!field.empty()) return kError;
    field = key;
    value = *v;
  }
  if (field.empty()) return kError;
  if (field == "tune") {
    // A tune value such as "1_3" is no integer; it is only limited in length here and must later
    // equal a configured cell's text exactly.
    if (value.size() > 32) return kError;
  } else {
    auto n = parseInteger(value);
    if (!n || *n < 0 || *n > (field == "car" ? static_cast<long long>(GameServer::kMaxCarIndex) : kMaxAmount))
      return kError;
    // Brings the number into the form that resolveCell stores, since the match below compares
    // text.
    value = std::to_string(*n);
  }

  PassStates states = readPassStates(*text);
  std::set<std::pair<int, int>> granted = store.passGrants(p.id);
  // The cell shown gathered (2) whose configured reward is the one sent; of several (a text sent again),
  // the first one not yet granted.
  std::optional<std::pair<int, int>> cell, grantedBefore;
  for (const auto& s : states) {
    // Rows outside the configuration are skipped before they are used as an index. They stay in
    // `states` and are written back with the rest.
    if (s.row < 0 || s.row >= static_cast<int>(rows->size())) continue;
    for (int position = 0; position < 2 && !cell; ++position) {
      const PassCell& c = (*rows)[static_cast<std::size_t>(s.row)][static_cast<std::size_t>(position)];
      if (s.states[static_cast<std::size_t>(position)] != 2 || c.field.empty() || c.field != field || c.value != value)
        continue;
      // A granted cell is only remembered and the search goes on. With two cells of "gold" "20"
      // shown gathered and the first one granted, the second is chosen.
      if (granted.count({s.row, position})) {
        if (!grantedBefore) grantedBefore = std::make_pair(s.row, position);
      } else
        cell = std::make_pair(s.row, position);
    }
    if (cell) break;
  }
  // Unlike an unmatched quest claim, this stores nothing, not even the states.
  if (!cell && !grantedBefore) {
    engine::Log::warning("gameserver: player " + std::to_string(p.id) + " asked for season-pass reward " + field + " " +
                         value + " that no gathered cell holds");
    return kError;
  }

  Totals totals;
  std::string stored;
  store.transaction([&] {
    if (cell) {
      Amounts a;
      // A car or tune moves no total: grant() gets all zeros, writes nothing and returns the
      // stored totals for the reply, and the grant record is what remains. For the other fields
      // the text was already parsed above, so the dereference holds.
      auto n = field == "car" || field == "tune" ? 0 : *parseInteger(value);
      if (field == "bucks") a.bucks = n;
      if (field == "gold") a.gold = n;
      if (field == "nuts") a.nuts = n;
      if (field == "nitro") a.nitro = n;
      if (field == "rewind") a.rewind = n;
      totals = grant(store, p, a);
      store.addPassGrant(p.id, cell->first, cell->second, r.now);
      granted.insert(*cell);
    } else {
      totals = storedTotals(store, p);
    }
    // With the new cell already in `granted`, each other cell shown gathered without a grant goes
    // back to 1.
    for (auto& s : states)
      for (int position = 0; position < 2; ++position)
        if (s.states[static_cast<std::size_t>(position)] == 2 && !granted.count({s.row, position}))
          s.states[static_cast<std::size_t>(position)] = 1;
    stored = writePassStates(states);
    store.setProfile(p.id, "seasonPass1", stored);
  });
  // One of the two is set here, as the case with neither has returned above.
  const auto& logged = cell ? cell : grantedBefore;
  engine::Log::info("gameserver: player " + std::to_string(p.id) + " gathered season-pass row " +
                    std::to_string(logged->first) + (logged->second ? " premium: " : " free: ") + field + " " + value +
                    (cell ? "" : ", already granted"));
  engine::Json reply = engine::Json::object();
  reply["t"] = r.now;
  // The corrected text as stored, which may differ from the one the game sent.
  reply["states"] = stored;
  putTotals(reply, totals);
  return Reply{200, reply.dump()};
}

}  // namespace

// Decides whether a fuel write is accepted and whether it costs Gold, but stores nothing; no value
// means refused. The caller must have made sure that "fuel" is present, as it is dereferenced
// without a test.
std::optional<FuelWrite> checkFuelWrite(const GameServer& server, Store& store, const Request& r, const Player& p) {
  auto fuel = parseInteger(*r.get("fuel"));
  if (!fuel || *fuel < 0 || *fuel > kFullTank) return std::nullopt;
  FuelWrite write;
  const std::string* reason = r.get("reason");
  if (reason && *reason == "full_recharge") {
    const auto& price = server.settings().economy.refillPrice;
    if (!price) {
      engine::Log::warning("gameserver: a fuel refill without a refill price (FuelSettings.json) is refused");
      return std::nullopt;
    }
    // A refill sent again finds the tank full and is not charged twice.
    write.refill = storedInteger(store, p, "fuel", kFullTank) < kFullTank;
    write.price = *price;
  }
  return write;
}

// Stores the timer and takes the refill price. The fuel value is only logged here, and no
// transaction is opened, so both are left to the caller.
void applyFuelWrite(Store& store, const Request& r, const Player& p, const FuelWrite& write) {
  store.setProfile(p.id, "fuelTimer", std::to_string(r.now));
  std::string line = "gameserver: player " + std::to_string(p.id) + " stored fuel " + *r.get("fuel") + ", timer " +
                     std::to_string(r.now);
  if (write.refill) {
    // The balance stops at 0: with 30 Gold and a price of 50 the refill goes through and 0 is
    // left.
    const std::int64_t after = std::max<std::int64_t>(storedInteger(store, p, "money3") - write.price, 0);
    store.setProfile(p.id, "money3", std::to_string(after));
    line += ", charged " + std::to_string(write.price) + " Gold";
  }
  engine::Log::info(line);
}

// Both times are the request's own, the same value that applyFuelWrite stores as the timer for
// that request.
Reply fuelReply(const Request& r) {
  engine::Json reply = engine::Json::object();
  reply["t"] = r.now;
  reply["fuelTime"] = r.now;
  return Reply{200, reply.dump()};
}

// The handlers keep a reference to the server, so it must outlive them.
void addEconomyRequests(GameServer& server) {
  server.onPlayer(701, [&server](const Request& r, const Player& p) { return dayCheck(server, server.store(), r, p); });
  server.onPlayer(702, [&server](const Request& r, const Player& p) { return questSave(server, server.store(), r, p); });
  server.onPlayer(703, [&server](const Request& r, const Player& p) { return passGather(server, server.store(), r, p); });
}

}  // namespace server
