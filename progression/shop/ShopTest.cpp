// The shop: page switching and the page the section opens on, pack widgets (contents, prices, the
// purchase and what it grants), page openers by number and by currency.
#include "progression/shop/Shop.h"

#include "core/config/CarsContainer.h"
#include "core/profile/PlayerInventory.h"
#include "core/profile/PlayerWallet.h"
#include "core/server/ServerPrefs.h"
#include "core/startup/GameTestFixture.h"
#include "core/ui/MessagePanel.h"
#include "engine/services/Services.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiDriver.h"
#include "progression/menu/MenuSwitcher.h"
#include "progression/shop/CarIconInstaller.h"
#include "progression/shop/CurrencyIcons.h"
#include "progression/shop/PurchaseCurrencyPack.h"
#include "progression/shop/ShopPageOpener.h"
#include "progression/shop/StaticShopPageOpener.h"

namespace {

using engine::GameObject;

// A menu with a home and a shop section; the shop has three pages (each with "Packs" and "Notice") and
// the packs "sale" (a car and Bucks, 50 Gold), "cars" (two cars, 200), "gold" (Gold and Nuts, 30).
class ShopTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    auto cars = std::make_shared<CarsContainer>();
    // The cars get the indices 0, 1 and 2 in this order, and the packs below name them by index.
    for (const char* name : {"Mini", "Beast", "Van"}) {
      Car car;
      car.Name = name;
      car.RatingLetter = "C";
      car.Rating = 300;
      car.UpgradedRating = 420;
      cars->Cars.push_back(car);
    }
    cars->CallAwakeLogic();
    auto packs = std::make_shared<PacksContainer>();
    // Each row is a name, a price in Gold, the id, then the car indices and the currency amounts.
    // "sale" therefore holds car 2, the Van.
    packs->ActiveCurrencyPackList = {
        {"Sale", 50, "sale", {{2}, {{Currency::Bucks, 1500}}}},
        {"Cars", 200, "cars", {{0, 1}, {}}},
        {"Gold", 30, "gold", {{}, {{Currency::Gold, 20}, {Currency::Nuts, 40}}}},
    };
    makeConfig({cars, packs});
    // The profile starts with 50 Gold, 100 Bucks and no Nuts; the balances expected in the tests
    // are counted from these.
    wallet = &makeLoadedProfile(50, 100, 0);
    {
      engine::ConstructionScope scope;
      panel = &MessagePanel::Create(GameObject::create("MessagePanel"));
      auto& menuGo = GameObject::create("Menu");
      switcher = &menuGo.addComponent<MenuSwitcher>();
      GameObject::createChild(menuGo, "Title");
      home = &GameObject::create("Home");
      section = &GameObject::create("ShopSection");
      section->addComponent<ShopSection>();
      // The section starts hidden so that the first switch to it really enables it, which is what
      // runs ShopSection::onEnable.
      section->setActive(false);
      // The menu counts its sections from 1, so the shop, second in this list, is section 2.
      switcher->_sections = {home, section};
      shop = &GameObject::create("Shop").addComponent<Shop>();
      // The order in which children are created matters: the shop finds the two looks of a button,
      // and the notice of a page, by child position and not by name.
      for (int i = 0; i < 3; ++i) {
        auto& b = GameObject::createChild(*section, "Button" + std::to_string(i));
        GameObject::createChild(b, "Selected");
        GameObject::createChild(b, "Normal");
        shop->_sectionBtns.push_back(&b.addComponent<engine::Button>());
        auto& page = GameObject::createChild(*section, "Page" + std::to_string(i));
        GameObject::createChild(page, "Packs");
        GameObject::createChild(page, "Notice").setActive(false);
        page.setActive(false);
        shop->_pages.push_back(&page);
      }
    }
    // Init publishes Shop::Instance, without which neither ShopSection nor StaticShopPageOpener
    // would reach this shop.
    shop->Init(*shop);
    engine.runFrame();
  }

  // The shop section shown on page i (its widgets set themselves up as their page shows).
  void openPage(int i) {
    // The section comes first, because showing it makes the shop choose a start page of its own;
    // the second call then replaces that choice with page i.
    switcher->SwitchSection(2);
    shop->SwitchSection(i);
  }
  GameObject& page(int i) { return *shop->_pages[static_cast<std::size_t>(i)].get(); }
  bool notice(int i) { return page(i).transform().child(1)->gameObject().activeSelf(); }
  // Gives the first active page, or -1 when no page is shown.
  int shownPage() {
    for (int i = 0; i < 3; ++i)
      if (page(i).activeSelf()) return i;
    return -1;
  }

  // A pack widget as the menu builds one: name, car cards, amount labels, prices, the buy button.
  PurchaseCurrencyPack& widget(int onPage, const std::string& id, PackType type, bool repurchasable = false,
                               int cards = 2, int amounts = 2) {
    // The widget sets itself up from its id, type and child parts, so the scope has to last until
    // all of them are assigned. On a page already shown, the widget is ready when this function
    // returns; on a hidden page it waits until the page first shows.
    engine::ConstructionScope scope;
    auto& go = GameObject::createChild(page(onPage).transform().child(0)->gameObject(), "Pack_" + id);
    auto& w = go.addComponent<PurchaseCurrencyPack>();
    w._id = id;
    w._packType = type;
    w._repurchasable = repurchasable;
    // With two cards by default, a pack of one car leaves the second card empty, which the tests
    // use to check spare cards.
    for (int i = 0; i < cards; ++i) {
      auto& card = GameObject::createChild(go, "Car" + std::to_string(i)).addComponent<CarIconInstaller>();
      card._carName = &GameObject::createChild(card.gameObject(), "Name").addComponent<engine::Text>();
      card._carRating = &GameObject::createChild(card.gameObject(), "Rating").addComponent<engine::Text>();
    }
    for (int i = 0; i < amounts; ++i) {
      auto& label = GameObject::createChild(go, "Currency" + std::to_string(i)).addComponent<CurrencyIconInstaller>();
      label._amountText = &GameObject::createChild(label.gameObject(), "Amount").addComponent<engine::Text>();
    }
    w._oldPriceText = &GameObject::createChild(go, "OldPrice").addComponent<engine::Text>();
    w._button = &GameObject::createChild(go, "Buy").addComponent<engine::Button>();
    w._priceText = &GameObject::createChild(w._button->gameObject(), "Price").addComponent<engine::Text>();
    return w;
  }
  static std::string text(const engine::Ptr<engine::Text>& t) { return t ? t->text : "<none>"; }
  template <class T>
  static std::vector<T*> parts(PurchaseCurrencyPack& w) { return w.gameObject().getComponentsInChildren<T>(true); }
  // Both the enabled canvas and the exact text are needed: a different dialog on screen must not
  // pass, nor the right text on a closed panel.
  bool dialogShows(MessagePanel::MessageType type) {
    return panel->_canvas->enabled() && panel->_messageText->text == MessagePanel::GetLabel_Message(type).second;
  }

  PlayerWallet* wallet = nullptr;
  MessagePanel* panel = nullptr;
  MenuSwitcher* switcher = nullptr;
  GameObject* home = nullptr;
  GameObject* section = nullptr;
  Shop* shop = nullptr;
};

}  // namespace

