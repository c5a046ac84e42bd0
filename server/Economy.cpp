/*
 * Turns the designer's JSON files into the refill price, quest rewards and season-pass cells that
 * requests are checked against, and converts the two state texts to lists and back.
 * EconomyConfig::load takes each part through readConfig, whose reader throws Unreadable with the
 * place of the fault; readConfig turns that into a log line and an empty optional, so one bad file
 * does not stop the others from loading. The season pass is the exception: it needs the car list
 * and the common decals first, because its cells are resolved against them. The state readers drop
 * what they cannot use instead of failing, so a text read and written again may come out shorter.
 */
#include "server/Economy.h"

#include <filesystem>
#include <limits>
#include <stdexcept>

#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "engine/codecs/Json.h"
#include "engine/storage/Files.h"
#include "server/Form.h"

namespace server {

using engine::Json;

// The range is tested before the cast, so 2147483648 gives nothing instead of wrapping to a
// negative number.
std::optional<int> readInt32(std::string_view text) {
  auto n = parseInteger(text);
  if (!n || *n < std::numeric_limits<int>::min() || *n > std::numeric_limits<int>::max()) return std::nullopt;
  return static_cast<int>(*n);
}

QuestStates readQuestStates(std::string_view text) {
  QuestStates out;
  if (text.empty()) return out;
  const auto p = engine::text::split(text, ';');  // as the game splits: a trailing ";" gives an empty part
  // The bound i + 1 keeps the value in range: "q_a;1;q_b" has three parts, so the pair at 0 is
  // read and the lone "q_b" at 2 is dropped.
  for (std::size_t i = 0; i + 1 < p.size(); i += 2) {
    auto value = readInt32(p[i + 1]);
    // A bad value leaves an earlier one for the same key alone: "q_a;1;q_a;x" keeps 1.
    if (!value) continue;
    bool seen = false;
    // Searching the list instead of using a map keeps the order of first appearance:
    // "q_a;1;q_b;0;q_a;2" gives q_a 2, then q_b 0.
    for (auto& [key, state] : out)
      if (key == p[i]) {
        state = *value;
        seen = true;
        break;
      }
    if (!seen) out.emplace_back(std::string(p[i]), *value);
  }
  return out;
}

// Nothing is escaped, so a key must not hold ";". Keys from readQuestStates cannot, as they were
// cut at that character.
std::string writeQuestStates(const QuestStates& states) {
  std::string out;
  for (const auto& [key, state] : states) {
    if (!out.empty()) out += ';';
    out += key;
    out += ';';
    out += std::to_string(state);
  }
  return out;
}

PassStates readPassStates(std::string_view text) {
  PassStates out;
  if (text.empty()) return out;
  const auto p = engine::text::split(text, ';');
  for (std::size_t i = 0; i + 2 < p.size(); i += 3) {
    // The label needs at least one character after the "r". A negative index that reads as an
    // integer is kept here, so whoever uses the row as an index must check its range first.
    if (p[i].size() < 2 || p[i][0] != 'r') continue;
    auto row = readInt32(p[i].substr(1));
    if (!row) continue;
    std::array<int, 2> states = {readInt32(p[i + 1]).value_or(0), readInt32(p[i + 2]).value_or(0)};
    bool seen = false;
    for (auto& r : out)
      if (r.row == *row) {
        r.states = states;
        seen = true;
        break;
      }
    if (!seen) out.push_back(PassRow{*row, states});
  }
  return out;
}

std::string writePassStates(const PassStates& states) {
  std::string out;
  for (const auto& r : states) {
    if (!out.empty()) out += ';';
    out += 'r' + std::to_string(r.row) + ';' + std::to_string(r.states[0]) + ';' + std::to_string(r.states[1]);
  }
  return out;
}

namespace {

// A designer file that does not hold what the server needs; the message says where.
struct Unreadable : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// `where` names the object, not the member, and appears only in the message. The result points
// into `object`, so the parsed document must outlive it; readConfig holds the document for the
// whole call of its reader.
const Json& member(const Json& object, const char* key, const std::string& where) {
  if (!object.is_object()) throw Unreadable(where + " is no object");
  auto it = object.find(key);
  if (it == object.end()) throw Unreadable(where + " has no \"" + key + "\"");
  return *it;
}

// Both bounds are inclusive.
std::int64_t integer(const Json& value, const std::string& where, std::int64_t lo, std::int64_t hi) {
  auto n = engine::jsonWholeNumber(value);
  if (!n || *n < lo || *n > hi) throw Unreadable(where + " is no integer in " + std::to_string(lo) + ".." + std::to_string(hi));
  return *n;
}

// A missing amount is 0, as the game's record reader leaves it.
std::int64_t amount(const Json& rewards, const char* key, const std::string& where) {
  if (!rewards.is_object()) throw Unreadable(where + " is no object");
  auto it = rewards.find(key);
  return it == rewards.end() ? 0 : integer(*it, where + "." + key, 0, kMaxAmount);
}

// The values are matched to the fields of Amounts by position. All five have the same type, so a
// swapped pair would still compile and pay out the wrong currency.
Amounts amounts(const Json& rewards, const std::string& where) {
  return Amounts{amount(rewards, "Nitro", where), amount(rewards, "Rewind", where), amount(rewards, "Gold", where),
                 amount(rewards, "Bucks", where), amount(rewards, "Nuts", where)};
}

const Json& array(const Json& value, const std::string& where) {
  if (!value.is_array()) throw Unreadable(where + " is no array");
  return value;
}

// `needs` names the requests that answer error without the file.
std::optional<Json> readJson(const std::string& dir, const char* file, const std::string& needs) {
  // The error_code form keeps the file check from throwing; a missing path or a directory ends in
  // the same log line as a failed read.
  std::string path = (std::filesystem::path(dir) / file).string();
  std::error_code ec;
  auto text = std::filesystem::is_regular_file(path, ec) ? engine::readTextFile(path) : std::nullopt;
  if (!text) {
    engine::Log::error("gameserver: cannot read " + path + "; " + needs + " answer error");
    return std::nullopt;
  }
  auto json = engine::parseJson(*text, file);
  if (!json) engine::Log::error("gameserver: " + path + " is no JSON; " + needs + " answer error");
  return json;
}

// The return type follows what the reader returns. The document dies when this function returns,
// so a reader must return copies and no references into it. Only Unreadable is caught; any other
// exception passes on to the caller of load.
template <class F>
auto readConfig(const std::string& dir, const char* file, const std::string& needs, F&& read)
    -> std::optional<decltype(read(Json()))> {
  auto json = readJson(dir, file, needs);
  if (!json) return std::nullopt;
  try {
    return read(*json);
  } catch (const Unreadable& e) {
    engine::Log::error(std::string("gameserver: ") + file + ": " + e.what() + "; " + needs + " answer error");
    return std::nullopt;
  }
}

// A name that is no string becomes an empty entry instead of being left out, because other data
// refers to these entries by position and a gap would shift the later ones.
std::vector<std::string> assetNames(const Json& list, const std::string& where) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < array(list, where).size(); ++i) {
    const Json& name = member(list[i], "name", where + "[" + std::to_string(i) + "]");
    out.push_back(name.is_string() ? name.get<std::string>() : std::string());
  }
  return out;
}

