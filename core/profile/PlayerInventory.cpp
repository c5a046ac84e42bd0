#include "core/profile/PlayerInventory.h"

#include <algorithm>

#include "core/config/CarsContainer.h"
#include "core/config/ConfigContainer.h"
#include "core/config/UpgradesContainer.h"
#include "core/profile/PlayerWallet.h"
#include "core/server/DefaultValues.h"
#include "core/server/ServerPrefs.h"
#include "engine/base/Error.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "engine/storage/KeyValueStore.h"
#include "garage/CarRatingOldNewConverter.h"
#include "garage/ImprovementTracker.h"

engine::Event<> PlayerInventory::OnBoosterAmountChanged;

void PlayerInventory::Reset() {
  initialized_ = false;
  _avaliableCars.clear();
  _boughtCommonTunes = {};
  _carSkins = {};
  _carBoughts = {};
  _carRatings = {};
  _openedRewards = {};
  _boostersAmount = {0, 0};
  OnBoosterAmountChanged.clear();
}

namespace {

engine::KeyValueStore& store() { return engine::KeyValueStore::global(); }


bool parseInt(std::string_view text, int& out) { return engine::text::tryParse(text, out); }

// The car id of a record key ("c24" is 24); false for a key that names no car.
bool recordId(const std::string& key, int& id) {
  if (key.size() < 2 || !parseInt(std::string_view(key).substr(1), id)) return false;
  return id >= 0 && id <= PlayerInventory::kMaxItems;
}

template <std::size_t N>
std::string join(const std::array<int, N>& values) {
  std::string out;
  for (std::size_t i = 0; i < N; ++i) {
    if (i) out += ";";
    out += std::to_string(values[i]);
  }
  return out;
}

// Per-car records of N values ("c7;-1;-1;-1;3;-1"): a record whose key names no car, or a car already
// read, is skipped; a missing or unreadable value takes -1. Each problem is one warning.
template <std::size_t N, class Map>
void readCarRecords(const std::string& storedKey, Map& map) {
  const std::string text = store().getString(storedKey, "");
  for (const std::string& record : engine::text::split(text, ',', true)) {
    std::vector<std::string> pieces = engine::text::split(record, ';', true);
    int id = 0;
    if (pieces.empty() || !recordId(pieces[0], id)) {
      engine::Log::warning("Skipped a record of " + storedKey + " that names no car: " + record);
      continue;
    }
    if (map.find(id)) {
      engine::Log::warning("Skipped a repeated record of " + storedKey + ": " + record);
      continue;
    }
    std::array<int, N> values;
    values.fill(-1);
    bool bad = pieces.size() < N + 1;
    for (std::size_t i = 0; i < N && i + 1 < pieces.size(); ++i)
      if (!parseInt(pieces[i + 1], values[i])) {
        values[i] = -1;
        bad = true;
      }
    if (bad) engine::Log::warning("A record of " + storedKey + " is short or unreadable; its missing values are defaults: " + record);
    map.at(id, values) = values;
  }
}

std::size_t tuneGroup(int kind) {
  switch (kind) {
    case 1: return 0;
    case 3: return 1;
    case 4: return 2;
    default: return 3;
  }
}

// Kind and item index of a tune id; false when it is not two integers joined by "_".
bool parseTuneId(const std::string& tuneID, int& kind, int& index) {
  std::vector<std::string> parts = engine::text::split(tuneID, '_', false);
  return parts.size() == 2 && parseInt(parts[0], kind) && parseInt(parts[1], index);
}

// The first step whose rating reaches the stat, else the last one; 0 for a car without steps.
std::uint8_t stepFor(const std::vector<UpgradesContainer::UpgradeStep>& steps, int rating) {
  if (steps.empty()) return 0;
  std::size_t step = steps.size() - 1;
  for (std::size_t i = 0; i < steps.size(); ++i)
    if (steps[i].Rating >= rating) {
      step = i;
      break;
    }
  return static_cast<std::uint8_t>(std::min<std::size_t>(step, 255));
}

}  // namespace

// --- loading -----------------------------------------------------------------------------------

void PlayerInventory::InitPrefs() {
  InitCars();
  InitTunes();
  InitCarSkins();
  InitCarRatings();
  InitCarBoughts();
  InitRewards();
  InitBoosters();
  initialized_ = true;
}

