// The garage: set-up, the icons, the shown and the applied car, buying, the click lock, the preview model.
#include "garage/CarsGarageLoader.h"

#include <gtest/gtest.h>

#include "core/localization/Localize.h"
#include "engine/scene/Scene.h"
#include "garage/GarageTestFixture.h"
#include "garage/ImprovementTracker.h"
#include "garage/UpgradeSystem.h"
#include "progression/shop/Shop.h"

namespace {

// Builds the garage but leaves Init to the tests, so a test can change the store or register
// templates before the set-up reads them, or skip Init altogether.
class CarsGarageLoaderTest : public GarageTest {
 protected:
  void SetUp() override {
    GarageTest::SetUp();
    makeGarage();
  }
  // The panel is shown and hidden through its canvas, so its existence alone does not mean open;
  // without a panel this is false.
  bool panelOpen() const { return MessagePanel::Instance && MessagePanel::Instance->_canvas->enabled(); }
};

// With no last car chosen before, the lookup falls back to 24. One selection sets both the shown
// and the applied car, so the same icon carries the highlight and the mark.
TEST_F(CarsGarageLoaderTest, AFirstStartShowsAndAppliesCar24AndTellsTheServer) {
  garage->Init();
  ASSERT_EQ(garage->Icons().size(), cars->Cars.size());
  EXPECT_EQ(garage->CurrentCar, &cars->Cars[kStarter]);
  EXPECT_EQ(garage->AppliedCar, &cars->Cars[kStarter]);
  EXPECT_EQ(bus().CarPrefab.path, "prefabs/cars/Starter_Playable.prefab");
  EXPECT_EQ(bus().CarRating, 150);
  // Sends what is waiting, so that the number of requests can be checked.
  flush();
  ASSERT_EQ(sent(700).size(), 1u);
  EXPECT_EQ(sent(700)[0], (Fields{{"car", "24"}}));
  EXPECT_TRUE(shown(icon(kStarter).AppliedElement));
  EXPECT_TRUE(shown(icon(kStarter).Hightlight));
  // Every car rated from its steps, with its letter text.
  EXPECT_EQ(cars->Cars[kAlpha].RatingLetter, "C");
  EXPECT_EQ(cars->Cars[kCharlie].RatingLetter, "B");
  EXPECT_EQ(cars->Cars[kFoxtrot].RatingLetter, "A");
  // A total of 900 lies in the S band, 750 to 998.
  EXPECT_EQ(cars->Cars[kEcho].RatingLetter, "S");
  EXPECT_EQ(cars->Cars[kEcho].UpgradedRating, 900);
}

// Runs without Init: SelectLastCar fetches the car list itself, and selecting and applying have to
// work with no icons loaded.
TEST_F(CarsGarageLoaderTest, AStoredLastCarOutsideTheListAppliesCar24WithAWarning) {
  // -3 fails the lower bound, 26 and 4097 the upper one. Applying car 24 overwrites the stored
  // value, so each round stores its own again.
  for (int stored : {-3, 26, 4097}) {
    store().setInt("car", stored);
    warnings.clear();
    garage->SelectLastCar();
    EXPECT_EQ(garage->AppliedCar, &cars->Cars[kStarter]) << stored;
    EXPECT_EQ(count(warnings, "is not in the car list"), 1) << stored;
  }
  // An index inside the list is taken as it is, even after the fallbacks.
  store().setInt("car", kDelta);
  garage->SelectLastCar();
  EXPECT_EQ(garage->AppliedCar, &cars->Cars[kDelta]);
}

TEST_F(CarsGarageLoaderTest, IconsShowTheirCarLockedWithAShortPriceOrOpenWithItsRating) {
  garage->Init();
  struct Case {
    int car;
    bool locked;
    const char* gold;   // the Gold badge's text, nullptr when off
    const char* bucks;  // the Bucks badge's text
  } cases[] = {
      {kAlpha, false, nullptr, nullptr},     // free
      {kDelta, false, nullptr, nullptr},     // bought
      {kBravo, true, nullptr, "800"},
      {kCharlie, true, "60", nullptr},
      {kEcho, true, nullptr, "12.5K"},       // shortened on the icon
      {kFoxtrot, true, nullptr, "40"},       // Nuts take the Bucks badge
  };
  // The closed image and the rating are opposites, and a badge's text is enabled only for the
  // currency that the price is shown in.
  for (const auto& c : cases) {
    CarIcon& i = icon(c.car);
    SCOPED_TRACE(i.CarNameText());
    EXPECT_EQ(shown(i.ClosedImage), c.locked);
    EXPECT_EQ(shown(i.RatingObject), !c.locked);
    EXPECT_EQ(i.GoldText->enabled(), c.gold != nullptr);
    EXPECT_EQ(i.GoldIcon->enabled(), c.gold != nullptr);
    EXPECT_EQ(i.BucksText->enabled(), c.bucks != nullptr);
    if (c.gold) EXPECT_EQ(i.GoldText->text, c.gold);
    if (c.bucks) EXPECT_EQ(i.BucksText->text, c.bucks);
  }
  CarIcon& echo = icon(kEcho);
  EXPECT_EQ(echo.CarName->text, "ECHO");
  EXPECT_EQ(echo.Class->text, "S");
  EXPECT_EQ(echo.Rating->text, "900");
  // The class colour and the two rarity colours go to separate image lists, so a mix-up between
  // them would show here.
  EXPECT_EQ(echo.ClassBackground[0]->color, (engine::Color{1, 0, 0, 1}));
  EXPECT_EQ(echo.RarityMainHeaders[0]->color, (engine::Color{1, 0, 1, 1}));
  EXPECT_EQ(echo.RarityAdditiveHeaders[0]->color, (engine::Color{0.5f, 0, 0.5f, 1}));
  // Hidden cars are listed only once bought.
  EXPECT_FALSE(icon(kSecret).gameObject().activeSelf());
  EXPECT_TRUE(icon(kRusty).gameObject().activeSelf());
}

// Alpha and Delta get the same buttons in different ways: Alpha because its price is 0, Delta
// because it was bought.
TEST_F(CarsGarageLoaderTest, TheButtonsFollowOwnedOrFreeAndApplied) {
  garage->Init();  // Starter applied
  struct Case {
    int car;
    bool apply, buy, upgrade;
  } cases[] = {
      {kStarter, false, false, true},  // applied
      {kAlpha, true, false, true},     // free, never bought
      {kDelta, true, false, true},     // bought
      {kBravo, false, true, false},    // priced, not bought
      {kSecret, true, false, true},    // hidden but free: shown through SelectAndShowCar all the same
  };
  // Starter comes first while it is already the shown car, so the loop also covers selecting the
  // same car again, which must leave its highlight on.
  for (const auto& c : cases) {
    garage->SelectAndShowCar(c.car);
    SCOPED_TRACE(cars->Cars[c.car].Name);
    EXPECT_EQ(shown(garage->_applyButton), c.apply);
    EXPECT_EQ(shown(garage->_buyButton), c.buy);
    EXPECT_EQ(shown(garage->_upgradeButton), c.upgrade);
    EXPECT_TRUE(shown(icon(c.car).Hightlight));
  }
  // The Buy button shows the full price in its currency.
  garage->SelectAndShowCar(kEcho);
  // The same price reads "12.5K" on the icon and 12500 here. Entry 1 holds the Bucks text; the
  // other entries checked must be off.
  BuyButton& price = *garage->_buyButton->getComponent<BuyButton>();
  EXPECT_EQ(price._text[1]->text, "12500");
  EXPECT_TRUE(price._text[1]->enabled());
  EXPECT_FALSE(price._text[0]->enabled());
  EXPECT_FALSE(price._icons[2]->enabled());
  EXPECT_EQ(price.GetCurrency(), Currency::Bucks);
  EXPECT_FALSE(shown(icon(kStarter).Hightlight)) << "one highlight at a time";
}

TEST_F(CarsGarageLoaderTest, ACarThePlayerCannotPayIsRefusedAndOnePaidForIsOwnedNotApplied) {
  {
    engine::ConstructionScope scope;
    auto& shop = engine::GameObject::create("Shop").addComponent<Shop>();
    // Five empty pages, so that page 3, the one expected to open below, exists.
    for (int page = 0; page < 5; ++page) shop._pages.push_back(&engine::GameObject::create("Page"));
    shop.Init(shop);
  }
  garage->Init();
  // Init has queued a request for the applied car; it is sent and forgotten here, so what is
  // counted later comes from the purchase.
  flush();
  fake->clearSent();
  garage->SelectAndShowCar(kBravo);  // 800 Bucks, 500 held
  garage->_buyButton->click();
  EXPECT_TRUE(panelOpen());
  EXPECT_EQ(MessagePanel::Instance->_messageText->text,
            MessagePanel::GetLabel_Message(MessagePanel::MessageType::NotEnoughtCurrenciesForUpgrade).second);
  EXPECT_EQ(wallet->GetBucks(), 500);
  EXPECT_FALSE(PlayerInventory::IsCarBought(kBravo));
  // Sends anything still waiting first, otherwise a late request would go unnoticed.
  flush();
  EXPECT_TRUE(sent(700).empty()) << "nothing taken, stored or sent";
  MessagePanel::Instance->_button->click();
  engine.runFrame();
  EXPECT_TRUE(Shop::Instance->_pages[3]->activeSelf()) << "the Bucks page";

  // 500 held plus 300 makes exactly the price of 800, so this also checks that the exact amount is
  // enough and leaves 0.
  wallet->GiveCurrency(Currency::Bucks, 300);
  // Clears away what the gift itself may have sent, leaving the purchase's requests to be counted.
  flush();
  fake->clearSent();
  garage->_buyButton->click();
  EXPECT_EQ(wallet->GetBucks(), 0);
  EXPECT_TRUE(PlayerInventory::IsCarBought(kBravo));
  EXPECT_EQ(garage->AppliedCar, &cars->Cars[kStarter]) << "buying does not apply";
  EXPECT_TRUE(shown(garage->_applyButton));
  EXPECT_TRUE(shown(garage->_upgradeButton));
  EXPECT_FALSE(shown(garage->_buyButton));
  EXPECT_FALSE(shown(icon(kBravo).ClosedImage));
  EXPECT_TRUE(shown(icon(kBravo).RatingObject));
  flush();
  const auto requests = sent(700);
  // The new balance goes first, then the owned cars.
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0], (Fields{{"money1", "0"}}));
  // Each digit stands for the car at that index: 1 is Bravo, just bought, and 3 is Delta, owned
  // from the start.
  EXPECT_EQ(requests[1].at("bought_cars").substr(0, 4), "0101");
}