// What the car list holds for the season pass: per car its decals' asset names.
using CarPaints = std::vector<std::vector<std::string>>;

// The outer position is the car's position in the designer list, which resolveCell uses as the
// car's ID.
CarPaints readCars(const Json& j) {
  CarPaints out;
  const Json& cars = array(member(j, "Cars", "CarsContainer"), "CarsContainer.Cars");
  for (std::size_t i = 0; i < cars.size(); ++i) {
    std::string where = "CarsContainer.Cars[" + std::to_string(i) + "]";
    out.push_back(assetNames(member(cars[i], "Paints", where), where + ".Paints"));
  }
  return out;
}

// The cell's field and value as the game sends them when it is gathered (kinds: Bucks 0, Gold 1, Car 2,
// Wheels 3, Sign 4, Paint 5, Nuts 6, Nitro 7, Rewind 8).
PassCell resolveCell(int kind, const std::string& info, const CarPaints& cars, const std::vector<std::string>& decals) {
  // Indexed by kind. The null entries, 2 to 5, are no currencies and are resolved by the branches
  // below.
  static const char* currency[] = {"bucks", "gold", nullptr, nullptr, nullptr, nullptr, "nuts", "nitro", "rewind"};
  // Must stay ahead of the table access, which has exactly nine entries.
  if (kind < 0 || kind > 8) return {};
  if (currency[kind]) {
    auto n = parseInteger(info);
    if (!n || *n < 0 || *n > kMaxAmount) return {};
    // The number is written afresh with to_string, as passGather does with the value it receives,
    // so the two can be compared as text.
    return {currency[kind], std::to_string(*n)};
  }
  if (kind == 2) {
    auto car = parseInteger(info);
    if (!car || *car < 0 || *car >= static_cast<long long>(cars.size())) return {};
    return {"car", std::to_string(*car)};  // a car's ID is its position in the list
  }
  if (kind == 3 || kind == 4) {
    auto index = parseInteger(info);
    if (!index || *index < 0) return {};
    // Kind 3 with index 7 gives "3_7". Only the sign of the index is checked, as no list of wheels
    // or signs is loaded.
    return {"tune", (kind == 3 ? "3_" : "4_") + std::to_string(*index)};
  }
  // A paint: "car position _ index into that car's decals", granted as that decal of the common list.
  std::size_t cut = info.find('_');
  // For "2_0" the first decal of car 2 is looked up by name; if that name stands at position 5 of
  // the common list, the cell becomes "1_5". A decal that is not in the common list resolves to
  // nothing, and of equal names the first one counts.
  if (cut == std::string::npos) return {};
  auto car = parseInteger(std::string_view(info).substr(0, cut));
  auto paint = parseInteger(std::string_view(info).substr(cut + 1));
  if (!car || !paint || *car < 0 || *car >= static_cast<long long>(cars.size())) return {};
  const auto& paints = cars[static_cast<std::size_t>(*car)];
  if (*paint < 0 || *paint >= static_cast<long long>(paints.size())) return {};
  for (std::size_t i = 0; i < decals.size(); ++i)
    if (decals[i] == paints[static_cast<std::size_t>(*paint)]) return {"tune", "1_" + std::to_string(i)};
  return {};
}

}  // namespace

