// The shop section: its eight page buttons, the pages with their notices and pack widgets, and the
// balance labels. Which pack sits on which page, and how it shows, is scene data (the table below); the
// packs themselves are designer data (PacksContainer).
#include "app/SceneWidgets.h"
#include "app/Scenes.h"
#include "core/config/ConfigContainer.h"
#include "core/config/PacksContainer.h"
#include "core/localization/UILocalize.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "progression/shop/CarIconInstaller.h"
#include "progression/shop/CarPreviewOpener.h"
#include "progression/shop/CurrencyIcons.h"
#include "progression/shop/PurchaseCurrencyPack.h"
#include "progression/shop/Shop.h"
#include "progression/shop/ShopPageOpener.h"

namespace Scenes {

using engine::GameObject;
using widgets::button;
using widgets::child;
using widgets::label;

namespace {

// The pages by number: 0 sales, 1 car packs, 2 Gold, 3 Bucks, 4 Nuts (a currency's page is its value +
// 2), 5 to 7 bundles. The Gold page sells nothing: Gold comes from quests and the season pass.
struct PackWidget {
  int page;
  const char* id;
  PackType type;
  bool repurchasable;
};
constexpr PackWidget kPackWidgets[] = {
    {0, "1", PackType::Sale, false},     {1, "2", PackType::CarPack, false},  {1, "3", PackType::CarPack, false},
    {3, "4", PackType::Currency, true},  {3, "5", PackType::Currency, true},  {4, "6", PackType::Currency, true},
    {4, "7", PackType::Currency, true},  {5, "8", PackType::Sale, false},     {6, "9", PackType::Sale, false},
    {7, "10", PackType::CarPack, false},
};

const char* currencyName(Currency currency) {
  switch (currency) {
    case Currency::Gold: return "Gold";
    case Currency::Bucks: return "Bucks";
    case Currency::Nuts: return "Nuts";
  }
  return "Currency";
}

// A car card with its rarity colours that opens the shop's preview of its car.
void carCard(GameObject& parent, const std::string& name) {
  CarIconInstaller& card = widgets::carCard(parent, name.c_str());
  GameObject& go = card.gameObject();
  card._rarityMainColors = {&child(go, "RarityMain").addComponent<engine::Image>()};
  card._raritySecondaryColors = {&child(go, "RaritySecondary").addComponent<engine::Image>()};
  auto& opener = go.addComponent<CarPreviewOpener>();
  opener._btn = &button(go, "Preview");
  opener._opener = CarPreview::Opener::Shop;
}

// "Pack_<ID>": name, contents (one card per car, one label per amount), prices and the buy button.
void packWidget(GameObject& packs, const PackWidget& w, const PacksContainer* config) {
  auto& go = child(packs, (std::string("Pack_") + w.id).c_str());
  go.addComponent<engine::Image>();
  auto& pack = go.addComponent<PurchaseCurrencyPack>();
  pack._id = w.id;
  pack._packType = w.type;
  pack._repurchasable = w.repurchasable;
  const PacksContainer::Pack contents = config ? config->GetCurrencyPackFromID(w.id) : PacksContainer::Pack{};
  label(go, "Name", contents.Name.c_str());
  if (w.type != PackType::Currency) {
    auto& cars = child(go, "Cars");
    for (std::size_t i = 0; i < contents.PackContainments.CarIDs.size(); ++i) carCard(cars, "Car" + std::to_string(i));
  }
  if (w.type != PackType::CarPack) {
    auto& amounts = child(go, "Currencies");
    for (std::size_t i = 0; i < contents.PackContainments.Currencies.size(); ++i) {
      auto& a = child(amounts, ("Currency" + std::to_string(i)).c_str());
      auto& icon = a.addComponent<CurrencyIconInstaller>();
      icon._currency = contents.PackContainments.Currencies[i].Currency;
      child(a, currencyName(icon._currency)).addComponent<engine::Image>();
      icon._amountText = &label(a, "Amount");
    }
  }
  // Sales show what the contents would cost.
  if (w.type == PackType::Sale) pack._oldPriceText = &label(go, "OldPrice");
  pack._button = &button(go, "Buy");
  pack._priceText = &label(pack._button->gameObject(), "Price");
}

}  // namespace

Shop& BuildMenuShop(GameObject& section, GameObject& systems) {
  section.addComponent<ShopSection>();
  auto& shop = child(systems, "Shop").addComponent<Shop>();
  const auto* config = ConfigContainer::GetConfigFile<PacksContainer>();

  auto& balances = child(section, "Balances");
  for (Currency c : {Currency::Gold, Currency::Bucks, Currency::Nuts}) {
    auto& go = child(balances, currencyName(c));
    auto& shown = go.addComponent<CurrencyDisplayer>();
    shown._currency = c;
    shown._currencyAmountText = &label(go, "Amount");
  }

  auto& buttons = child(section, "SectionButtons");
  for (int page = 0; page < kShopPages; ++page) {
    engine::Button& b = button(buttons, ("Button" + std::to_string(page)).c_str());
    for (const char* look : {"Selected", "Unselected"}) child(b.gameObject(), look).addComponent<engine::Image>();
    b.gameObject().addComponent<ShopPageOpener>()._pageIndex = page;
    shop._sectionBtns.push_back(&b);

    auto& go = child(section, ("Page" + std::to_string(page)).c_str());
    auto& packs = child(go, "Packs");
    auto& notice = child(go, "Notice");
    notice.addComponent<engine::Text>();
    notice.addComponent<UILocalize>().key = page == 2 ? "shop_gold_notice" : "shop_no_packs";
    bool any = false;
    for (const PackWidget& w : kPackWidgets)
      if (w.page == page) {
        packWidget(packs, w, config);
        any = true;
      }
    // A page without packs shows its notice from the start; the others once their last pack is bought.
    notice.setActive(!any);
    shop._pages.push_back(&go);
    go.setActive(false);
  }
  return shop;
}

}  // namespace Scenes
