#include "core/server/ServerPrefs.h"

#include <algorithm>

#include "core/config/CarParts.h"
#include "core/config/CarsContainer.h"
#include "core/config/ConfigContainer.h"
#include "core/config/LocalLevelsContainer.h"
#include "core/server/DefaultValues.h"
#include "engine/base/Error.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "engine/storage/KeyValueStore.h"

ServerPrefs::LoadedFlag ServerPrefs::PrefsLoaded;
engine::Event<> ServerPrefs::OnPrefsApplied;
bool ServerPrefs::LocalPrefsWritten = false;

namespace {

engine::KeyValueStore& store() { return engine::KeyValueStore::global(); }


bool isBlank(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });
}

// An older-version flag: 1 means owned (or opened).
bool oldFlag(const std::string& key) { return store().getInt(key, 0) == 1; }

template <class Item>
std::string ownedFlags(const std::vector<Item>& items, int type) {
  std::string out;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const Item& item = items[i];
    const std::string suffix = engine::text::format("{0}_{1}", type, static_cast<int>(i));
    bool owned = (item.Price == 0 && !item.Hidden) || oldFlag("bought_car_tune_" + suffix) ||
                 oldFlag("unlocked_car_tune_" + suffix);
    out += owned ? '1' : '0';
  }
  return out;
}

}  // namespace

const char* ServerPrefs::ToString(GoldSendingReason reason) {
  switch (reason) {
    case GoldSendingReason::init: return "init";
    case GoldSendingReason::pack: return "pack";
    case GoldSendingReason::finish: return "finish";
    case GoldSendingReason::revard: return "revard";
    case GoldSendingReason::questReward: return "questReward";
  }
  return "init";
}

const std::vector<ServerPrefs::KeyPair>& ServerPrefs::serverKeyClientKey() {
  static const std::vector<KeyPair> map = {
      {"money3", "cur_gold", true},
      {"nuts", "cur_nuts", true},
      {"money1", "cur_bucks", true},
      {"name", "nickname", false},
      {"bought_cars", "bought_cars", false},
      {"bought_tune", "bought_tunes", false},
      {"car", "car", true},
      {"fuel", "fuel_amount", true},
      {"fuelTimer", "fuel_free_saved_timer", false},
      {"rewards", "open_rewards", false},
      {"rewind", "rewinds", true},
      {"nitro", "nitro", true},
      {"questCompl", "quests_states", false},
      {"seasonPass1", "season_pass_reward_states", false},
  };
  return map;
}

const ServerPrefs::KeyPair* ServerPrefs::ByServerKey(std::string_view serverKey) {
  for (const auto& p : serverKeyClientKey())
    if (p.server == serverKey) return &p;
  return nullptr;
}

const ServerPrefs::KeyPair* ServerPrefs::ByClientKey(std::string_view clientKey) {
  for (const auto& p : serverKeyClientKey())
    if (p.client == clientKey) return &p;
  return nullptr;
}

ServerPrefs::LoadedFlag& ServerPrefs::LoadedFlag::operator=(bool value) {
  value_ = value_ || value;  // never cleared
  if (value) OnPrefsApplied.invoke();
  return *this;
}

void ServerPrefs::SendProfile(ServerFields fields, ServerCallback cb) {
  ServerScript* client = ServerScript::Instance.get();
  if (!client) {
    engine::Log::warning("No server client: profile values not sent");
    return;
  }
  client->Request(700, std::move(fields), std::move(cb));
}

// --- migration ---------------------------------------------------------------------------------

int ServerPrefs::Def_GetGold() { return store().getInt("cur_gold", 0); }
int ServerPrefs::Def_GetNuts() { return store().getInt("cur_nuts", 0); }
int ServerPrefs::Def_GetBucks() { return store().getInt("cur_bucks", DefaultValues::BUCKS); }

std::string ServerPrefs::Def_GetBoughtCars() {
  auto* cc = ConfigContainer::GetConfigFile<CarsContainer>();
  if (!cc) return {};
  std::string out;
  for (const Car& car : cc->Cars) {
    bool owned = (car.Price == 0 && !car.Hidden) || oldFlag("bought_car_" + car.Name) || oldFlag("unlocked_car_" + car.Name);
    out += owned ? '1' : '0';
  }
  return out;
}

std::string ServerPrefs::Def_GetBoughtTunes() {
  auto* colors = ConfigContainer::GetConfigFile<ColorsContainer>();
  auto* wheels = ConfigContainer::GetConfigFile<WheelsContainer>();
  auto* signs = ConfigContainer::GetConfigFile<SignsContainer>();
  std::string out = colors ? ownedFlags(colors->CommonPaints, 1) : std::string();
  out += ";";
  out += wheels ? ownedFlags(wheels->Wheels, 3) : std::string();
  out += ";";
  out += signs ? ownedFlags(signs->CarSigns, 4) : std::string();
  return out;
}