TEST_F(ShopTest, SwitchingShowsOnePageAndMarksItsButton) {
  // The pass with -1 starts with page 1 open, so it also shows that the page is hidden again and
  // its button released.
  for (int index : {1, -1}) {
    shop->SwitchSection(index);
    for (int i = 0; i < 3; ++i) {
      SCOPED_TRACE(testing::Message() << "page " << index << ", button " << i);
      engine::Button& b = *shop->_sectionBtns[static_cast<std::size_t>(i)].get();
      EXPECT_EQ(page(i).activeSelf(), i == index);
      EXPECT_EQ(b.interactable(), i != index);
      EXPECT_EQ(b.transform().child(0)->gameObject().activeSelf(), i == index);
      EXPECT_EQ(b.transform().child(1)->gameObject().activeSelf(), i != index);
    }
  }
}

// Showing the section opens page 0 while it sells something, whatever page 1 holds; else page 1, else 2.
// A pack bought before hides when its page first shows.
TEST_F(ShopTest, TheSectionOpensOnTheFirstOfItsFirstThreePagesThatSellsSomething) {
  // The flag has to be stored before page 0 first shows, since the widget looks at it while
  // setting itself up.
  store().setInt(Shop::PackKey("gold"), 1);
  PurchaseCurrencyPack& gold = widget(0, "gold", PackType::Currency);
  PurchaseCurrencyPack& sale = widget(0, "sale", PackType::Sale);
  PurchaseCurrencyPack& cars = widget(1, "cars", PackType::CarPack);
  // On page 0 "gold" hides because of its flag but "sale" stays, so the search stops there and
  // never gets to page 1.
  switcher->SwitchSection(2);
  EXPECT_EQ(shownPage(), 0);
  EXPECT_FALSE(gold.gameObject().activeSelf());
  EXPECT_FALSE(notice(0)) << "an available pack leaves the notice as it is";

  // Hiding the last visible pack of the shown page is what raises that page's notice.
  sale.Purchased();
  EXPECT_TRUE(notice(0));
  // The choice runs only when the section becomes active, so the test has to leave for the home
  // section and come back.
  switcher->SwitchSection(1);
  switcher->SwitchSection(2);
  EXPECT_EQ(shownPage(), 1);

  // Now pages 0 and 1 both have nothing left, so the search passes over them and ends on page 2,
  // which holds no widgets at all.
  cars.Purchased();
  switcher->SwitchSection(1);
  switcher->SwitchSection(2);
  EXPECT_EQ(shownPage(), 2);
  EXPECT_TRUE(notice(1));
}