void PlayerInventory::InitCars() { _avaliableCars = store().getString("bought_cars", ""); }

void PlayerInventory::InitTunes() {
  const std::string text = store().getString("bought_tunes", "");
  // Empty groups are kept in place, so that an empty wheel list never shifts the signs into its slot.
  std::vector<std::string> groups = engine::text::split(text, ';', false);
  if (groups.size() < 3 && store().hasKey("bought_tunes"))
    engine::Log::warning(engine::text::format("bought_tunes holds {0} of its 3 groups; the missing ones own nothing",
                                              static_cast<int>(groups.size())));
  for (std::size_t g = 0; g < 3; ++g) _boughtCommonTunes[g] = g < groups.size() ? groups[g] : std::string();
}

void PlayerInventory::InitCarSkins() {
  _carSkins = {};
  readCarRecords<5>("cars_customizations", _carSkins);
}

void PlayerInventory::InitCarBoughts() {
  _carBoughts = {};
  readCarRecords<2>("cars_boughts", _carBoughts);
}

bool PlayerInventory::AreAllValuesZero(const std::string& text) {
  if (text.find_first_not_of(" \t\r\n") == std::string::npos) return true;
  for (const std::string& record : engine::text::split(text, ',', true)) {
    std::vector<std::string> pieces = engine::text::split(record, ';', false);
    int v = 0;
    if (pieces.size() < 2 || !parseInt(pieces[1], v)) return false;
    if (v != 0) return false;
  }
  return true;
}

void PlayerInventory::InitCarRatings() {
  _carRatings = {};
  if (store().hasKey("cars_ratings") && AreAllValuesZero(store().getString("cars_improvements", ""))) {
    if (ConfigContainer::GetConfigFile<CarsContainer>() && ConfigContainer::GetConfigFile<UpgradesContainer>()) {
      ConvertOldRatingToNewImprovements();
      return;
    }
    engine::Log::error("Old ratings are not converted: the car or upgrade configuration is missing");
  } else {
    engine::Log::info("Passing old format check, using only new");
  }
  for (const std::string& record : engine::text::split(store().getString("cars_improvements", ""), ',', true)) {
    std::vector<std::string> pieces = engine::text::split(record, ';', true);
    int id = 0, value = 0;
    if (pieces.size() < 2 || !recordId(pieces[0], id) || !parseInt(pieces[1], value)) {
      engine::Log::warning("Skipped an unreadable record of cars_improvements: " + record);
      continue;
    }
    _carRatings.at(id, 0) = value;
  }
}

void PlayerInventory::ConvertOldRatingToNewImprovements() {
  engine::Log::info("Converting old rating to new ratings");
  _carRatings = {};
  auto* uc = ConfigContainer::GetConfigFile<UpgradesContainer>();
  auto* cc = ConfigContainer::GetConfigFile<CarsContainer>();
  if (!uc || !cc) return;
  for (const std::string& record : engine::text::split(store().getString("cars_ratings", ""), ',', true)) {
    std::vector<std::string> pieces = engine::text::split(record, ';', true);
    int id = 0, oldRating = 0;
    if (pieces.size() < 2 || !recordId(pieces[0], id) || !parseInt(pieces[1], oldRating)) {
      engine::Log::warning("Skipped an unreadable record of cars_ratings: " + record);
      continue;
    }
    const Car* car = engine::checkedAt(cc->Cars, id);
    if (!car) {
      engine::Log::warning("Skipped a record of cars_ratings for a car that does not exist: " + record);
      continue;
    }
    const std::array<int, 3> ratings = CarRatingOldNewConverter::GetCarNewImprovements(*car, *uc, oldRating);
    const std::uint8_t speed = stepFor(car->MaxSpeedSteps, ratings[0]);
    const std::uint8_t accel = stepFor(car->AccelerationSteps, ratings[1]);
    const std::uint8_t control = stepFor(car->ControlSteps, ratings[2]);
    int packed = ImprovementTracker::SetStep(0, ImproveType::Speed, speed);
    packed = ImprovementTracker::SetStep(packed, ImproveType::Acceleration, accel);
    packed = ImprovementTracker::SetStep(packed, ImproveType::Control, control);
    engine::Log::info(engine::text::format("New ratings for {0}: {1}. Steps: {2},{3},{4}", car->Name, join(ratings),
                                           static_cast<int>(speed), static_cast<int>(accel), static_cast<int>(control)));
    _carRatings.at(id, 0) = packed;
  }
  SaveCarRatings();
  ServerFields fields{{"rt_reason", "changeformat"}};
  for (const auto& [id, packed] : _carRatings.items) fields["i" + std::to_string(id)] = std::to_string(packed);
  ServerPrefs::SendProfile(std::move(fields), [](const std::string& reply) {
    engine::Log::info("Sending new format of rating to the server.\r\n                Response: " + reply);
  });
}