ServerPrefs::CarsConfigs ServerPrefs::Def_GetCarsConfigs() {
  CarsConfigs out;
  auto* cc = ConfigContainer::GetConfigFile<CarsContainer>();
  if (!cc) return out;
  auto* colors = ConfigContainer::GetConfigFile<ColorsContainer>();

  // Older ratings: a JSON object from car number to rating.
  std::optional<engine::Json> upgrades;
  if (store().hasKey("car_upgrades")) {
    upgrades = engine::parseJson(store().getString("car_upgrades"), "car_upgrades");
    if (upgrades && !upgrades->is_object()) {
      engine::Log::warning("Stored car_upgrades is not a JSON object; older ratings are ignored");
      upgrades.reset();
    }
  }

  const std::size_t count = cc->Cars.size();
  for (std::size_t i = 0; i < count; ++i) {
    const Car& car = cc->Cars[i];
    const std::string id = std::to_string(i);
    const std::string sep = i + 1 < count ? "," : "";
    const int colorPaints = store().getInt(car.Name + "color_paints", 0);
    const int lights = store().getInt(car.Name + "lights", 0);
    const int colorsIndex = store().getInt(car.Name + "colors", 0);
    const int wheels = store().getInt(car.Name + "wheels", 0);
    const int signs = store().getInt(car.Name + "signs", 0);

    if (colorPaints >= 1 || lights >= 1 || colorsIndex >= 1 || wheels >= 1 || signs >= 1) {
      int decal = -1;
      const PartLink* paint = engine::checkedAt(car.Paints, colorsIndex);
      if (paint && colors) decal = colors->GetPartsIndexByName(paint->name);
      else if (!paint)
        engine::Log::warning(engine::text::format("Stored decal {0} of {1} is outside its paints; the default stays",
                                                  colorsIndex, car.Name));
      out.customizations += engine::text::format("c{0};{1};{2};{3};{4};{5}{6}", id, colorPaints, lights, decal,
                                                 wheels, signs, sep);
    }
    if (colorPaints >= 1 || lights >= 1) out.boughts += engine::text::format("b{0};{1};{2}{3}", id, colorPaints, lights, sep);

    int rating = 0;
    if (upgrades && upgrades->contains(id)) {
      int old = 0;
      if (engine::text::tryParse(engine::jsonAsText((*upgrades)[id]), old) && old != car.Rating) rating = old;
    }
    if (rating >= 1) out.ratings += engine::text::format("r{0};{1}{2}", id, rating, sep);
  }
  return out;
}

void ServerPrefs::WritePrefs() {
  auto& s = store();
  // Each current-format key is built only when absent: a stored value is the player's, never the
  // migration's to replace.
  if (!s.hasKey("cur_gold")) s.setInt("cur_gold", Def_GetGold());
  if (!s.hasKey("cur_nuts")) s.setInt("cur_nuts", Def_GetNuts());
  if (!s.hasKey("cur_bucks")) s.setInt("cur_bucks", Def_GetBucks());
  if (!s.hasKey("bought_cars")) s.setString("bought_cars", Def_GetBoughtCars());
  if (!s.hasKey("bought_tunes")) s.setString("bought_tunes", Def_GetBoughtTunes());
  const bool needCars = !s.hasKey("cars_customizations") || !s.hasKey("cars_boughts") || !s.hasKey("cars_ratings");
  if (needCars) {
    CarsConfigs configs = Def_GetCarsConfigs();
    if (!s.hasKey("cars_customizations")) s.setString("cars_customizations", configs.customizations);
    if (!s.hasKey("cars_boughts")) s.setString("cars_boughts", configs.boughts);
    if (!s.hasKey("cars_ratings")) s.setString("cars_ratings", configs.ratings);
  }
  LocalPrefsWritten = true;
}

// --- whole-profile send ------------------------------------------------------------------------

void ServerPrefs::GetCarsConfigs(ServerFields& fields, const std::string& text) {
  if (isBlank(text)) return;
  for (const std::string& record : engine::text::split(text, ',', true)) {
    std::size_t at = record.find(';');
    // A key is a record letter and a car number; anything else would name another profile field.
    const bool carKey = at != std::string::npos && at >= 2 && std::string_view("cbri").find(record[0]) != std::string_view::npos &&
                        std::all_of(record.begin() + 1, record.begin() + static_cast<std::ptrdiff_t>(at),
                                    [](char c) { return c >= '0' && c <= '9'; });
    if (!carKey) {
      engine::Log::warning("Skipped a per-car record without a car key: " + record);
      continue;
    }
    fields[record.substr(0, at)] = record.substr(at + 1);
  }
}