TEST_F(ShopTest, AWidgetShowsItsPackPricedAtThreeTimesOldAndItsContentsByType) {
  // The page is shown before any widget is made, so each widget fills its labels at once and no
  // frame has to run.
  openPage(0);
  PurchaseCurrencyPack& sale = widget(0, "sale", PackType::Sale);
  // The price of 50 gives an old price of 3 * 50 = 150.
  EXPECT_EQ(text(sale._priceText), "50");
  EXPECT_EQ(text(sale._oldPriceText), "150");
  EXPECT_EQ(sale.GetID(), "sale");
  // The pack's only car is index 2, so the first card must point at that very entry of the config
  // and not at a copy.
  EXPECT_EQ(parts<CarIconInstaller>(sale)[0]->ShownCar(), &ConfigContainer::GetConfigFile<CarsContainer>()->Cars[2]);
  EXPECT_EQ(text(parts<CarIconInstaller>(sale)[0]->_carRating), "420") << "the upgraded rating";
  EXPECT_EQ(parts<CarIconInstaller>(sale)[1]->ShownCar(), nullptr) << "one car in the pack";
  EXPECT_EQ(text(parts<CurrencyIconInstaller>(sale)[0]->_amountText), "1500");

  // A car pack shows no amounts, a currency pack no cars.
  PurchaseCurrencyPack& cars = widget(0, "cars", PackType::CarPack);
  // Card 1 shows the pack's second car, index 1, with its name in capitals.
  EXPECT_EQ(text(parts<CarIconInstaller>(cars)[1]->_carName), "BEAST");
  PurchaseCurrencyPack& gold = widget(0, "gold", PackType::Currency);
  EXPECT_EQ(parts<CarIconInstaller>(gold)[0]->ShownCar(), nullptr);
  // The amounts keep the order of the pack: label 0 is the 20 Gold, label 1 the 40 Nuts.
  EXPECT_EQ(text(parts<CurrencyIconInstaller>(gold)[1]->_amountText), "40");
}