void PlayerInventory::InitRewards() {
  _openedRewards = {};
  for (const std::string& record : engine::text::split(store().getString("open_rewards", ""), ',', true)) {
    std::vector<std::string> pieces = engine::text::split(record, ';', true);
    int listID = 0;
    if (pieces.empty() || !parseInt(pieces[0], listID)) {
      engine::Log::warning("Skipped an unreadable record of open_rewards: " + record);
      continue;
    }
    std::vector<int>& opened = _openedRewards.at(listID, {});
    for (std::size_t i = 1; i < pieces.size(); ++i) {
      int index = 0;
      if (parseInt(pieces[i], index)) opened.push_back(index);
      else engine::Log::warning("Skipped an unreadable reward index of open_rewards: " + record);
    }
  }
}

void PlayerInventory::InitBoosters() {
  OnBoosterAmountChanged.clear();
  _boostersAmount = {store().getInt("rewinds", DefaultValues::REWIND), store().getInt("nitro", DefaultValues::NITRO)};
}

// --- car looks ---------------------------------------------------------------------------------

int PlayerInventory::GetCarTune(int carID, TuneType type) {
  const int slot = static_cast<int>(type);
  if (slot < 0 || slot > 4) return -1;
  auto* skin = _carSkins.find(carID);
  return skin ? (*skin)[static_cast<std::size_t>(slot)] : -1;
}

void PlayerInventory::SaveCarSkins() {
  std::string text;
  for (const auto& [id, values] : _carSkins.items) {
    if (!text.empty()) text += ",";
    text += "c" + std::to_string(id) + ";" + join(values);
  }
  store().setString("cars_customizations", text);
}

void PlayerInventory::SetCarTune(int carID, TuneType type, int index) {
  const int slot = static_cast<int>(type);
  if (slot < 0 || slot > 4) {
    engine::Log::error(engine::text::format("No tune slot {0}", slot));
    return;
  }
  std::array<int, 5> fresh = {-1, -1, -1, -1, -1};
  std::array<int, 5>& values = _carSkins.at(carID, fresh);
  values[static_cast<std::size_t>(slot)] = index;
  SaveCarSkins();
  ServerPrefs::SendProfile(ServerFields{{"c" + std::to_string(carID), join(values)}}, [carID](const std::string&) {
    engine::Log::info(engine::text::format("Tune sent to server. Changed tune in car {0}.", carID));
  });
  if (type == TuneType::Color || type == TuneType::Neon) SetCarBoughts(carID, type, index);
}

void PlayerInventory::SaveCarBoughts() {
  std::string text;
  for (const auto& [id, values] : _carBoughts.items) {
    if (!text.empty()) text += ",";
    text += "b" + std::to_string(id) + ";" + join(values);
  }
  store().setString("cars_boughts", text);
}

void PlayerInventory::SetCarBoughts(int carID, TuneType type, int index) {
  if (type != TuneType::Color && type != TuneType::Neon) {
    engine::Log::error("Only a body colour or a neon is kept as bought on a car");
    return;
  }
  std::array<int, 2>& pair = _carBoughts.at(carID, {-1, -1});
  pair[type == TuneType::Color ? 0 : 1] = index;
  SaveCarBoughts();
  ServerPrefs::SendProfile(ServerFields{{"b" + std::to_string(carID), join(pair)}}, [carID](const std::string&) {
    engine::Log::info(engine::text::format("Boughts sent to server in car {0}.", carID));
  });
}

// --- upgrades ----------------------------------------------------------------------------------

int PlayerInventory::GetCarRating(int carID) {
  int* v = _carRatings.find(carID);
  return v ? *v : 0;
}