void ServerPrefs::SendDefaultPrefs() {
  auto& s = store();
  ServerFields fields;
  fields["money3"] = std::to_string(s.getInt("cur_gold", 0));
  fields["reason"] = ToString(GoldSendingReason::init);
  fields["nuts"] = std::to_string(s.getInt("cur_nuts", 0));
  fields["money1"] = std::to_string(s.getInt("cur_bucks", DefaultValues::BUCKS));
  fields["name"] = s.getString("nickname", "");
  fields["bought_cars"] = s.getString("bought_cars", "");
  fields["bought_tune"] = s.getString("bought_tunes", "");
  fields["car"] = std::to_string(s.getInt("car", DefaultValues::LAST_CAR));
  fields["tutorial"] = std::to_string(s.getInt("tutorial_finished", 0));
  GetCarsConfigs(fields, s.getString("cars_customizations", ""));
  GetCarsConfigs(fields, s.getString("cars_boughts", ""));
  GetCarsConfigs(fields, s.getString("cars_ratings", ""));
  SendProfile(std::move(fields), [](const std::string&) { engine::Log::info("Default prefs sent"); });
}

// --- server values over local ones ---------------------------------------------------------------

void ServerPrefs::LoadServerPrefs(const engine::Json& r) {
  if (!r.is_object()) {
    engine::Log::error("Passed value is not a JSON object. Prefs are not loaded");
    return;
  }
  for (const auto& [key, value] : r.items()) {
    if (key == "registerTime") continue;
    GetClientKeys(key, value);
  }
}

void ServerPrefs::GetClientKeys(const std::string& key, const engine::Json& value) {
  const KeyPair* pair = ByServerKey(key);
  if (!pair) {
    engine::Log::warning("Warning during setting prefs. No defined client key for a server " + key + " key.");
    return;
  }
  SetPrefs(std::string(pair->client), engine::jsonAsText(value));
}

void ServerPrefs::SetPrefs(const std::string& clientKey, const std::string& serverValue) {
  if (serverValue.empty() || serverValue == "-1" || serverValue == "0") return;
  const KeyPair* pair = ByClientKey(clientKey);
  if (pair && pair->integer) {
    int v = 0;
    if (!engine::text::tryParse(serverValue, v)) {
      engine::Log::warning("Server value \"" + serverValue + "\" of " + clientKey +
                           " is not an integer; the local value stays");
      return;
    }
    store().setInt(clientKey, v);
    return;
  }
  store().setString(clientKey, serverValue);
  if (clientKey == "nickname") store().setInt("tutorial_finished", 1);
}

void ServerPrefs::LoadPrefsConfigs(const engine::Json& up) {
  if (up.is_null()) return;
  const std::string text = engine::jsonAsText(up);
  if (text.size() <= 2) return;
  std::optional<engine::Json> parsed;
  if (up.is_object()) parsed = up;
  else parsed = engine::parseJson(text, "up");
  if (!parsed || !parsed->is_object()) {
    engine::Log::warning("Per-car records of the login are not a JSON object; the stored ones stay");
    return;
  }
  std::string texts[4];
  static const char letters[4] = {'c', 'b', 'r', 'i'};
  for (const auto& [key, value] : parsed->items()) {
    if (key.empty()) continue;
    for (int k = 0; k < 4; ++k)
      if (key[0] == letters[k]) texts[k] += key + ";" + engine::jsonAsText(value) + ",";
  }
  static const char* storedKeys[4] = {"cars_customizations", "cars_boughts", "cars_ratings", "cars_improvements"};
  static const char* errors[4] = {
      "Cars cistomizations config are not loaded: no cars found in response",
      "Cars bought items config are not loaded: no cars found in response",
      "Cars ratings config are not loaded: no cars found in response",
      "Cars improvements config are not loaded: no cars found in response",
  };
  for (int k = 0; k < 4; ++k) {
    if (texts[k].empty()) engine::Log::error(errors[k]);
    else store().setString(storedKeys[k], texts[k]);
  }
}

// --- older reward flags ------------------------------------------------------------------------

std::string ServerPrefs::GetOldRewards() {
  auto* levels = ConfigContainer::GetConfigFile<LocalLevelsContainer>();
  if (!levels) return {};
  std::string out;
  for (const LevelsList& cup : levels->LevelsLists) {
    std::string entry;
    for (std::size_t i = 0; i < cup.Rewards.size(); ++i)
      if (oldFlag(engine::text::format("{0}_reward_{1}", cup.Name, static_cast<int>(i)))) entry += ";" + std::to_string(i);
    if (entry.empty()) continue;
    if (!out.empty()) out += ",";
    out += std::to_string(cup.ListID) + entry;
  }
  if (!out.empty()) engine::Log::info("Found rewards with an old prefs format: " + out);
  return out;
}

void ServerPrefs::SendRewards() {
  if (store().hasKey("open_rewards")) {
    engine::Log::info("Rewards set. Dont send.");
    return;
  }
  std::string rewards = GetOldRewards();
  if (rewards.empty()) {
    engine::Log::info("No old format of rewards were found");
    return;
  }
  store().setString("open_rewards", rewards);
  SendProfile(ServerFields{{"rewards", rewards}}, [rewards](const std::string& reply) {
    engine::Log::info("Old rewards sent " + rewards + ". Response: " + reply);
  });
}
