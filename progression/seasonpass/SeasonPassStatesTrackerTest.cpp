#include "progression/seasonpass/SeasonPassStatesTracker.h"

#include <gtest/gtest.h>

#include "core/startup/GameTestFixture.h"

namespace {

class StatesTrackerTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    SeasonPassStatesTracker::Reset();
  }
  using States = SeasonPassStatesTracker::States;
};

TEST_F(StatesTrackerTest, ReadsTheStoredTextGroupByGroup) {
  struct Case {
    const char* text;
    const char* written;  // the text the tracker gives back
    std::vector<std::pair<int, States>> rows;
  };
  const Case cases[] = {
      {"r0;2;2;r1;1;1", "r0;2;2;r1;1;1", {{0, {2, 2}}, {1, {1, 1}}, {2, {0, 0}}}},
      {"x1;1;1;r2;1;0", "r2;1;0", {{1, {0, 0}}, {2, {1, 0}}}},            // a bad label is skipped
      {"r;1;1;rx;1;1;r1;a;2", "r1;0;2", {{1, {0, 2}}}},                   // so are "r" and "rx"; "a" is 0
      {"r0;1;1;r0;2;0", "r0;2;0", {{0, {2, 0}}}},                         // the later group wins
      {"r0;1;1;r1;2", "r0;1;1", {{0, {1, 1}}, {1, {0, 0}}}},              // an incomplete last group
      {"r3;1;1;r0;2;2", "r3;1;1;r0;2;2", {{3, {1, 1}}, {0, {2, 2}}}},     // the order first seen
  };
  for (const Case& c : cases) {
    SeasonPassStatesTracker::LoadRewardsData(c.text);
    EXPECT_EQ(SeasonPassStatesTracker::GetStatesStr(), c.written) << c.text;
    for (const auto& [row, states] : c.rows) EXPECT_EQ(SeasonPassStatesTracker::GetRewardItemState(row), states) << c.text;
  }
}

TEST_F(StatesTrackerTest, AnEmptyTextStartsEveryRowUnreached) {
  SeasonPassStatesTracker::LoadRewardsData("r0;2;2");
  SeasonPassStatesTracker::LoadRewardsData("");
  EXPECT_EQ(SeasonPassStatesTracker::GetStatesStr(), "");
  EXPECT_EQ(SeasonPassStatesTracker::GetRewardItemState(0), (States{0, 0}));
  EXPECT_TRUE(logged("Could not load reward states. Saved data is null."));
}

TEST_F(StatesTrackerTest, ReachingAndGatheringChangeTheirRow) {
  SeasonPassStatesTracker::LoadRewardsData("r0;2;0");
  SeasonPassStatesTracker::SetRewardCompleted(0);  // only the 0 moves
  SeasonPassStatesTracker::SetRewardCompleted(1);  // a new row is ready in both cells
  SeasonPassStatesTracker::SetRewardItemGathered(1, 1);
  SeasonPassStatesTracker::SetRewardItemGathered(4, 0);  // a new row, made as [0, 0]
  EXPECT_EQ(SeasonPassStatesTracker::GetStatesStr(), "r0;2;1;r1;1;2;r4;2;0");
}

}  // namespace
