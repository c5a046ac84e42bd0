// Stat upgrades: the letters, the stat model, the improve buttons, both bar kinds and the page.
#include "garage/UpgradeSystem.h"

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/assets/Assets.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/runtime/Time.h"
#include "garage/GarageTestFixture.h"
#include "garage/ImproveCarButton.h"
#include "garage/ImprovementBar.h"
#include "garage/ImprovementTracker.h"
#include "garage/UpgradeButton.h"
#include "progression/quests/QuestProgressTracker.h"
#include "progression/shop/Shop.h"

namespace {

// Each row sends one rating through three routes, the enum, the text and a car that has only its
// base rating set, and they must agree. Many rows sit on the edges: 249 is still C and 250 already
// B, while 99 and 1000 lie outside the letters and give ALL with an empty text.
TEST(RatingLetters, BothFormsShareTheLimits) {
  struct Case {
    int rating;
    CarRatingLetter letter;
    const char* text;
  } cases[] = {{99, CarRatingLetter::ALL, ""},  {100, CarRatingLetter::C, "C"}, {249, CarRatingLetter::C, "C"},
               {250, CarRatingLetter::B, "B"},  {499, CarRatingLetter::B, "B"}, {500, CarRatingLetter::A, "A"},
               {750, CarRatingLetter::S, "S"},  {998, CarRatingLetter::S, "S"}, {999, CarRatingLetter::X, "X"},
               {1000, CarRatingLetter::ALL, ""}};
  for (const auto& c : cases) {
    EXPECT_EQ(GetRatingLetter(c.rating), c.letter) << c.rating;
    EXPECT_EQ(CarsGarageLoader::RatingLetterText(c.rating), c.text) << c.rating;
    Car car;
    car.Rating = c.rating;  // the base rating of older data
    EXPECT_EQ(CarsGarageLoader::GetRatingLetter(car), c.letter) << c.rating;
  }
}

// Speed sits in the lowest byte, control in the next and acceleration in the third, so steps 3, 5
// and 2 give 0x00020503.
TEST(ImprovementTracker, PacksOneByteAStat) {
  int packed = ImprovementTracker::SetStep(0, ImproveType::Speed, 3);
  packed = ImprovementTracker::SetStep(packed, ImproveType::Control, 5);
  packed = ImprovementTracker::SetStep(packed, ImproveType::Acceleration, 2);
  EXPECT_EQ(packed, 0x00020503);
  EXPECT_EQ(ImprovementTracker::GetStep(packed, ImproveType::Control), 5);
  // None has no byte of its own: writing it changes nothing and reading it gives 0.
  EXPECT_EQ(ImprovementTracker::SetStep(packed, ImproveType::None, 9), packed);
  EXPECT_EQ(ImprovementTracker::GetStep(packed, ImproveType::None), 0);
  EXPECT_EQ(ImprovementTracker::SetStep(packed, ImproveType::Speed, 0xFF), 0x000205FF);
}

// Builds the upgrade page by hand on top of the garage fixture: one bar and one improve button per
// stat, and a shop for the case of too few Nuts. openOn brings the page up through its own open
// button, so the subscription made in Init is exercised too.
class UpgradeSystemTest : public GarageTest {
 protected:
  void SetUp() override {
    GarageTest::SetUp();
    makeGarage(false);
    engine::ConstructionScope scope;
    {
      auto& shop = engine::GameObject::create("Shop").addComponent<Shop>();
      // Page 4, the last of the five, is the one the Nuts message opens.
      for (int page = 0; page < 5; ++page) shop._pages.push_back(&engine::GameObject::create("Page"));
      shop.Init(shop);
    }
    auto& root = engine::GameObject::create("UpgradeSystem");
    page = &root.addComponent<UpgradeSystem>();
    page->_upgradePage = &child(root, "UpgradePage");
    page->_garagePage = &child(root, "GaragePage");
    page->_maxRatingLabel = &child(root, "MaxRating").addComponent<engine::Text>();
    page->_openUpgradePageButton = &button(root, "Open");
    page->_backButton = &button(root, "Back");
    // Speed comes first, because speed() and speedBar() take element 0.
    for (ImproveType t : {ImproveType::Speed, ImproveType::Control, ImproveType::Acceleration}) {
      auto& barGo = child(*page->_upgradePage, "Bar");
      auto& bar = barGo.addComponent<ImprovementBar>();
      bar._improveType = t;
      bar._fill = &child(barGo, "Fill").addComponent<engine::Image>();
      bar._ratingTxt = &child(barGo, "Rating").addComponent<engine::Text>();
      bar._prirostGO = &child(barGo, "Prirost");
      bar._prirostText = &bar._prirostGO->addComponent<engine::Text>();
      page->_improveBars.push_back(&bar);
      auto& go = child(*page->_upgradePage, "Improve");
      auto& improve = go.addComponent<ImproveCarButton>();
      improve._improveType = t;
      improve._btn = &button(go, "Button");
      improve._bucksPrice = &child(go, "Bucks").addComponent<engine::Text>();
      improve._nutsPrice = &child(go, "Nuts").addComponent<engine::Text>();
      improve._stepsText = &child(go, "Steps").addComponent<engine::Text>();
      improve._prirostText = &child(go, "Gain").addComponent<engine::Text>();
      improve._maxLabel = &child(go, "Max");
      improve._upgradeSoundSource = &go.addComponent<engine::AudioSource>();
      page->_improveBtns.push_back(&improve);
    }
    // Comes last because Init subscribes to the open and back buttons assigned above.
    page->Init(*page);
  }
  // The page open on car `index`, shown in the garage.
  void openOn(int index) {
    garage->Init();
    garage->SelectAndShowCar(index);
    page->_openUpgradePageButton->click();
    // A frame and a flush let the work of opening finish; clearing the fake afterwards leaves only
    // requests made by the test itself.
    engine.runFrame();
    flush();
    fake->clearSent();
  }
  ImproveCarButton& speed() { return *page->_improveBtns[0]; }
  ImprovementBar& speedBar() { return *page->_improveBars[0]; }

