/*
 * Switches the shop's pages by activating one page object and restyling its button, and grants the
 * contents of packs to the inventory and the wallet. Showing the section makes ShopSection call
 * ChooseStartPage through the static Instance, so Init has to run before that for a page to be
 * chosen. Whether a page still sells something is read from the active flags of its pack widgets,
 * not from the stored purchase flags.
 */
#include "progression/shop/Shop.h"

#include "core/config/ConfigContainer.h"
#include "core/profile/PlayerInventory.h"
#include "core/profile/PlayerWallet.h"
#include "core/server/ServerPrefs.h"
#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Selectable.h"
#include "progression/shop/PurchaseCurrencyPack.h"

engine::Ptr<Shop> Shop::Instance;

std::string Shop::PackKey(const std::string& id) { return "pack_currency_" + id + ".pack"; }

void Shop::Init(engine::Component&) {
  Instance = this;
  _packsContainer = ConfigContainer::GetConfigFile<PacksContainer>();
}

void Shop::onDestroy() {
  // Only the published shop clears the pointer, so destroying an older shop after a newer one ran
  // Init leaves the newer one reachable.
  if (Instance.get() == this) Instance = nullptr;
}

void Shop::SwitchSection(int index) {
  for (std::size_t i = 0; i < _sectionBtns.size(); ++i) {
    auto* button = _sectionBtns[i].get();
    if (!button) continue;
    const bool on = static_cast<int>(i) == index;
    // The open page's button cannot be pressed again. With index -1 no i matches, so the buttons
    // all stay pressable.
    button->setInteractable(!on);
    if (engine::Transform* look = button->transform().child(0)) look->gameObject().setActive(on);
    if (engine::Transform* look = button->transform().child(1)) look->gameObject().setActive(!on);
  }
  for (std::size_t i = 0; i < _pages.size(); ++i)
    if (auto* page = _pages[i].get()) page->setActive(static_cast<int>(i) == index);
}

void Shop::ChooseStartPage() {
  // Each page is shown before it is tested: its widgets set themselves up (a bought pack hides) when
  // their page first shows.
  for (int page = 0; page < 3; ++page) {
    SwitchSection(page);
    engine::GameObject* go = page < static_cast<int>(_pages.size()) ? _pages[static_cast<std::size_t>(page)].get() : nullptr;
    // Page 2 is the fallback: it is left showing without being tested, so this search never raises
    // its notice.
    if (page == 2 || (go && IsAnyPackAvaliableOnThePage(*go))) return;
  }
}

bool Shop::IsAnyPackAvaliableOnThePage(engine::GameObject& page) {
  // The widget's own flag is tested, so a pack counts as available even while its page is hidden.
  for (PurchaseCurrencyPack* pack : page.getComponentsInChildren<PurchaseCurrencyPack>(true))
    if (pack->gameObject().activeSelf()) return true;
  if (engine::Transform* notice = page.transform().child(1)) notice->gameObject().setActive(true);
  return false;
}

void Shop::CheckCurrentPage() {
  for (const auto& page : _pages)
    if (engine::GameObject* go = page.get(); go && go->activeSelf()) {
      IsAnyPackAvaliableOnThePage(*go);
      return;
    }
}

void Shop::GiveCurrency(const PacksContainer::CurrencyAmountPair& pair) {
  PlayerWallet* wallet = PlayerWallet::Instance.get();
  if (!wallet) {
    engine::Log::error("Shop: no wallet to credit " + std::to_string(pair.Amount));
    return;
  }
  wallet->GiveCurrency(pair.Currency, pair.Amount);
  // The wallet does not report Gold gains; unreported, the next login's balance would drop them.
  if (pair.Currency == Currency::Gold)
    ServerPrefs::SendProfile(ServerFields{{"money3", std::to_string(wallet->GetGold())},
                                          {"reason", ServerPrefs::ToString(ServerPrefs::GoldSendingReason::pack)}});
}

void Shop::GiveCurrencyPackFromID(const std::string& id) {
  // The flag is written before the lookup, so an id without a pack still leaves its flag behind.
  engine::KeyValueStore::global().setInt(PackKey(id), 1);
  const PacksContainer* packs = _packsContainer ? _packsContainer : ConfigContainer::GetConfigFile<PacksContainer>();
  if (!packs) return;
  const PacksContainer::PackContainments contents = packs->GetCurrencyPackContainments(id);
  for (int car : contents.CarIDs) PlayerInventory::BuyCar(car);
  for (const auto& pair : contents.Currencies) GiveCurrency(pair);
}

void ShopSection::onEnable() {
  if (Shop* shop = Shop::Instance.get()) shop->ChooseStartPage();
}
