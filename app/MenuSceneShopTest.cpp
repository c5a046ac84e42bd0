// The shop section as the menu scene builds it: every page sells a shipped pack or shows its notice,
// the tab opens the sale page, and the story's pack is bought there with Gold.
#include "app/AppTestSupport.h"
#include "app/Scenes.h"
#include "core/config/ConfigContainer.h"
#include "core/config/PacksContainer.h"
#include "core/profile/PlayerInventory.h"
#include "core/profile/PlayerWallet.h"
#include "core/ui/MessagePanel.h"
#include "garage/CarPreview.h"
#include "garage/CarsGarageLoader.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiDriver.h"
#include "progression/shop/CarIconInstaller.h"
#include "progression/shop/PurchaseCurrencyPack.h"

namespace {

// Drives the built shop through clicks on object paths and checks what the player would see, along
// with the wallet, the inventory and the garage preview. Every test boots the menu afresh and
// opens the shop by its tab. Lookups by path find nothing for a hidden object, which is how the
// tests tell the open page from the others.
class MenuSceneShopTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    ASSERT_TRUE(bootOfflineToMenu());
  }
  static std::string shop(const std::string& part) { return std::string(Scenes::kShopSection) + "/" + part; }
  static std::string text(const std::string& path) {
    auto* t = engine::ui::findWidget<engine::Text>(path);
    return t ? t->text : "<none>";
  }
  // The story's pack.
  static const PacksContainer::Pack* packs() {
    const auto* config = ConfigContainer::GetConfigFile<PacksContainer>();
    if (!config) return nullptr;
    // Iterates by reference because the address of the element is returned: the pointer refers to
    // the config's own list. The result is null if the config or the pack is absent.
    for (const auto& p : config->ActiveCurrencyPackList)
      if (p.ID == "1") return &p;
    return nullptr;
  }
};

}  // namespace

TEST_F(MenuSceneShopTest, EveryPageSellsAShippedPackOrShowsItsNotice) {
  ASSERT_TRUE(engine::ui::click(std::string(Scenes::kMenuSwitcher) + "/ShopTab"));
  const auto* packs = ConfigContainer::GetConfigFile<PacksContainer>();
  ASSERT_TRUE(packs);
  engine::GameObject* section = engine::ui::findObject(Scenes::kShopSection);
  ASSERT_TRUE(section);
  for (int k = 0; k < Scenes::kShopPages; ++k) {
    SCOPED_TRACE(k);
    // The search starts from the section's transform because it also reaches closed pages, which a
    // lookup by path would miss.
    engine::Transform* page = section->transform().find("Page" + std::to_string(k));
    ASSERT_TRUE(page);
    // `true` includes inactive objects; all pages but the open one are hidden at this point.
    const auto widgets = page->gameObject().getComponentsInChildren<PurchaseCurrencyPack>(true);
    for (const PurchaseCurrencyPack* w : widgets)
      EXPECT_EQ(packs->GetCurrencyPackFromID(w->GetID()).ID, w->GetID()) << "a widget names a shipped pack";
    // The builder adds "Packs" first and "Notice" second, so child 1 is the notice. Its own active
    // flag is read because the page above it may be closed.
    EXPECT_EQ(page->child(1)->gameObject().activeSelf(), widgets.empty()) << "the notice";
  }

  // The tab opens on the sale page, which holds the story's pack.
  EXPECT_TRUE(engine::ui::findObject(shop("Page0")));
  EXPECT_FALSE(engine::ui::findObject(shop("Page1")));
  EXPECT_EQ(text(shop("Page0/Packs/Pack_1/Buy/Price")), "50");
  EXPECT_EQ(text(shop("Page0/Packs/Pack_1/OldPrice")), "150");
  ASSERT_TRUE(engine::ui::click(shop("SectionButtons/Button3")));
  EXPECT_TRUE(engine::ui::findObject(shop("Page3/Packs/Pack_4")));
}