void PlayerInventory::SaveCarRatings() {
  std::string text;
  for (const auto& [id, packed] : _carRatings.items) {
    if (!text.empty()) text += ",";
    text += "i" + std::to_string(id) + ";" + std::to_string(packed);
  }
  store().setString("cars_improvements", text);
}

void PlayerInventory::SetCarRating(int carID, int packedSteps, std::array<int, 2> prices) {
  _carRatings.at(carID, 0) = packedSteps;
  SaveCarRatings();
  ServerPrefs::SendProfile(
      ServerFields{{"i" + std::to_string(carID), std::to_string(packedSteps)},
                   {"cBucks", std::to_string(prices[0])},
                   {"cNuts", std::to_string(prices[1])}},
      [](const std::string& reply) { engine::Log::info("Sent new inprovement ratings to server. Resp: " + reply); });
}

// --- rewards -----------------------------------------------------------------------------------

bool PlayerInventory::IsRewardOpened(int listID, int index) {
  auto* opened = _openedRewards.find(listID);
  return opened && std::find(opened->begin(), opened->end(), index) != opened->end();
}

void PlayerInventory::SetRewardOpened(int listID, int index) {
  _openedRewards.at(listID, {}).push_back(index);
  std::string text;
  for (const auto& [id, opened] : _openedRewards.items) {
    if (!text.empty()) text += ",";
    text += std::to_string(id);
    for (int i : opened) text += ";" + std::to_string(i);
  }
  store().setString("open_rewards", text);
  ServerPrefs::SendProfile(ServerFields{{"rewards", text}}, [text](const std::string& reply) {
    engine::Log::info("Rewards sent " + text + ". Response: " + reply);
  });
}

// --- boosters ----------------------------------------------------------------------------------

int PlayerInventory::GetBoosterAmount(BoosterType type) {
  return type == BoosterType::Nitro ? _boostersAmount[1] : _boostersAmount[0];
}

void PlayerInventory::SetBoosterAmountNoRequest(BoosterType type, int amount) {
  const bool nitro = type == BoosterType::Nitro;
  _boostersAmount[nitro ? 1 : 0] = amount;
  OnBoosterAmountChanged.invoke();
  store().setInt(nitro ? "nitro" : "rewinds", amount);
}

void PlayerInventory::SetBoosterAmount(BoosterType type, int amount) {
  SetBoosterAmountNoRequest(type, amount);
  const bool nitro = type == BoosterType::Nitro;
  ServerPrefs::SendProfile(ServerFields{{nitro ? "nitro" : "rewind", std::to_string(amount)}},
                           [type, amount](const std::string& reply) {
                             engine::Log::info(engine::text::format("Send new booster ({0}) amount ({1}). Resp: {2}",
                                                                    ToString(type), amount, reply));
                           });
}

// --- tunes -------------------------------------------------------------------------------------

void PlayerInventory::BuyTune(const std::string& tuneID, bool delay) {
  int kind = 0, index = 0;
  const bool parsed = parseTuneId(tuneID, kind, index);
  const std::size_t group = parsed ? tuneGroup(kind) : 3;
  if (group > 2) {
    engine::Log::error("Buying tune abortion. Pos is -1. Wrong tune ID passed");
    return;
  }
  if (index < 0 || index > kMaxItems) {
    engine::Log::error("Buying tune abortion. Item index out of range: " + tuneID);
    return;
  }
  std::string& flags = _boughtCommonTunes[group];
  if (static_cast<std::size_t>(index) >= flags.size()) flags.resize(static_cast<std::size_t>(index) + 1, '0');
  flags[static_cast<std::size_t>(index)] = '1';
  const std::string text = _boughtCommonTunes[0] + ";" + _boughtCommonTunes[1] + ";" + _boughtCommonTunes[2];
  store().setString("bought_tunes", text);
  if (delay) return;
  ServerPrefs::SendProfile(ServerFields{{"bought_tune", text}}, [index, kind](const std::string&) {
    engine::Log::info(engine::text::format("Sent tunes to server. Change part: {0} in tune: {1}", index, kind));
  });
}

