/*
 * Turns a button into a shortcut to one shop page. A page set in the scene is bound in awake and
 * an order number is bound by Init; both end in Bind, so the later of the two decides. The click
 * is handed on to StaticShopPageOpener.
 */
#include "progression/shop/ShopPageOpener.h"

#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Selectable.h"
#include "progression/shop/StaticShopPageOpener.h"

int ShopPageOpener::PageOfOrder(const std::string& orderID) {
  int order = 0;
  if (!engine::text::tryParse(orderID, order)) {
    engine::Log::warning("ShopPageOpener: order '" + orderID + "' is no number; the first page opens");
    return 0;
  }
  if (order == 1) return 0;
  if (order >= 2 && order <= 4) return 1;
  if (order >= 5 && order <= 10) return 2;
  if (order >= 11 && order <= 16) return 3;
  // No order leads to page 4: 16 still gives page 3 and 17 already gives 5.
  if (order >= 17 && order <= 22) return 5;
  if (order >= 23 && order <= 28) return 6;
  if (order >= 30 && order <= 32) return 7;
  return 0;
}

void ShopPageOpener::Init(const std::string& orderID) { Bind(PageOfOrder(orderID)); }

void ShopPageOpener::Open(int pageIndex) { StaticShopPageOpener::Open(pageIndex); }

void ShopPageOpener::awake() {
  if (_pageIndex != -1) Bind(_pageIndex);
}

void ShopPageOpener::Bind(int pageIndex) {
  auto* button = gameObject().getComponent<engine::Button>();
  if (!button) return;
  // One page per button: a later binding replaces the earlier one.
  if (_subscription) button->onClick().unsubscribe(_subscription);
  // The handler checks this pointer at click time and does nothing once the opener is gone.
  engine::Ptr<ShopPageOpener> self(this);
  _subscription = button->onClick().subscribe(*this, [self, pageIndex] {
    if (ShopPageOpener* o = self.get()) o->Open(pageIndex);
  });
}