  UpgradeSystem* page = nullptr;
};

TEST_F(UpgradeSystemTest, StoredStepsGiveTheStatsAndBadStepsAFallback) {
  Car& alpha = cars->Cars[kAlpha];
  // Never upgraded: the ratings of the first steps.
  UpgradeSystem::GetUpgradedImprovements(alpha);
  EXPECT_EQ(UpgradeSystem::GetUpgradedRating(alpha), 150);

  // shape alters a copy of Alpha before the call. Alpha's control list ends at step 2 with rating
  // 70, so steps 7 and -1 both give 70 and one warning.
  struct Case {
    const char* what;
    std::function<void(Car&)> shape;
    int step;
    int rating, currentStep, warnings;
  } cases[] = {
      {"a listed step", [](Car&) {}, 2, 70, 2, 0},
      {"a step past the list takes the last", [](Car&) {}, 7, 70, 2, 1},
      {"a negative step takes the last", [](Car&) {}, -1, 70, 2, 1},
      {"an empty list takes the base rating", [](Car& c) { c.ControlSteps.clear(); }, 1, 44, 0, 1},
      {"no step lists at all: the base rating", [](Car& c) {
         // Emptying the speed list is what makes the fallback silent; with only the control list
         // empty, as in the row above, the same base rating comes with a warning.
         c.MaxSpeedSteps.clear();
         c.ControlSteps.clear();
       }, 1, 44, 0, 0},
  };
  for (const auto& c : cases) {
    Car car = alpha;
    // 44 differs from the 70 of the last step, so the result tells which fallback was taken.
    car.carControlRating = 44;
    c.shape(car);
    warnings.clear();
    UpgradeSystem::SetRatingOnCar(car, ImproveType::Control, c.step);
    EXPECT_EQ(car.UpgradedControlRating, c.rating) << c.what;
    EXPECT_EQ(car.CurrControlStep, c.currentStep) << c.what;
    EXPECT_EQ(static_cast<int>(warnings.size()), c.warnings) << c.what;
  }
  // From the inventory's packed value.
  PlayerInventory::SetCarRating(kAlpha, ImprovementTracker::SetStep(0, ImproveType::Acceleration, 1), {0, 0});
  UpgradeSystem::GetUpgradedImprovements(alpha);
  EXPECT_EQ(alpha.UpgradedAccelerationRating, 60);
  EXPECT_EQ(alpha.CurrAccelerationStep, 1);
  EXPECT_EQ(UpgradeSystem::GetUpgradesRating(ImproveType::None, alpha), -1);
}

// Opens the page on Delta and follows the speed button from its first offer to the maximum, where
// price, gain and button disappear.
TEST_F(UpgradeSystemTest, TheImproveButtonOffersTheNextStepUntilTheLettersMaximum) {
  openOn(kDelta);  // B: stats 100, limit 120, three steps each
  EXPECT_TRUE(page->_upgradePage->activeSelf());
  EXPECT_FALSE(page->_garagePage->activeSelf());
  // Three stats of 100 total 300, which falls in the band ending at 499.
  EXPECT_EQ(page->_maxRatingLabel->text, "/ 499");
  EXPECT_TRUE(shown(speed()._btn));
  EXPECT_FALSE(speed()._maxLabel->activeSelf());
  EXPECT_EQ(speed()._bucksPrice->text, "200");
  EXPECT_EQ(speed()._nutsPrice->text, "10");
  EXPECT_EQ(speed()._prirostText->text, "+10");
  // Current step over the index of the last one: three steps count from 0 to 2.
  EXPECT_EQ(speed()._stepsText->text, "0/2");
  EXPECT_TRUE(speedBar()._prirostGO->activeSelf());
  EXPECT_EQ(speedBar()._prirostText->text, "(+10)");
  EXPECT_EQ(speedBar()._ratingTxt->text, "100");
  EXPECT_FLOAT_EQ(speedBar()._fill->fillAmount(), 100.0f / 320);

  // A price curve's 149.9 is 149.
  upgrades->MaxSpeedPrices.BucksPrices = engine::Curve::constant(0, 1000, 149.9f);
  speed().Init(*garage->CurrentCar);
  EXPECT_EQ(speed().prices[0], 149);

  // At the maximum the label stands in for the button; the steps text goes on.
  cars->Cars[kDelta].CurrMaxSpeedStep = 2;
  cars->Cars[kDelta].UpgradedMaxSpeedRating = 120;
  speed().Init(*garage->CurrentCar);
  EXPECT_FALSE(shown(speed()._btn));
  EXPECT_TRUE(speed()._maxLabel->activeSelf());
  EXPECT_EQ(speed().prices, (std::array<int, 2>{0, 0}));
  EXPECT_EQ(speed()._prirostText->text, "");
  EXPECT_EQ(speed()._stepsText->text, "2/2");
  // Only the button was initialised again, so its Init is also what hides the gain on the bar.
  EXPECT_FALSE(speedBar()._prirostGO->activeSelf());
}

TEST_F(UpgradeSystemTest, NoMoneyIsAskedForAStepTheListDoesNotHave) {
  // Below the letter's maximum, but the speed list ends at its first step.
  cars->Cars[kDelta].MaxSpeedSteps.resize(1);
  openOn(kDelta);
  EXPECT_FALSE(shown(speed()._btn));
  EXPECT_TRUE(speed()._maxLabel->activeSelf());
  EXPECT_EQ(speed()._stepsText->text, "0/0");
  // With 500 Bucks and 100 Nuts in hand, a refusal cannot come from lack of money.
  wallet->GiveCurrency(Currency::Nuts, 100);
  flush();
  fake->clearSent();
  // Called directly because the button is hidden and the method itself has to refuse.
  speed().Improve();
  EXPECT_EQ(wallet->GetBucks(), 500);
  flush();
  EXPECT_TRUE(sent(700).empty());
}

TEST_F(UpgradeSystemTest, AnUpgradeTakesBothPricesAndStoresTheStep) {
  engine::AssetTable::add("audio/upgrade.ogg", "", engine::AudioClip::create("upgrade", 4410, 1, 44100));
  openOn(kDelta);
  // The step costs 200 Bucks and 10 Nuts, so 500 and 25 become 300 and 15.
  wallet->GiveCurrency(Currency::Nuts, 25);
  flush();
  fake->clearSent();
  speed()._btn->click();
  EXPECT_EQ(wallet->GetBucks(), 300);
  EXPECT_EQ(wallet->GetNuts(), 15);
  Car& delta = cars->Cars[kDelta];
  EXPECT_EQ(delta.CurrMaxSpeedStep, 1);
  EXPECT_EQ(delta.UpgradedMaxSpeedRating, 110);
  EXPECT_EQ(delta.UpgradedRating, 310);
  // Speed uses the lowest byte, so its step 1 makes the whole packed value 1.
  EXPECT_EQ(PlayerInventory::GetCarRating(kDelta), 1);
  EXPECT_EQ(store().getString("cars_improvements", ""), "i3;1");
  EXPECT_EQ(QuestProgressTracker::GetActionCount(QuestAction::upgrade_car), 1);
  EXPECT_EQ(speed()._upgradeSoundSource->oneShotCount(), 1);
  EXPECT_EQ(speed()._bucksPrice->text, "220") << "the next step's price";
  flush();
  const auto requests = sent(700);
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[0], (Fields{{"money1", "300"}}));
  EXPECT_EQ(requests[1], (Fields{{"nuts", "15"}}));
  // The new packed value travels together with the prices paid, after both balances.
  EXPECT_EQ(requests[2], (Fields{{"i3", "1"}, {"cBucks", "200"}, {"cNuts", "10"}}));