bool PlayerInventory::HaveTune(const std::string& tuneID) {
  int kind = 0, index = 0;
  if (!parseTuneId(tuneID, kind, index)) return false;
  const std::size_t group = tuneGroup(kind);
  if (group > 2 || index < 0) return false;
  const std::string& flags = _boughtCommonTunes[group];
  return static_cast<std::size_t>(index) < flags.size() && flags[static_cast<std::size_t>(index)] == '1';
}

// --- cars --------------------------------------------------------------------------------------

void PlayerInventory::SetLastCar(int carID) {
  store().setInt("car", carID);
  ServerPrefs::SendProfile(ServerFields{{"car", std::to_string(carID)}});
}

void PlayerInventory::BuyCar(int carID) {
  if (carID < 0 || carID > kMaxItems) {
    engine::Log::error(engine::text::format("No car {0} to buy", carID));
    return;
  }
  if (static_cast<std::size_t>(carID) >= _avaliableCars.size()) _avaliableCars.resize(static_cast<std::size_t>(carID) + 1, '0');
  _avaliableCars[static_cast<std::size_t>(carID)] = '1';
  ServerPrefs::SendProfile(ServerFields{{"bought_cars", _avaliableCars}}, [carID](const std::string& reply) {
    engine::Log::info(engine::text::format("Car bought: {0} {1}", carID, reply));
  });
  store().setString("bought_cars", _avaliableCars);
}

namespace {
// The wallet that can pay every price, or nothing (logged) when a purchase must be refused.
PlayerWallet* walletFor(const char* what, std::initializer_list<std::pair<Currency, int>> prices) {
  PlayerWallet* wallet = PlayerWallet::Instance.get();
  if (!wallet || !wallet->IsLoaded()) {
    engine::Log::warning(std::string("Purchase refused: the wallet has not loaded yet (") + what + ")");
    return nullptr;
  }
  for (const auto& [currency, amount] : prices) {
    if (amount < 0) {
      engine::Log::error(engine::text::format("Purchase refused: a negative price {0} ({1})", amount, what));
      return nullptr;
    }
    if (!wallet->IsEnoughMoney(currency, amount)) {
      engine::Log::info(std::string("Purchase refused: not enough money (") + what + ")");
      return nullptr;
    }
  }
  return wallet;
}
}  // namespace

bool PlayerInventory::PurchaseCar(int carID, Currency currency, int price) {
  if (carID < 0 || carID > kMaxItems) {
    engine::Log::error(engine::text::format("Purchase refused: no car {0} to buy", carID));
    return false;
  }
  PlayerWallet* wallet = walletFor("car", {{currency, price}});
  if (!wallet) return false;
  wallet->TakeCurrency(currency, price);
  BuyCar(carID);
  return true;
}

bool PlayerInventory::PurchaseTune(const std::string& tuneID, Currency currency, int price) {
  int kind = 0, index = 0;
  if (!parseTuneId(tuneID, kind, index) || tuneGroup(kind) > 2 || index < 0 || index > kMaxItems) {
    engine::Log::error("Purchase refused: the tune " + tuneID + " names no item that can be owned");
    return false;
  }
  PlayerWallet* wallet = walletFor("tune", {{currency, price}});
  if (!wallet) return false;
  wallet->TakeCurrency(currency, price);
  BuyTune(tuneID, false);
  return true;
}

bool PlayerInventory::PurchaseCarRating(int carID, int packedSteps, std::array<int, 2> prices) {
  if (carID < 0 || carID > kMaxItems) {
    engine::Log::error(engine::text::format("Purchase refused: no car {0} to upgrade", carID));
    return false;
  }
  PlayerWallet* wallet = walletFor("upgrade", {{Currency::Bucks, prices[0]}, {Currency::Nuts, prices[1]}});
  if (!wallet) return false;
  wallet->TakeCurrency(Currency::Bucks, prices[0]);
  wallet->TakeCurrency(Currency::Nuts, prices[1]);
  SetCarRating(carID, packedSteps, prices);
  return true;
}

bool PlayerInventory::HaveCar(int carID) {
  return carID >= 0 && static_cast<std::size_t>(carID) < _avaliableCars.size() &&
         _avaliableCars[static_cast<std::size_t>(carID)] == '1';
}

bool PlayerInventory::IsCarAvaliable(const Car& car) {
  if (car.Hidden) return HaveCar(car.ID);
  return car.Price == 0 || HaveCar(car.ID);
}
