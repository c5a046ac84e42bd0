#pragma once
// The shop's packs: each sold for Gold, granting cars and currency amounts. Widgets in the menu name
// their pack by `ID`.
#include <string>
#include <vector>

#include "core/config/ConfigAsset.h"
#include "core/profile/Currency.h"

class PacksContainer : public ConfigAsset {
 public:
  struct CurrencyAmountPair {
    ::Currency Currency = ::Currency::Gold;
    int Amount = 0;
    template <class V> void fields(V& v) { v("Currency", Currency); v("Amount", Amount); }
  };
  struct PackContainments {
    std::vector<int> CarIDs;  // positions in CarsContainer.Cars
    std::vector<CurrencyAmountPair> Currencies;
    template <class V> void fields(V& v) { v("CarIDs", CarIDs); v("Currencies", Currencies); }
  };
  struct Pack {
    std::string Name;
    int Price = 0;  // Gold
    std::string ID;
    PacksContainer::PackContainments PackContainments;
    template <class V> void fields(V& v) { v("Name", Name); v("Price", Price); v("ID", ID); v("PackContainments", PackContainments); }
  };

  // The id of the pack a miss gives.
  static constexpr const char* kNoPackID = "-1";

  std::vector<Pack> ActiveCurrencyPackList;

  // The first pack with that id; a miss gives a pack of id "-1" with nothing in it.
  Pack GetCurrencyPackFromID(const std::string& id) const;
  // That pack's contents; empty for a miss.
  PackContainments GetCurrencyPackContainments(const std::string& id) const;

  template <class V> void fields(V& v) { v("ActiveCurrencyPackList", ActiveCurrencyPackList); }
};
