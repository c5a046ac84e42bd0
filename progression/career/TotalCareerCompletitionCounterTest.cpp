/*
 * Checks the career totals from end to end: each test sets up cups and best runs, lets `count`
 * build the component and run it to `HasCounted`, then compares the getters, the texts and the
 * bar.
 */
#include "progression/career/TotalCareerCompletitionCounter.h"

#include <gtest/gtest.h>

#include "progression/career/CareerTestFixture.h"

namespace {

class TotalsTest : public CareerTest {
 protected:
  void count() {
    makeConfig({levels});
    {
      engine::ConstructionScope scope;
      auto& go = engine::GameObject::create("Totals");
      counter = &go.addComponent<TotalCareerCompletitionCounter>();
      // The texts are wired before the engine runs, since the component draws its totals only once
      // and skips a missing text.
      auto text = [&](const char* name) { return &engine::GameObject::createChild(go, name).addComponent<engine::Text>(); };
      counter->_medalAmount = text("Amount");
      counter->_bronzeMedals = text("Bronze");
      counter->_silverMedals = text("Silver");
      counter->_goldMedals = text("Gold");
      fill = &engine::GameObject::createChild(go, "Fill").addComponent<engine::Image>();
      counter->_medalAmountFill = fill;
    }
    ASSERT_TRUE(engine.runUntil([&] { return counter->HasCounted; }, 500));
  }
  std::vector<std::string> shown() const {
    return {counter->_medalAmount->text, counter->_bronzeMedals->text, counter->_silverMedals->text,
            counter->_goldMedals->text};
  }
  TotalCareerCompletitionCounter* counter = nullptr;
  engine::Image* fill = nullptr;
};

TEST_F(TotalsTest, CountsLevelsByMedalsOverEveryListButTheTestAndTutorialLists) {
  addCup("TUTORIAL", 0, 1);
  addCup("CUP_1", 1, 3);
  addCup("CUP_2", 2, 2);
  addCup("ТЕСТ ТРАССЫ", 3, 1);
  addCup("HIDDEN", 0, 1);  // any ListID counts here
  best(901, 3);            // the tutorial's medals never count
  bests(1, {3, 1, 2});
  bests(2, {0, 2});        // a level never finished adds nothing, the next goes on
  best(911, 1);
  count();
  EXPECT_EQ(counter->GetTotalAvaliableMedals(), 3 * (3 + 2 + 1)) << "the test list and the tutorial left out";
  // CUP_1 gives {3, 2, 1}, CUP_2 gives {1, 1, 0} and HIDDEN gives {1, 0, 0}, together {5, 3, 1},
  // or 9 medals.
  EXPECT_EQ(counter->ByMedalAmount(), (std::array<int, 3>{5, 3, 1}));
  EXPECT_EQ(counter->GetTotalGainedMedals(), 9);
  EXPECT_EQ(shown(), (std::vector<std::string>{"9/18", "5", "3", "1"}));
  EXPECT_NEAR(fill->fillAmount(), 9.0f / 18.0f, 1e-6);
}

TEST_F(TotalsTest, AMissingMedalFileEndsItsListsCountButKeepsItsMedalsAvailable) {
  addCup("CUP_1", 1, 3);
  addCup("CUP_2", 2, 1);
  bests(1, {3, 3, 3});
  best(21, 2);
  // Level 12 is CUP_1's second, so its third level is not reached either. CUP_1 adds {1, 1, 1} and
  // CUP_2 {1, 1, 0}, 5 in all, while the available medals stay 3 * (3 + 1) = 12.
  removeMedalFile(12);
  count();
  EXPECT_EQ(counter->GetTotalAvaliableMedals(), 12);
  EXPECT_EQ(counter->ByMedalAmount(), (std::array<int, 3>{2, 2, 1})) << "CUP_1 counts its first level only";
  EXPECT_EQ(shown()[0], "5/12");
}

TEST_F(TotalsTest, NothingAvailableShowsZeroOfZeroAndAnEmptyBar) {
  addCup("TUTORIAL", 0, 1);
  // A cup without levels adds nothing and the tutorial is left out, so the total is 0 and the bar
  // must not divide by it.
  addCup("CUP_1", 1, 0);
  best(901, 3);
  count();
  EXPECT_EQ(shown(), (std::vector<std::string>{"0/0", "0", "0", "0"}));
  EXPECT_EQ(fill->fillAmount(), 0.0f);
}

}  // namespace
