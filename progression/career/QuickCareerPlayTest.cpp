/*
 * Drives the panel with hand-written medal tables in place of a real count. Each case stores a
 * last-played cup, fills the tables, lets the panel start and then reads back the index, tint,
 * texts and visibility. The order and scroll target functions are static and are tested without a
 * scene. The last test runs the scroll frame by frame, with a menu switcher to host it and a
 * touchscreen to interrupt it.
 */
#include "progression/career/QuickCareerPlay.h"

#include <gtest/gtest.h>

#include "core/config/InterfaceConfig.h"
#include "core/config/MiscConfig.h"
#include "core/input/CommonNewInput.h"
#include "core/localization/LocalizeUtils.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/ScrollRect.h"
#include "progression/career/CareerCompletitionCalculator.h"
#include "progression/career/CareerTestFixture.h"
#include "progression/menu/MenuSwitcher.h"

namespace {

// Seven cups of two levels (cup index c holds ListID c + 1), then the tutorial; the calculator's tables
// are filled as a count would leave them.
class QuickPlayTest : public CareerTest {
 protected:
  void SetUp() override {
    CareerTest::SetUp();
    for (int k = 1; k <= 7; ++k) addCup("CUP_" + std::to_string(k), k, 2);
    addCup("TUTORIAL", 0, 1);
    ui = std::make_shared<InterfaceConfig>();
    keys = std::make_shared<LocalizeKeysContainer>();
    // Eight entries cover the seven cups and the tutorial. Red grows by 0.1 per index, so the tint
    // alone tells which cup was painted.
    for (int c = 0; c < 8; ++c) {
      ui->CupColors.push_back(engine::Color(0.1f * static_cast<float>(c), 0, 0, 1));
      keys->CupKeys.push_back("career_cup[" + std::to_string(c) + "]");
    }
    // The config has to exist before the panel starts, since the start routine fetches its config
    // pointers once and keeps them.
    makeConfig({levels, ui, keys});
    LocalizeUtils::load("key;text\ncareer_cup[0];Cup one\ncareer_cup[4];Cup five\n", false);
    engine::ConstructionScope scope;
    calculator = &engine::GameObject::create("Calculator").addComponent<CareerCompletitionCalculator>();
    auto& panel = engine::GameObject::create("QuickPlay");
    quick = &panel.addComponent<QuickCareerPlay>();
    auto label = [&](const char* name) { return &engine::GameObject::createChild(panel, name).addComponent<engine::Text>(); };
    quick->_cupName = label("CupName");
    quick->_percents = label("Percents");
    quick->_fill = &engine::GameObject::createChild(panel, "Fill").addComponent<engine::Image>();
    tint = &engine::GameObject::createChild(panel, "Tint").addComponent<engine::Image>();
    quick->_colors = {tint};
  }
  // Medals of each cup's two levels, as the count would find them; then the panel starts.
  void show(const std::vector<std::array<int, 2>>& medals, int lastCup) {
    store().setInt(QuickCareerPlay::kLastCupKey, lastCup);
    // Cleared first because one test calls this repeatedly, and leftovers would mix with the new
    // case.
    calculator->LevelsListGainedMedals.clear();
    calculator->GainedMedalsPerLevelInLevelsList.clear();
    // The tables get as many cups as `medals` holds, seven in these tests. The tutorial thus has
    // no entry, and index 7 lies outside the table.
    for (std::size_t c = 0; c < medals.size(); ++c) {
      const LevelsList& cup = levels->LevelsLists[c];
      calculator->LevelsListGainedMedals.add(cup, medals[c][0] + medals[c][1]);
      calculator->GainedMedalsPerLevelInLevelsList.add(cup, {medals[c][0], medals[c][1]});
    }
    CareerCompletitionCalculator::Instance = calculator;
    calculator->GainedMedalsAmountLoaded = true;
    // An earlier case may have hidden the panel, and it must be active for its start routine to
    // run.
    quick->gameObject().setActive(true);
    engine.runFrames(2);
    // The frames let the start routine pass its wait the first time. On later calls the panel has
    // started already, so this refresh makes it read the new tables.
    quick->InitCupData();
  }
  // Cups are complete with 1 and 3 medals unless listed, and a listed one gets 2 and 0. It thus
  // holds medals in total yet still has an unwon level, which is the condition under test.
  static std::vector<std::array<int, 2>> complete(std::initializer_list<int> unwon) {
    std::vector<std::array<int, 2>> medals(7, std::array<int, 2>{1, 3});
    for (int c : unwon) medals[static_cast<std::size_t>(c)] = {2, 0};
    return medals;
  }
  std::shared_ptr<InterfaceConfig> ui;
  std::shared_ptr<LocalizeKeysContainer> keys;
  CareerCompletitionCalculator* calculator = nullptr;
  QuickCareerPlay* quick = nullptr;
  engine::Image* tint = nullptr;
};

// The fallback rows depend on the order of play rather than on the index: with cups 5 and 1 unwon
// and -1 stored, 5 is expected because it is raced before 1.
TEST_F(QuickPlayTest, NamesTheCupToRaceNext) {
  struct Case {
    const char* what;
    std::initializer_list<int> unwon;  // cups with a level without a medal
    int lastCup;
    int shown;
  };
  const Case cases[] = {
      {"the first cup while it has an unwon level, whatever was played last", {0, 2}, 3, 0},
      {"the walk from the cup last played", {4, 6}, 3, 4},
      {"the cup last played itself", {1, 6}, 1, 1},
      {"the walk past the end of the order: the first unwon in the order of play", {4}, 1, 4},
      {"no career cup last played (-1)", {5, 1}, -1, 5},
      {"the tutorial's index last played (7)", {2}, 7, 2},
      {"an index past every cup", {6}, 42, 6},
  };
  for (const Case& c : cases) {
    show(complete(c.unwon), c.lastCup);
    EXPECT_TRUE(quick->gameObject().activeSelf()) << c.what;
    EXPECT_EQ(quick->CurrentCup(), c.shown) << c.what;
    EXPECT_EQ(tint->color, ui->CupColors[static_cast<std::size_t>(c.shown)]) << c.what;
  }
}

// The first level is left at 0 so that cup 0 is the one shown. The text is rounded, but the fill
// keeps the exact share of 4 out of 6.
TEST_F(QuickPlayTest, ShowsTheCupsNameAndItsRoundedCompletion) {
  auto medals = complete({0});
  medals[0] = {0, 4};  // 4 of 6: 66.67 shows 67
  show(medals, 0);
  EXPECT_EQ(quick->_cupName->text, "Cup one");
  EXPECT_EQ(quick->_percents->text, "67%");
  EXPECT_NEAR(quick->_fill->fillAmount(), 4.0f / 6.0f, 1e-6);
}

// The stored cup 2 has no effect here, as the panel hides before reading it.
TEST_F(QuickPlayTest, HidesOnceEveryLevelHoldsAMedal) {
  show(complete({}), 2);
  EXPECT_FALSE(quick->gameObject().activeSelf());
}

TEST(QuickCareerPlayOrder, NextCupAndScrollTargets) {
  // Indexed by the current cup, so the -1 at position 2 marks the end of the order.
  const int next[] = {3, 2, -1, 4, 5, 6, 1};
  for (int c = 0; c < 7; ++c) EXPECT_EQ(QuickCareerPlay::SelectNext(c), next[c]) << c;
  for (int c : {-1, 7, 8, 100}) EXPECT_EQ(QuickCareerPlay::SelectNext(c), -1) << c;
  struct Case {
    int index, levels;
    float target;
  };
  // The rows reach two of the raised bands and the clamp: 0.5 gains 0.2, 0.7 and 0.75 gain 0.25,
  // and 0.9 gains 0.3 and is cut to 1. Zero levels must give 0 without a division.
  const Case cases[] = {{5, 10, 0.7f}, {7, 10, 0.95f}, {9, 10, 1.0f}, {2, 10, 0.2f},
                        {0, 10, 0.0f}, {-1, 10, 0.0f}, {0, 0, 0.0f},  {3, 4, 1.0f}};
  for (const Case& c : cases) EXPECT_NEAR(QuickCareerPlay::ScrollTarget(c.index, c.levels), c.target, 1e-6) << c.index << "/" << c.levels;
}

// The scroll runs on the menu switcher, so it goes on while the home panel is hidden, and a touch ends it.
TEST_F(QuickPlayTest, TheScrollEasesTowardItsTargetUntilATouch) {
  engine::ScrollRect* scroll = nullptr;
  {
    engine::ConstructionScope scope;
    engine::GameObject::create("MenuSwitcher").addComponent<MenuSwitcher>();
    engine::GameObject::create("Input").addComponent<CommonNewInput>();
    scroll = &engine::GameObject::create("Levels").addComponent<engine::ScrollRect>();
  }
  auto& touches = engine::InputSystem::current().addDevice<engine::Touchscreen>();
  quick->scrollRect = scroll;
  // Starting away from 0 makes the next check meaningful: a position under 0.2 right after the
  // call shows that the scroll first jumped back to the start.
  scroll->setHorizontalNormalizedPosition(0.5f);
  quick->ScrollTo(0.7f);
  EXPECT_LT(scroll->horizontalNormalizedPosition(), 0.2f) << "from the start of the list";
  quick->gameObject().setActive(false);
  float before = scroll->horizontalNormalizedPosition();
  for (int i = 0; i < 5; ++i) {
    engine.runFrame();
    EXPECT_GT(scroll->horizontalNormalizedPosition(), before);
    before = scroll->horizontalNormalizedPosition();
  }
  // Still short of the target, so the stop that follows must come from the touch and not from
  // arrival.
  EXPECT_LT(before, 0.7f);
  touches.beginTouch(0, {10, 10});
  engine.runFrames(3);
  const float stopped = scroll->horizontalNormalizedPosition();
  // Releasing the finger must not resume the scroll, since the routine has ended rather than
  // paused.
  touches.endTouch(0);
  engine.runFrames(3);
  EXPECT_EQ(scroll->horizontalNormalizedPosition(), stopped) << "a touch ends the scroll";
  quick->ScrollTo(0.7f);
  engine.runFrames(200);
  // The tolerance is slightly wider than the 0.01 margin at which the routine stops.
  EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0.7f, 0.011f);
}

}  // namespace