// Tries the purchase one Gold short of the price of 50, then with exactly 50, which leaves 0. The
// refused attempt comes first because a successful one removes the pack from the page.
TEST_F(MenuSceneShopTest, ThePlayerBuysTheSalePackWithGold) {
  PlayerWallet& wallet = *PlayerWallet::Instance.get();
  ASSERT_TRUE(engine::ui::click(std::string(Scenes::kMenuSwitcher) + "/ShopTab"));
  const auto* pack = packs();
  ASSERT_TRUE(pack);
  const int car = pack->PackContainments.CarIDs.at(0);
  auto* card = engine::ui::findWidget<CarIconInstaller>(shop("Page0/Packs/Pack_1/Cars/Car0"));
  ASSERT_TRUE(card && card->ShownCar());
  EXPECT_EQ(card->ShownCar()->ID, car);

  wallet.SetGoldNoRequest(49);
  ASSERT_TRUE(engine::ui::click(shop("Page0/Packs/Pack_1/Buy")));
  EXPECT_TRUE(MessagePanel::Instance->_canvas->enabled()) << "not enough Gold";
  // Confirming the message moves the shop to page 2, so the sale page has to be opened again
  // before the second attempt.
  ASSERT_TRUE(engine::ui::click(Scenes::kInfoPanelButton));
  EXPECT_TRUE(engine::ui::findObject(shop("Page2"))) << "the Gold page";
  EXPECT_EQ(text(shop("Balances/Gold/Amount")), "49");

  wallet.SetGoldNoRequest(50);
  // Read before buying, so the check below measures only what the pack adds.
  const int bucks = wallet.GetBucks();
  ASSERT_TRUE(engine::ui::click(shop("SectionButtons/Button0")));
  ASSERT_TRUE(engine::ui::click(shop("Page0/Packs/Pack_1/Buy")));
  EXPECT_EQ(wallet.GetGold(), 0);
  EXPECT_EQ(text(shop("Balances/Gold/Amount")), "0");
  EXPECT_EQ(wallet.GetBucks(), bucks + pack->PackContainments.Currencies.at(0).Amount);
  EXPECT_TRUE(PlayerInventory::IsCarBought(car));
  EXPECT_FALSE(engine::ui::findObject(shop("Page0/Packs/Pack_1")));
  // This pack was the only one on the page, so buying it brings up the notice.
  EXPECT_TRUE(engine::ui::findObject(shop("Page0/Notice")));
}

// A pack's car card opens the garage's preview of its car in place of the shop; back, the shop returns.
TEST_F(MenuSceneShopTest, APacksCarCardPreviewsItsCar) {
  ASSERT_TRUE(engine::ui::click(std::string(Scenes::kMenuSwitcher) + "/ShopTab"));
  ASSERT_TRUE(packs());
  ASSERT_TRUE(engine::ui::click(shop("Page0/Packs/Pack_1/Cars/Car0/Preview")));
  ASSERT_TRUE(CarPreview::Instance && CarsGarageLoader::Instance);
  // The card's builder sets this opener, and it tells the preview that it was entered from the
  // shop.
  EXPECT_EQ(CarPreview::Instance->GetOpener(), CarPreview::Opener::Shop);
  ASSERT_TRUE(CarsGarageLoader::Instance->CurrentCar);
  EXPECT_EQ(CarsGarageLoader::Instance->CurrentCar->ID, packs()->PackContainments.CarIDs.at(0));
  // The whole section is hidden during the preview, not just the open page.
  EXPECT_FALSE(engine::ui::findObject(Scenes::kShopSection));

  ASSERT_TRUE(engine::ui::click("MenuCanvas/CarPreview/CarView/Back"));
  // Finding the pack again shows that the shop came back on the same page.
  EXPECT_TRUE(engine::ui::findObject(shop("Page0/Packs/Pack_1")));
}
