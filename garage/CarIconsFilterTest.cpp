// The car list's two filters: orders, the exclusive letter and class choices, locks and the scroll reset.
#include "garage/CarIconsFilter.h"

#include <gtest/gtest.h>

#include "garage/CarCategorySwitcher.h"
#include "garage/CarIconsListSwitcher.h"
#include "garage/GarageTestFixture.h"

namespace {

// Builds a fresh garage for each test and reads the chosen filters off the widgets, by which child
// look is active, not from the switchers' own state.
class CarIconsFilterTest : public GarageTest {
 protected:
  void SetUp() override {
    GarageTest::SetUp();
    makeGarage();
  }
  // Which letter button shows its selected look.
  int selectedLetter() const {
    for (std::size_t i = 0; i < letters->_toggles.size(); ++i)
      if (letters->_toggles[i]->transform().child(0)->gameObject().activeSelf()) return static_cast<int>(i);
    // -1 is no valid button position, so an expectation on a real one fails if no button looks
    // selected.
    return -1;
  }
  CarClass selectedClass() const {
    for (CarCategoryToggle* t : classes->Toggles())
      if (t->transform().child(0)->gameObject().activeSelf()) return t->Category;
    // The cast -1 plays the same part for classes: no toggle looks selected.
    return static_cast<CarClass>(-1);
  }
  using Names = std::vector<std::string>;
};

TEST_F(CarIconsFilterTest, ALetterShowsItsCarsOwnedFirstThenLockedEachByOrderAndTheAppliedOneFirst) {
  // The applied car is stored before Init so that the garage starts with Alpha applied.
  store().setInt("car", kAlpha);
  garage->Init();
  letters->ChangeToggle("C");
  // Open: Starter (Order -1), Alpha (5); locked: Bravo (1); the applied Alpha in front.
  EXPECT_EQ(shownOrder(), (Names{"Alpha", "Starter", "Bravo"}));
  // The buttons stand in the order all, X, S, A, B, C, which puts C at position 5.
  EXPECT_EQ(selectedLetter(), 5);
  letters->ChangeToggle("B");
  EXPECT_EQ(shownOrder(), (Names{"Delta", "Rusty", "Charlie"})) << "the applied car is no B: it stays where its Order puts it";
  letters->ChangeToggle("X");
  // X matches none of the fixture's listed cars, and the applied Alpha must not slip in.
  EXPECT_TRUE(shownOrder().empty());
}

TEST_F(CarIconsFilterTest, TheAllOrderIsDeterministicAndPutsCarsWithoutARankLast) {
  // Delta and Rusty tie in Order and letter: list order. A car without a letter ties with them in Order.
  cars->Cars[kRusty].Order = 2;
  Car& bare = cars->Cars[7];  // a filler: shown, free, below 100 in total, so without a letter
  bare.Hidden = false;
  bare.Order = 2;
  // Three first steps of 20 add up to 60, which keeps the car under the 100 a letter takes.
  for (auto* steps : {&bare.MaxSpeedSteps, &bare.ControlSteps, &bare.AccelerationSteps}) (*steps)[0].Rating = 20;
  garage->Init();  // Starter applied
  ASSERT_EQ(bare.RatingLetter, "");
  // The second pass starts from the child order the first one left, and must give the same result.
  for (int run = 0; run < 2; ++run) {
    letters->ChangeToggle("all");
    // Delta, Rusty and Filler7 share Order 2. Delta and Rusty have the same letter rank and keep
    // list order, while the missing letter ranks Filler7 last of the three. Alpha follows with
    // Order 5, and then the locked group begins.
    EXPECT_EQ(shownOrder(), (Names{"Starter", "Delta", "Rusty", "Filler7", "Alpha", "Bravo", "Charlie", "Echo", "Foxtrot"}));
  }
  // The class filter's "all": Delta (Civilian) before Filler7 (Civilian, no letter matters here) before
  // Rusty (Retro), by the class ranks.
  classes->ChangeToggle(CarClass::ALL);
  EXPECT_EQ(shownOrder(), (Names{"Starter", "Delta", "Filler7", "Rusty", "Alpha", "Bravo", "Charlie", "Echo", "Foxtrot"}));
}

TEST_F(CarIconsFilterTest, TheTwoFiltersResetEachOther) {
  garage->Init();
  // A letter is chosen first so that the class change has something to reset.
  letters->ChangeToggle("S");
  classes->ChangeToggle(CarClass::Supercar);
  EXPECT_EQ(selectedLetter(), 0) << "a class resets the letters to all";
  EXPECT_EQ(selectedClass(), CarClass::Supercar);
  EXPECT_EQ(shownOrder(), (Names{"Charlie"}));
  letters->ChangeToggle("C");
  EXPECT_EQ(selectedClass(), CarClass::ALL) << "a letter resets the classes";
  EXPECT_EQ(shownOrder(), (Names{"Starter", "Alpha", "Bravo"}));
  // A button press goes the same way.
  classes->Toggles()[static_cast<int>(CarClass::Muscle)]->btn->click();
  EXPECT_EQ(shownOrder(), (Names{"Bravo"}));
}

TEST_F(CarIconsFilterTest, AHiddenCarNotBoughtNeverShows) {
  garage->Init();
  // Checks the "all" ordering as well as the letter ones, since they go through different
  // functions.
  for (const char* letter : {"all", "C", "B"}) {
    letters->ChangeToggle(letter);
    const Names order = shownOrder();
    EXPECT_EQ(std::count(order.begin(), order.end(), "Secret"), 0) << letter;
    EXPECT_EQ(std::count(order.begin(), order.end(), "Filler10"), 0) << letter;
  }
  classes->ChangeToggle(CarClass::Rally);
  EXPECT_TRUE(shownOrder().empty());
  // Looks at the icon itself as well, not just at the list of shown names.
  EXPECT_FALSE(icon(kSecret).gameObject().activeSelf());
  classes->ChangeToggle(CarClass::Retro);
  EXPECT_EQ(shownOrder(), (Names{"Rusty"})) << "a hidden car shows once bought";
}

TEST_F(CarIconsFilterTest, EveryChangeScrollsBackToTheStart) {
  garage->Init();
  for (auto change : std::vector<std::function<void()>>{[&] { letters->ChangeToggle("A"); },
                                                        [&] { letters->ChangeToggle("all"); },
                                                        [&] { classes->ChangeToggle(CarClass::Tuning); },
                                                        [&] { classes->ChangeToggle(CarClass::ALL); }}) {
    // Both values are set away from zero before each change, so a change that skipped the reset
    // would be caught.
    gridRect->anchoredPosition = {0, 740};
    scroll->velocity = {0, -300};
    change();
    EXPECT_EQ(gridRect->anchoredPosition, (engine::Vector2{0, 0}));
    EXPECT_EQ(scroll->velocity, (engine::Vector2{0, 0}));
  }
}

TEST_F(CarIconsFilterTest, LockedFiltersRefuseThePlayerButNotTheCode) {
  garage->Init();
  letters->BlockedToggleChange(true);
  classes->BlockedToggleChange(true);
  // A blocked button reports the click as refused; position 2 is the letter S.
  EXPECT_FALSE(letters->_buttons[2]->click());
  EXPECT_FALSE(classes->Toggles()[2]->btn->click());
  // ChangeToggle does not ask whether the buttons are interactable, so code can still switch the
  // filter while the player is locked out.
  letters->ChangeToggle("S");
  EXPECT_EQ(shownOrder(), (Names{"Echo"}));
  letters->BlockedToggleChange(false);
  classes->BlockedToggleChange(false);
  EXPECT_TRUE(letters->_buttons[0]->interactable());
  EXPECT_TRUE(classes->Toggles()[2]->btn->interactable());
}

TEST_F(CarIconsFilterTest, ClassTogglesAreLabelledWithTheirClass) {
  garage->Init();
  // The label lookup below uses the class value as an index, so the number of toggles is asserted
  // before anything is read.
  ASSERT_EQ(classes->Toggles().size(), 9u);
  auto label = [&](CarClass c) {
    return classes->Toggles()[static_cast<std::size_t>(c)]->transform().find("Selected/Label")->gameObject().getComponent<engine::Text>()->text;
  };
  EXPECT_EQ(label(CarClass::Supercar), "#SUPERCAR");
  EXPECT_EQ(label(CarClass::Rally), "#RALLY");
  EXPECT_EQ(label(CarClass::ALL), "") << "the all-classes toggle keeps its own text";
}

}  // namespace
