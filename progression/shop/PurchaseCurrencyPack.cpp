/*
 * Shows one pack of the shop and sells it for gold. On awake it looks the pack up by its id, fills
 * the car cards and amount labels below it, and then either hides itself as already bought or
 * binds its button and writes the prices. A click checks the wallet and the shop before any gold
 * is taken; after that the gold goes, the shop grants the contents and the pack hides itself
 * unless it can be bought again.
 */
#include "progression/shop/PurchaseCurrencyPack.h"

#include "core/config/CarsContainer.h"
#include "core/config/ConfigContainer.h"
#include "core/profile/PlayerWallet.h"
#include "core/services/AnalyticsSender.h"
#include "core/ui/MessagePanel.h"
#include "engine/base/Error.h"
#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "progression/shop/CarIconInstaller.h"
#include "progression/shop/CurrencyIcons.h"
#include "progression/shop/Shop.h"
#include "progression/shop/StaticShopPageOpener.h"

// Three times the price, multiplied as long long: a price of 1000000000 gives 3000000000, which a
// 32-bit int cannot hold.
long long PurchaseCurrencyPack::OldPrice(int price) { return 3LL * price; }

bool PurchaseCurrencyPack::IsPackPurchased() const {
  // The stored 1 counts only for a pack that is sold once; a repurchasable pack is never treated
  // as bought.
  return engine::KeyValueStore::global().getInt(Shop::PackKey(_id), 0) == 1 && !_repurchasable;
}

void PurchaseCurrencyPack::awake() {
  _packsCnt = ConfigContainer::GetConfigFile<PacksContainer>();
  _carsCnt = ConfigContainer::GetConfigFile<CarsContainer>();
  if (_id.empty()) return;
  _pack = _packsCnt ? _packsCnt->GetCurrencyPackFromID(_id) : PacksContainer::Pack{"", 0, PacksContainer::kNoPackID, {}};
  if (_pack.ID == PacksContainer::kNoPackID) {
    engine::Log::error(
        "Currency pack ID is not valid.\r\n                Either purchaser passes the wrong pack ID,\r\n"
        "                or there is no pack with such id in the config");
    return;
  }
  ShowContents();
  // A bought pack leaves here, before its button gets an action.
  if (IsPackPurchased()) {
    Purchased();
    return;
  }
  if (engine::Button* button = _button.get()) {
    engine::Ptr<PurchaseCurrencyPack> self(this);
    button->onClick().subscribe(*this, [self] {
      if (PurchaseCurrencyPack* p = self.get()) p->Purchase();
    });
  }
  if (engine::Text* old = _oldPriceText.get()) old->text = std::to_string(OldPrice(_pack.Price));
  if (engine::Text* price = _priceText.get()) price->text = std::to_string(_pack.Price);
}

void PurchaseCurrencyPack::ShowContents() {
  const PacksContainer::PackContainments& contents = _pack.PackContainments;
  if (_packType == PackType::Sale || _packType == PackType::CarPack) {
    const std::vector<CarIconInstaller*> cards = gameObject().getComponentsInChildren<CarIconInstaller>(true);
    // Cards and car ids are paired by position, and the shorter list ends the loop: three cards
    // and two ids fill the first two cards. The amount labels below work the same way.
    for (std::size_t i = 0; i < cards.size() && i < contents.CarIDs.size(); ++i) {
      // An id outside the car list is logged and its card stays as it was, while the cards after
      // it are still filled.
      const Car* car = _carsCnt ? engine::checkedAt(_carsCnt->Cars, contents.CarIDs[i]) : nullptr;
      if (car) cards[i]->InstallIcon(*car, false);
      else engine::Log::error("Currency pack " + _id + ": no car " + std::to_string(contents.CarIDs[i]) + " to show");
    }
  }
  if (_packType == PackType::Sale || _packType == PackType::Currency) {
    const std::vector<CurrencyIconInstaller*> labels = gameObject().getComponentsInChildren<CurrencyIconInstaller>(true);
    for (std::size_t i = 0; i < labels.size() && i < contents.Currencies.size(); ++i)
      labels[i]->InstallIcon(contents.Currencies[i].Amount);
  }
}

void PurchaseCurrencyPack::Purchase() {
  PlayerWallet* wallet = PlayerWallet::Instance.get();
  // No wallet is handled like too little gold, and both end before anything is spent.
  if (!wallet || !wallet->IsEnoughMoney(Currency::Gold, _pack.Price)) {
    if (MessagePanel* panel = MessagePanel::Instance.get()) {
      panel->Open(MessagePanel::MessageType::NotEnoughtCurrenciesForUpgrade, "continue");
      panel->AddListenerToButton([] { StaticShopPageOpener::Open(2); });
    }
    return;
  }
  // The shop grants the pack: without one nothing is spent.
  Shop* shop = Shop::Instance.get();
  if (!shop) {
    engine::Log::error("Currency pack " + _id + ": no shop to grant it");
    return;
  }
  // All the early returns lie above this line; from here on the purchase runs through to the end.
  wallet->TakeCurrency(Currency::Gold, _pack.Price);
  AnalyticsSender::CurrencyPackPurchased(_pack.ID);
  shop->GiveCurrencyPackFromID(_id);
  Purchased();
  if (MessagePanel* panel = MessagePanel::Instance.get())
    panel->Open(MessagePanel::MessageType::PurchaseSuccesfull, "continue");
}

void PurchaseCurrencyPack::Purchased() {
  // A repurchasable pack stays on show with its button bound, ready for the next click.
  if (_repurchasable) return;
  gameObject().setActive(false);
  // Comes after the pack is hidden, so the shop checks its page with this pack already inactive.
  if (Shop* shop = Shop::Instance.get()) shop->CheckCurrentPage();
}