TEST_F(CarsGarageLoaderTest, ANutsPriceIsAffordableWithEnoughNuts) {
  garage->Init();
  garage->SelectAndShowCar(kFoxtrot);  // 40 Nuts
  // 39 is one short of the price of 40 and must be refused; one more pays it exactly.
  wallet->GiveCurrency(Currency::Nuts, 39);
  garage->_buyButton->click();
  EXPECT_FALSE(PlayerInventory::IsCarBought(kFoxtrot));
  MessagePanel::Instance->Close();
  wallet->GiveCurrency(Currency::Nuts, 1);
  garage->_buyButton->click();
  EXPECT_TRUE(PlayerInventory::IsCarBought(kFoxtrot));
  EXPECT_EQ(wallet->GetNuts(), 0);
  // The price must come out of the Nuts alone, so the 500 Bucks are still there.
  EXPECT_EQ(wallet->GetBucks(), 500);
}

TEST_F(CarsGarageLoaderTest, ApplyingMovesTheMarkAndWritesTheRunsCarAndTheLastCar) {
  garage->Init();
  PlayerInventory::SetCarTune(kDelta, TuneType::Color, 2);
  garage->SelectAndShowCar(kDelta);
  // Sends and forgets whatever the set-up, the saved colour and the selection queued, so that the
  // single request expected below is the one from Apply.
  flush();
  fake->clearSent();
  garage->_applyButton->click();
  EXPECT_EQ(garage->AppliedCar, &cars->Cars[kDelta]);
  EXPECT_TRUE(shown(icon(kDelta).AppliedElement));
  EXPECT_FALSE(shown(icon(kStarter).AppliedElement));
  EXPECT_FALSE(shown(garage->_applyButton));
  EXPECT_FALSE(shown(garage->_buyButton));
  EXPECT_EQ(bus().Name, "Delta") << "runs and their records tell cars by name";
  EXPECT_EQ(bus().CarPrefab.path, "prefabs/cars/Delta_Playable.prefab");
  EXPECT_EQ(bus().CarRating, 300);
  EXPECT_EQ(store().getInt("car", -1), kDelta);
  flush();
  EXPECT_EQ(sent(700), (std::vector<Fields>{{{"car", "3"}}}));
  // Showing the applied car again (as leaving the garage does) writes its saved look.
  garage->SelectLastCar();
  // Blue is colour 2, saved above before the car was shown.
  EXPECT_EQ(bus().CarColor, (engine::Color{0, 0, 1, 1}));

  // Clears the applied car and its mark but not the shown car, so Apply is offered again.
  garage->UnapplyCar();
  EXPECT_EQ(garage->AppliedCar, nullptr);
  EXPECT_FALSE(shown(icon(kDelta).AppliedElement));
  EXPECT_TRUE(shown(garage->_applyButton));
}

