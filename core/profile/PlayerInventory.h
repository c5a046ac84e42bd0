#pragma once
// What the player owns besides money: cars, decals, wheels and signs, each car's chosen look, the
// body colour and neon last set on each car, upgrade steps, opened career rewards and boosters.
// Process-wide; every change is stored at once and sent at once as one request 700.
//
// Stored texts are outside data: a record that cannot be read is skipped (or its missing values
// take their defaults) with a warning, never an exception.
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "core/profile/Currency.h"
#include "core/profile/InventoryTypes.h"
#include "engine/base/Event.h"

struct Car;

class PlayerInventory {
 public:
  // Loads everything from stored settings, in order: cars, tunes, car skins, ratings (or the one-time
  // rating conversion), colour/neon pairs, rewards, boosters. Run after the login reply was applied.
  static void InitPrefs();
  static bool IsInitialized() { return initialized_; }
  // Back to a fresh process: nothing loaded (tests; the game never drops the inventory).
  static void Reset();

  static int GetCarTune(int carID, TuneType type);
  static void SetCarTune(int carID, TuneType type, int index);
  static void SetCarBoughts(int carID, TuneType type, int index);

  static int GetCarRating(int carID);
  // prices: Bucks, Nuts just paid.
  static void SetCarRating(int carID, int packedSteps, std::array<int, 2> prices);

  static bool IsRewardOpened(int listID, int index);
  static void SetRewardOpened(int listID, int index);

  static int GetBoosterAmount(BoosterType type);
  static void SetBoosterAmount(BoosterType type, int amount);
  // For totals that a server reply already carries.
  static void SetBoosterAmountNoRequest(BoosterType type, int amount);

  // Tune id: kind number, "_", item index ("3_5").
  static void BuyTune(const std::string& tuneID, bool delay = false);
  static bool IsTuneBought(const std::string& tuneID) { return HaveTune(tuneID); }
  static bool HaveTune(const std::string& tuneID);

  // Purchases through the wallet: refused, with nothing taken, stored or sent, unless the wallet has
  // loaded and holds the price (never negative) and the purchase can be recorded; then the price is
  // taken and the purchase recorded in the same call, each change reported to the server.
  static bool PurchaseCar(int carID, Currency currency, int price);
  // A decal, wheels or sign bought at its price: refused, with nothing taken, when the tune id names no
  // item that can be owned.
  static bool PurchaseTune(const std::string& tuneID, Currency currency, int price);
  // An upgrade paid in Bucks (prices[0]) and Nuts (prices[1]), recorded as the car's packed steps.
  static bool PurchaseCarRating(int carID, int packedSteps, std::array<int, 2> prices);

  static void SetLastCar(int carID);
  static void BuyCar(int carID);
  static bool IsCarBought(int carID) { return HaveCar(carID); }
  static bool HaveCar(int carID);
  static bool IsCarAvaliable(const Car& car);

  // The one-time change from one rating per car ("cars_ratings") to packed steps.
  static void ConvertOldRatingToNewImprovements();
  // Whether every value of an improvements text is zero (true for an empty or blank text).
  static bool AreAllValuesZero(const std::string& text);

  // Raised after every booster change; made anew by every load.
  static engine::Event<> OnBoosterAmountChanged;

  // Item indices and car ids beyond this are refused: flag texts never grow without bound.
  static constexpr int kMaxItems = 4096;

  // Read access for tests and the garage.
  static const std::string& AvaliableCars() { return _avaliableCars; }
  static const std::array<std::string, 3>& BoughtCommonTunes() { return _boughtCommonTunes; }

 private:
  static void InitCars();
  static void InitTunes();
  static void InitCarSkins();
  static void InitCarRatings();
  static void InitCarBoughts();
  static void InitRewards();
  static void InitBoosters();
  static void SaveCarSkins();
  static void SaveCarBoughts();
  static void SaveCarRatings();

  // Maps keep insertion order: stored entries first, in stored order, then cars added later.
  template <class V>
  struct Ordered {
    std::vector<std::pair<int, V>> items;
    V* find(int key) {
      for (auto& [k, v] : items)
        if (k == key) return &v;
      return nullptr;
    }
    V& at(int key, const V& fresh) {
      if (V* v = find(key)) return *v;
      items.emplace_back(key, fresh);
      return items.back().second;
    }
  };

  static inline bool initialized_ = false;
  static inline std::string _avaliableCars;
  static inline std::array<std::string, 3> _boughtCommonTunes;
  static inline Ordered<std::array<int, 5>> _carSkins;
  static inline Ordered<std::array<int, 2>> _carBoughts;
  static inline Ordered<int> _carRatings;
  static inline Ordered<std::vector<int>> _openedRewards;
  static inline std::array<int, 2> _boostersAmount = {0, 0};
};