  // Closing the page refreshes the garage: the icon's number and the bars.
  page->_backButton->click();
  EXPECT_FALSE(page->_upgradePage->activeSelf());
  EXPECT_TRUE(page->_garagePage->activeSelf());
  EXPECT_EQ(icon(kDelta).Rating->text, "310");
  EXPECT_EQ(garage->_imprBars[0]->_ratingTxt->text, "110");
}

// Bucks alone would cover their part, so a purchase that took the currencies one at a time would
// show up as fewer than 500 Bucks.
TEST_F(UpgradeSystemTest, EnoughBucksButTooFewNutsTakesNothingAndOpensTheNutsPage) {
  openOn(kDelta);  // 200 Bucks and 10 Nuts; 500 Bucks and no Nuts held
  speed()._btn->click();
  EXPECT_EQ(wallet->GetBucks(), 500);
  EXPECT_EQ(cars->Cars[kDelta].CurrMaxSpeedStep, 0);
  flush();
  EXPECT_TRUE(sent(700).empty());
  ASSERT_TRUE(MessagePanel::Instance->_canvas->enabled());
  MessagePanel::Instance->_button->click();
  EXPECT_TRUE(Shop::Instance->_pages[4]->activeSelf());
}

// Frames last 0.02 s, and at half speed each adds 0.01 s of scaled time. A count step of 0.2 s
// therefore takes 20 frames, and 120 to 135 takes 15 steps; the loop allows 5 frames more. The
// fill ends after 0.5 s of real time, about 25 frames, whatever the scale.
TEST_F(UpgradeSystemTest, ThePageBarCountsUpOnScaledTimeWhileItsFillRunsOnRealTime) {
  openOn(kDelta);
  auto& am = speedBar().gameObject().addComponent<engine::Animator>();
  auto controller = engine::AnimatorController::create();
  controller->addState("Idle", engine::AnimationClip::create("Idle", 1, true));
  controller->addTrigger("Upgrade");
  am.setController(controller);
  speedBar().Init(cars->Cars[kDelta]);
  speedBar().maxSclassRating = 150;
  speedBar().UpdateBar(120, 135, true);
  engine::Time::setTimeScale(0.5f);  // counts slow down; the fill does not
  std::vector<std::string> texts;
  for (int frame = 1; frame <= 20 * 15 + 5; ++frame) {
    engine.runFrame();
    if (frame == 10) EXPECT_LT(speedBar()._fill->fillAmount(), 135.0f / 150 - 0.01f) << "still filling";
    if (frame == 27) EXPECT_NEAR(speedBar()._fill->fillAmount(), 135.0f / 150, 1e-4) << "0.5 s of real time";
    // Frame 18 comes before the first count step is due at frame 20, so the earlier text still
    // stands.
    if (frame == 18) EXPECT_EQ(speedBar()._ratingTxt->text, "100");
    if (frame == 22) EXPECT_EQ(speedBar()._ratingTxt->text, "121") << "0.2 s of scaled time at half speed";
    // Keeps a text only when it changes, so the list holds the values shown in order and not one
    // per frame.
    if (texts.empty() || texts.back() != speedBar()._ratingTxt->text) texts.push_back(speedBar()._ratingTxt->text);
  }
  // The scale is set on engine::Time as a whole; it is put back before the first ASSERT, which
  // could leave the test early.
  engine::Time::setTimeScale(1);
  ASSERT_EQ(texts.size(), 16u);  // where it stood, then fifteen steps
  EXPECT_EQ(texts.front(), "100");
  EXPECT_EQ(texts[1], "121");
  EXPECT_EQ(texts.back(), "135");
  // A count of nothing ends at once.
  speedBar().UpdateBar(135, 135, true);
  engine.runFrames(20);
  EXPECT_EQ(speedBar()._ratingTxt->text, "135");
}