TEST_F(CarsGarageLoaderTest, SafeApplyWritesTheRunsCarWithItsLookAndStoresItOnlyWhenAsked) {
  garage->Init();
  // Car 0 serves as a marker: SafeApplyCar(false) must leave it, SafeApplyCar(true) must replace
  // it with Charlie.
  store().setInt("car", 0);
  // Saves a choice for the wheels alone, so the record has to combine a chosen part with a default
  // colour.
  PlayerInventory::SetCarTune(kCharlie, TuneType::Wheels, 1);
  garage->SelectAndShowCar(kCharlie);
  garage->SafeApplyCar(false);
  EXPECT_EQ(garage->AppliedCar, &cars->Cars[kCharlie]);
  EXPECT_EQ(bus().Name, "Charlie");
  EXPECT_EQ(bus().CarPrefab.path, "prefabs/cars/Charlie_Playable.prefab");
  EXPECT_EQ(bus().LeftWheel.path, "prefabs/wheels/blade_L.prefab");
  EXPECT_EQ(bus().CarColor, (engine::Color{1, 0, 0, 1})) << "its default colour";
  EXPECT_EQ(store().getInt("car", -1), 0);
  EXPECT_FALSE(shown(icon(kCharlie).AppliedElement)) << "no icon is touched";
  garage->SafeApplyCar(true);
  EXPECT_EQ(store().getInt("car", -1), kCharlie);
}

