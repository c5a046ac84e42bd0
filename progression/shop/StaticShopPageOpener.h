#pragma once
// Opens the shop on a page from other screens (the garage sends a player short of money to the page of
// that currency).
#include "core/profile/Currency.h"

class StaticShopPageOpener {
 public:
  // The shop section, then that page.
  static void Open(int pageIndex);
  // The page of a currency: Gold 2, Bucks 3, Nuts 4; -1 (no page) for any other value.
  static void Open(Currency currency);
  static int PageOf(Currency currency);
};
