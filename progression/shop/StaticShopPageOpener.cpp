/*
 * Opens the shop in two steps whose order matters: showing menu section 2 makes the shop pick its
 * own start page, and the page switch after it replaces that pick.
 */
#include "progression/shop/StaticShopPageOpener.h"

#include "progression/menu/MenuSwitcher.h"
#include "progression/shop/Shop.h"

void StaticShopPageOpener::Open(int pageIndex) {
  if (MenuSwitcher* menu = MenuSwitcher::Instance.get()) menu->SwitchSection(2);
  if (Shop* shop = Shop::Instance.get()) shop->SwitchSection(pageIndex);
}

int StaticShopPageOpener::PageOf(Currency currency) {
  switch (currency) {
    case Currency::Gold:
    case Currency::Bucks:
    case Currency::Nuts: return static_cast<int>(currency) + 2;
  }
  return -1;
}

void StaticShopPageOpener::Open(Currency currency) { Open(PageOf(currency)); }