TEST_F(CarsGarageLoaderTest, TwoClicksInOneFrameSelectOnlyTheFirst) {
  garage->Init();
  engine.runFrame();
  // No frame runs between the two clicks, so the second meets the lock and is dropped.
  icon(kAlpha).Button->click();
  icon(kDelta).Button->click();
  EXPECT_EQ(garage->CurrentCar, &cars->Cars[kAlpha]);
  EXPECT_TRUE(garage->SelectingLocked());
  // The lock is released by a routine that waits for the next frame, so frames have to run before
  // Delta's click can count.
  engine.runFrames(2);
  EXPECT_FALSE(garage->SelectingLocked());
  icon(kDelta).Button->click();
  EXPECT_EQ(garage->CurrentCar, &cars->Cars[kDelta]);
  // Enabling the garage again clears a lock left over.
  icon(kAlpha).Button->click();
  // No frame has run since the click, so it is onEnable and not the routine that frees the lock.
  garage->setEnabled(false);
  garage->setEnabled(true);
  EXPECT_FALSE(garage->SelectingLocked());
  // An icon whose text names no car selects car 0.
  icon(kEcho).CarName->text = "NOBODY";
  engine.runFrames(2);
  icon(kEcho).Button->click();
  EXPECT_EQ(garage->CurrentCar, &cars->Cars[0]);
}

TEST_F(CarsGarageLoaderTest, EachModelTakesOverThePlaceholdersRotation) {
  engine::Templates::registerTemplate("prefabs/cars/Alpha_Garage.prefab", [](engine::GameObject& root) {
    engine::GameObject::createChild(root, "Body");
  });
  garage->Init();  // Starter has no garage model
  // Lets the destroyed placeholder leave the stand before its children are counted.
  engine.runFrame();
  ASSERT_EQ(stand->transform().childCount(), 1);
  EXPECT_EQ(count(errors, "has no garage model"), 1);
  auto* starter = dynamic_cast<engine::GameObject*>(cars->Cars[kStarter].GarageObjectInstantiated.get());
  ASSERT_NE(starter, nullptr) << "a stand-in keeps the stand's one child";
  EXPECT_NEAR(starter->transform().localEulerAngles().y, 140, 1e-3);

  garage->SelectAndShowCar(kAlpha);
  garage->SelectAndShowCar(kAlpha);  // twice in a frame: the old models are still there, being destroyed
  engine.runFrame();
  ASSERT_EQ(stand->transform().childCount(), 1);
  engine::GameObject* model = garage->CarObject();
  ASSERT_NE(model, nullptr);
  EXPECT_NE(model->transform().find("Body"), nullptr);
  EXPECT_NEAR(model->transform().localEulerAngles().y, 140, 1e-3);
  EXPECT_EQ(widget->_nameText->text, "ALPHA");
}

TEST_F(CarsGarageLoaderTest, AfterAnUpgradeTheIconsNumberChangesButNotItsLetter) {
  garage->Init();
  Car& alpha = cars->Cars[kAlpha];
  UpgradeSystem::SetRatingOnCar(alpha, ImproveType::Speed, 2);
  UpgradeSystem::GetUpgradedRating(alpha);
  // Written by hand, so the test does not depend on how steps add up. 260 lies in the B band, 250
  // to 499, yet the letter stays "C" because UpdateIconsRating changes only the number.
  alpha.UpgradedRating = 260;  // past the C band
  garage->UpdateIconsRating();
  EXPECT_EQ(icon(kAlpha).Rating->text, "260");
  EXPECT_EQ(icon(kAlpha).Class->text, "C");
  EXPECT_EQ(alpha.RatingLetter, "C");
}

}  // namespace