TEST_F(ShopTest, WithTooLittleGoldTheDialogSendsThePlayerToTheGoldPage) {
  openPage(0);
  PurchaseCurrencyPack& w = widget(0, "sale", PackType::Sale);
  // One Gold short of the price of 50, the nearest balance that must still be refused. Nothing may
  // change then: not the balance, the car, the flag or the widget.
  wallet->SetGoldNoRequest(49);
  w._button->onClick().invoke();
  EXPECT_TRUE(dialogShows(MessagePanel::MessageType::NotEnoughtCurrenciesForUpgrade));
  EXPECT_EQ(wallet->GetGold(), 49);
  EXPECT_FALSE(PlayerInventory::IsCarBought(2));
  EXPECT_FALSE(store().hasKey(Shop::PackKey("sale")));
  EXPECT_TRUE(w.gameObject().activeSelf());

  // The dialog's own button leads to page 2, the page StaticShopPageOpener gives for Gold.
  panel->_button->onClick().invoke();
  EXPECT_TRUE(section->activeSelf());
  EXPECT_EQ(shownPage(), 2);
}

TEST_F(ShopTest, BuyingTakesThePriceAndGrantsTheContentsOnce) {
  openPage(0);
  PurchaseCurrencyPack& w = widget(0, "sale", PackType::Sale);
  w._button->onClick().invoke();
  flush();
  // The starting 50 Gold equals the price, so a balance that just covers it is enough and ends at
  // 0.
  EXPECT_EQ(wallet->GetGold(), 0);
  // The 100 Bucks of the profile plus the 1500 of the pack.
  EXPECT_EQ(wallet->GetBucks(), 1600);
  EXPECT_TRUE(PlayerInventory::IsCarBought(2));
  EXPECT_EQ(store().getInt(Shop::PackKey("sale")), 1);
  EXPECT_FALSE(w.gameObject().activeSelf());
  EXPECT_TRUE(notice(0)) << "the page's last pack went";
  EXPECT_TRUE(dialogShows(MessagePanel::MessageType::PurchaseSuccesfull));
  EXPECT_EQ(engine::AppMetrics::get().reports.back().parameters, R"({"packID":"sale.pack"})");
  const auto golds = sent(700);
  // The balance left after the price is reported exactly once. This pack holds no Gold, so its
  // grant adds no report of its own.
  EXPECT_EQ(std::count(golds.begin(), golds.end(), Fields{{"money3", "0"}}), 1) << "the price";

  // Bought packs hide for good: the widget made again (a new menu) hides at once.
  PurchaseCurrencyPack& again = widget(0, "sale", PackType::Sale);
  EXPECT_TRUE(again.IsPackPurchased());
  EXPECT_FALSE(again.gameObject().activeSelf());
}

// Gold out of a pack is reported with its reason, or the next login's balance would drop it.
TEST_F(ShopTest, GoldFromAPackIsReportedWithTheBalanceAndTheReasonPack) {
  // The amounts run 100 - 30 = 70 for the price, then 70 + 20 = 90 for the Gold in the pack, which
  // gives two separate reports.
  wallet->SetGoldNoRequest(100);
  openPage(0);
  PurchaseCurrencyPack& w = widget(0, "gold", PackType::Currency, true);
  w._button->onClick().invoke();
  flush();
  EXPECT_EQ(wallet->GetGold(), 90);
  EXPECT_EQ(wallet->GetNuts(), 40);
  const auto profile = sent(700);
  // The reports are searched for by content, so others sent along with them do not disturb the
  // test.
  ASSERT_GE(profile.size(), 2u);
  EXPECT_NE(std::find(profile.begin(), profile.end(), Fields{{"money3", "70"}}), profile.end()) << "the price taken";
  EXPECT_NE(std::find(profile.begin(), profile.end(), Fields{{"money3", "90"}, {"reason", "pack"}}), profile.end());

  // A pack sold again and again stays, flag or not.
  EXPECT_TRUE(w.gameObject().activeSelf());
  EXPECT_FALSE(w.IsPackPurchased());
  // A second purchase starts from 90 Gold: 90 - 30 + 20 = 80, while the Nuts go from 40 to 80.
  w._button->onClick().invoke();
  EXPECT_EQ(wallet->GetGold(), 80);
  EXPECT_EQ(wallet->GetNuts(), 80);
}