EconomyConfig EconomyConfig::load(const std::string& dir) {
  EconomyConfig c;
  c.refillPrice = readConfig(dir, "FuelSettings.json", "fuel refills", [](const Json& j) {
    return integer(member(j, "RefillPrice", "FuelSettings"), "FuelSettings.RefillPrice", 0, kMaxAmount);
  });
  c.quests = readConfig(dir, "QuestConfigSO.json", "requests 701 and 702", [](const Json& j) {
    QuestConfig q;
    const Json& all = array(member(j, "allQuests", "QuestConfigSO"), "QuestConfigSO.allQuests");
    for (std::size_t i = 0; i < all.size(); ++i) {
      std::string where = "QuestConfigSO.allQuests[" + std::to_string(i) + "]";
      const Json& id = member(all[i], "questID", where);
      // An id with ";" would break the joined state text, and "m" is taken by the main reward. The
      // string test has to come first: get<std::string>() on another type throws an exception that
      // readConfig does not catch.
      if (!id.is_string() || id.get<std::string>().empty() || id.get<std::string>().find(';') != std::string::npos ||
          id.get<std::string>() == "m")
        throw Unreadable(where + ".questID is no quest id");
      // Grants are recorded by id, so two quests sharing one could not be told apart when claimed.
      for (const auto& [other, reward] : q.quests)
        if (other == id.get<std::string>()) throw Unreadable(where + ".questID \"" + other + "\" is there twice");
      q.quests.emplace_back(id.get<std::string>(), amounts(member(all[i], "Rewards", where), where + ".Rewards"));
    }
    const Json& main = member(j, "MainRewardForDailyQuests", "QuestConfigSO");
    q.mainReward = amounts(member(main, "Rewards", "QuestConfigSO.MainRewardForDailyQuests"),
                           "QuestConfigSO.MainRewardForDailyQuests.Rewards");
    return q;
  });
  const std::string pass = "requests 703";
  auto cars = readConfig(dir, "CarsContainer.json", pass, readCars);
  auto decals = readConfig(dir, "ColorsContainer.json", pass, [](const Json& j) {
    return assetNames(member(j, "CommonPaints", "ColorsContainer"), "ColorsContainer.CommonPaints");
  });
  // If either list failed, the pass file is not even opened and c.pass stays empty, which makes
  // request 703 answer error.
  if (cars && decals)
    c.pass = readConfig(dir, "SeasonPassConfig.json", pass, [&](const Json& j) {
      std::vector<std::array<PassCell, 2>> rows;
      const Json& levels = array(member(j, "Rewards", "SeasonPassConfig"), "SeasonPassConfig.Rewards");
      for (std::size_t i = 0; i < levels.size(); ++i) {
        std::string where = "SeasonPassConfig.Rewards[" + std::to_string(i) + "].Rewards";
        const Json& cells = array(member(levels[i], "Rewards", where), where);
        // Cells after the second are ignored.
        if (cells.size() < 2) throw Unreadable(where + " holds fewer than two rewards");
        std::array<PassCell, 2> row;
        for (std::size_t k = 0; k < 2; ++k) {
          std::string at = where + "[" + std::to_string(k) + "]";
          int kind = static_cast<int>(integer(member(cells[k], "RewardType", at), at + ".RewardType", 0, 8));
          std::string info = engine::jsonAsText(member(cells[k], "Info", at));
          // A cell that resolves to nothing is logged but keeps its place, so row and position
          // still match the indexes in the game's state text and the rest of the pass stays
          // usable.
          row[k] = resolveCell(kind, info, *cars, *decals);
          if (row[k].field.empty())
            engine::Log::error("gameserver: " + at + " (kind " + std::to_string(kind) + ", Info \"" + info +
                               "\") names nothing; that cell is never granted");
        }
        rows.push_back(std::move(row));
      }
      return rows;
    });
  return c;
}

}  // namespace server
