/*
 * Checks the medal count from start to finish: cups, best runs and medal files are set up through
 * the fixture, the counting runs on a real engine loop, and the tables and the icons' bars are
 * read afterwards. The cases cover order and rounding, a missing medal file, cups without an icon
 * and the excluded list names. A test must add its cups and runs before it calls start(), which
 * builds the configuration and waits for the count.
 */
#include "progression/career/CareerCompletitionCalculator.h"

#include <gtest/gtest.h>

#include "progression/career/CareerTestFixture.h"

namespace {

class CalculatorTest : public CareerTest {
 protected:
  // The calculator with one icon per given CupID under it, counted on a host of its own.
  void start(const std::vector<int>& iconIDs) {
    makeConfig({levels});
    {
      engine::ConstructionScope scope;
      auto& root = engine::GameObject::create("CupList");
      calculator = &root.addComponent<CareerCompletitionCalculator>();
      for (int id : iconIDs) icons.push_back(addIcon(root, id));
      host = &engine::GameObject::create("Starter").addComponent<Host>();
    }
    engine.runFrame();
    calculator->Init(*host);
    // The count spans frames, so the loop runs until the flag is set; the limit turns a count that
    // hangs into a failed test.
    ASSERT_TRUE(engine.runUntil([&] { return calculator->GainedMedalsAmountLoaded; }, 500));
  }
  // Gives {-1} for a cup without an entry, to tell it from a cup with no levels, whose entry is an
  // empty list.
  std::vector<int> perLevel(const std::string& name) const {
    const auto* medals = calculator->GainedMedalsPerLevelInLevelsList.findByName(name);
    return medals ? *medals : std::vector<int>{-1};
  }
  CareerCompletitionCalculator* calculator = nullptr;
  Host* host = nullptr;
  std::vector<Icon> icons;
};

TEST_F(CalculatorTest, CountsEachCupInOrderAndShowsItsTruncatedPercent) {
  addCup("CUP_1", 1, 9);
  addCup("TUTORIAL", 0, 1);
  addCup("CUP_2", 2, 3);
  addCup("CUP_3", 3, 0);  // a cup without levels
  // 5 * 3 + 2 * 2 + 1 + 0 = 20 medals of 9 * 3 = 27, which is 74.07 percent.
  bests(1, {3, 3, 3, 3, 3, 2, 2, 1, 0});  // 20 of 27
  bests(2, {2, 0, 0});                    // 2 of 9; two levels never finished
  best(91, 3);                            // the tutorial, not a career cup
  // Icons are made against the cup order, so the right bars fill up only if Init() sorts them.
  start({3, 2, 1});

  EXPECT_EQ(CareerCompletitionCalculator::Instance.get(), calculator);
  ASSERT_EQ(calculator->LevelsListGainedMedals.size(), 3u);
  struct Row {
    const char* cup;
    int medals;
    std::vector<int> levels;
    float fill;
    const char* percent;
  };
  const Row rows[] = {
      {"CUP_1", 20, {3, 3, 3, 3, 3, 2, 2, 1, 0}, 20.0f / 27.0f, "74%"},
      {"CUP_2", 2, {2, 0, 0}, 2.0f / 9.0f, "22%"},
      {"CUP_3", 0, {}, 0.0f, "0%"},  // nothing divides by zero: an empty bar
  };
  for (std::size_t k = 0; k < 3; ++k) {
    const Row& r = rows[k];
    EXPECT_EQ(calculator->LevelsListGainedMedals[k].cup.Name, r.cup) << "insertion order is the cup order";
    EXPECT_EQ(calculator->LevelsListGainedMedals[k].value, r.medals) << r.cup;
    EXPECT_EQ(perLevel(r.cup), r.levels) << r.cup;
    // Icons were made in the order 3, 2, 1: icon 2 - k stands for cup k.
    EXPECT_NEAR(icons[2 - k].fill->fillAmount(), r.fill, 1e-6) << r.cup;
    EXPECT_EQ(icons[2 - k].percent->text, r.percent) << r.cup;
  }
  EXPECT_EQ(calculator->GetGainedMedalsInTrackList(levels->LevelsLists[0]), 20);
  // Its best run would earn medals, yet ListID 0 keeps the list out of the career cups.
  EXPECT_EQ(perLevel("TUTORIAL"), std::vector<int>{-1}) << "the tutorial is no career cup";
}

TEST_F(CalculatorTest, AMissingMedalFileCountsNothingAndTheCupGoesOn) {
  addCup("CUP_1", 1, 3);
  bests(1, {3, 3, 2});
  // Track 12 is the cup's second level: its 3 medals fall away and 3 + 0 + 2 = 5 of 9 remain, 55.6
  // percent, cut to 55.
  removeMedalFile(12);
  start({1});
  EXPECT_EQ(calculator->LevelsListGainedMedals[0].value, 5);
  EXPECT_EQ(perLevel("CUP_1"), (std::vector<int>{3, 0, 2}));
  EXPECT_EQ(icons[0].percent->text, "55%");
}

TEST_F(CalculatorTest, OnlyCupsWithAnIconAreCountedAndTestListsKeepNoLevels) {
  addCup("ТЕСТ ТРАССЫ", 1, 2);  // a test list with a ListID counts, with an icon, but keeps no levels
  addCup("CUP_1", 2, 2);
  addCup("CUP_2", 3, 2);
  bests(1, {3, 3});
  bests(2, {1, 1});
  start({1, 2});
  ASSERT_EQ(calculator->LevelsListGainedMedals.size(), 2u) << "two icons: the third cup is not counted";
  EXPECT_EQ(calculator->LevelsListGainedMedals[0].value, 6);
  EXPECT_EQ(calculator->LevelsListGainedMedals[1].value, 2);
  EXPECT_EQ(perLevel("ТЕСТ ТРАССЫ"), std::vector<int>{-1});
  EXPECT_EQ(perLevel("CUP_1"), (std::vector<int>{1, 1}));
  // The third cup has no table entry, so the sum over matching names is 0.
  EXPECT_EQ(calculator->GetGainedMedalsInTrackList(levels->LevelsLists[2]), 0) << "not counted";
}

TEST(CareerCompletitionCalculatorNames, OnlyTheTestAndTutorialListsAreExcluded) {
  EXPECT_FALSE(CareerCompletitionCalculator::IsNotTestOrIntro("ТЕСТ ТРАССЫ"));
  EXPECT_FALSE(CareerCompletitionCalculator::IsNotTestOrIntro("TUTORIAL"));
  // The match is exact: another letter case, an empty name and a mere beginning of the test list's
  // name all count as normal cups.
  for (const char* name : {"CUP_1", "tutorial", "", "ТЕСТ"}) EXPECT_TRUE(CareerCompletitionCalculator::IsNotTestOrIntro(name)) << name;
}

}  // namespace