TEST_F(UpgradeSystemTest, TheGaragesBarFillsInAFractionOfASecond) {
  garage->Init();
  garage->SelectAndShowCar(kEcho);
  VisualImprovementBar& bar = *garage->_imprBars[0];
  EXPECT_EQ(bar._ratingTxt->text, "300");
  EXPECT_EQ(bar.maxSclassRating, 320);
  engine.runFrames(10);  // 0.2 s
  // Sooner than the 0.5 s the page's bar takes: 300 of 320, or 0.9375, is reached after ten
  // frames.
  EXPECT_NEAR(bar._fill->fillAmount(), 300.0f / 320, 1e-4);
}

TEST(UpgradeButton, WritesBothPrices) {
  engine::Engine engine;
  engine::ConstructionScope scope;
  auto& go = engine::GameObject::create("Upgrade");
  auto& b = go.addComponent<UpgradeButton>();
  // The order matters: SetupButton writes the first price to the first text and the second price
  // to the second.
  b._texts = {&engine::GameObject::createChild(go, "Bucks").addComponent<engine::Text>(),
              &engine::GameObject::createChild(go, "Nuts").addComponent<engine::Text>()};
  b.SetupButton({250, 12});
  EXPECT_EQ(b._texts[0]->text, "250");
  EXPECT_EQ(b._texts[1]->text, "12");
  EXPECT_EQ(b.GetPrices(), (std::array<int, 2>{250, 12}));
}

}  // namespace