TEST_F(ShopTest, AWidgetNamingNoPackLogsItAndSellsNothing) {
  openPage(0);
  PurchaseCurrencyPack& w = widget(0, "missing", PackType::Sale);
  EXPECT_EQ(count(errors, "Currency pack ID is not valid.\r\n                Either purchaser passes the wrong pack ID,"), 1);
  // An id that matches no pack leaves the widget with a pack whose ID is "-1"; nothing is bound to
  // the button, so a click cannot sell it.
  EXPECT_EQ(w._pack.ID, "-1");
  EXPECT_EQ(w._button->onClick().count(), 0);
  EXPECT_EQ(text(w._priceText), "");
  // A widget without an id stays as designed, silently.
  errors.clear();
  widget(0, "", PackType::Sale);
  EXPECT_TRUE(errors.empty());
}

TEST_F(ShopTest, TheGrantWithoutAWidgetMarksTheFlagAndGivesInOrder) {
  // The grant takes no price, which is why the balance is still the starting 50 at the end.
  shop->GiveCurrencyPackFromID("cars");
  EXPECT_EQ(store().getInt(Shop::PackKey("cars")), 1);
  // The stored text has one character for each car, by index, so "11" at its start means that cars
  // 0 and 1 are owned.
  EXPECT_EQ(store().getString("bought_cars").substr(0, 2), "11");
  shop->GiveCurrencyPackFromID("nothing");  // no such pack: only its flag
  EXPECT_EQ(store().getInt("pack_currency_nothing.pack"), 1);
  EXPECT_EQ(wallet->GetGold(), 50);
}

TEST_F(ShopTest, OrderNumbersMapToPages) {
  // The cases take ends of the ranges, the gap at 29, the first number past the last range, zero,
  // a negative number and a text that does not parse.
  struct Case {
    const char* order;
    int page;
  } cases[] = {{"1", 0},  {"4", 1},  {"10", 2}, {"16", 3}, {"17", 5}, {"28", 6},
               {"29", 0}, {"32", 7}, {"33", 0}, {"0", 0},  {"-3", 0}, {"x7", 0}};
  for (const Case& c : cases) EXPECT_EQ(ShopPageOpener::PageOfOrder(c.order), c.page) << c.order;

  // The button opens the shop on its page; binding it again replaces the page.
  engine::ConstructionScope scope;
  auto& go = GameObject::create("Opener");
  auto& button = go.addComponent<engine::Button>();
  auto& opener = go.addComponent<ShopPageOpener>();
  opener.Init("4");
  opener.Init("10");
  // One handler is left after two calls of Init. With both kept, a single click would open page 1
  // and then page 2.
  EXPECT_EQ(button.onClick().count(), 1);
}

TEST_F(ShopTest, APageOpenerOpensTheShopOnItsPage) {
  {
    // The page index must be in place before awake reads it, so the assignment lies inside the
    // scope and the click comes after it.
    engine::ConstructionScope scope;
    auto& go = GameObject::create("Opener");
    go.addComponent<engine::Button>();
    go.addComponent<ShopPageOpener>()._pageIndex = 1;
  }
  ASSERT_TRUE(engine::ui::click("Opener"));
  EXPECT_TRUE(section->activeSelf());
  EXPECT_FALSE(home->activeSelf());
  // The pages hold no packs here, so the section's own search would have ended on page 2; page 1
  // proves that the opener's choice comes last.
  EXPECT_EQ(shownPage(), 1);
}

TEST_F(ShopTest, TheCurrencyPagesAreTheValuePlusTwo) {
  // Gold has the value 0 and Nuts the value 2, hence pages 2 and 4.
  EXPECT_EQ(StaticShopPageOpener::PageOf(Currency::Gold), 2);
  EXPECT_EQ(StaticShopPageOpener::PageOf(Currency::Nuts), 4);
  StaticShopPageOpener::Open(Currency::Bucks);  // page 3: past this shop's pages, none shows
  EXPECT_TRUE(section->activeSelf());
  EXPECT_EQ(shownPage(), -1);
  StaticShopPageOpener::Open(Currency::Gold);
  EXPECT_EQ(shownPage(), 2);
  // A value outside the enum maps to -1: the section stays open, but page 2, shown just before, is
  // hidden again.
  StaticShopPageOpener::Open(static_cast<Currency>(5));
  EXPECT_EQ(shownPage(), -1);
}
