// The economy's state texts and designer data as the server reads them.
#include "server/Economy.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "server/testing/EconomyConfigFiles.h"

using namespace server;

// The text is pairs of id and state parted by semicolons. Pairs are kept in order of first
// appearance, and one that can't be read is dropped alone, so the pairs after it still count.
TEST(QuestStatesText, ReadsAsTheGameReadsIt) {
  struct Case {
    const char* text;
    QuestStates states;
    const char* written;
  } cases[] = {
      {"", {}, ""},
      {"q_a;1;q_b;0;m;0", {{"q_a", 1}, {"q_b", 0}, {"m", 0}}, "q_a;1;q_b;0;m;0"},
      {"q_a;1;q_b", {{"q_a", 1}}, "q_a;1"},                      // a last unpaired element
      {"q_a;x;q_b;2", {{"q_b", 2}}, "q_b;2"},                    // a value that is no integer
      {"q_a;1;q_b;0;q_a;2", {{"q_a", 2}, {"q_b", 0}}, "q_a;2;q_b;0"},  // a key again: its place, the later value
      {"q_a;99999999999;m;-1", {{"m", -1}}, "m;-1"},             // past 32 bits
      {";1;;", {{"", 1}}, ";1"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(readQuestStates(c.text), c.states) << c.text;
    // Writing is checked on its own because it doesn't always give the input back: "q_a;x;q_b;2"
    // returns as "q_b;2", so a dropped pair is gone after one read and write.
    EXPECT_EQ(writeQuestStates(readQuestStates(c.text)), c.written) << c.text;
  }
}

// Here the groups have three elements: a row label and the states of its two cells. A bad label
// drops the group, but a bad state only counts as 0, unlike a quest's bad value, which drops the
// pair. A repeated row keeps its first place and takes the later states.
TEST(PassStatesText, ReadsAsTheGameReadsIt) {
  // Flattens the rows to tuples, which compare directly and can be written as plain braces in the
  // cases.
  auto rows = [](const PassStates& s) {
    std::vector<std::tuple<int, int, int>> out;
    for (const auto& r : s) out.emplace_back(r.row, r.states[0], r.states[1]);
    return out;
  };
  using R = std::vector<std::tuple<int, int, int>>;
  struct Case {
    const char* text;
    R rows;
    const char* written;
  } cases[] = {
      {"", {}, ""},
      {"r0;2;1;r1;0;0", {{0, 2, 1}, {1, 0, 0}}, "r0;2;1;r1;0;0"},
      {"x1;1;1;r2;1;1", {{2, 1, 1}}, "r2;1;1"},        // a bad row label
      {"r;1;1;rx;1;1;r3;y;2", {{3, 0, 2}}, "r3;0;2"},   // no row number; a state that is no integer
      {"r0;1;1;r0", {{0, 1, 1}}, "r0;1;1"},             // an incomplete last group
      {"r1;1;1;r0;0;0;r1;2;2", {{1, 2, 2}, {0, 0, 0}}, "r1;2;2;r0;0;0"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(rows(readPassStates(c.text)), c.rows) << c.text;
    EXPECT_EQ(writePassStates(readPassStates(c.text)), c.written) << c.text;
  }
}

TEST(EconomyConfig, ReadsTheDesignerFiles) {
  server::testing::EconomyConfigFiles files;
  EconomyConfig c = EconomyConfig::load(files.dir.string());
  EXPECT_EQ(c.refillPrice, 40);
  ASSERT_TRUE(c.quests);
  ASSERT_EQ(c.quests->quests.size(), 3u);
  EXPECT_EQ(c.quests->quests[0].first, "q_enter");
  // Amounts is filled by position, with gold third and nuts fifth: q_enter gives 30 gold, the main
  // reward below 50 gold and 10 nuts.
  EXPECT_EQ(c.quests->quests[0].second, (Amounts{0, 0, 30, 0, 0}));
  EXPECT_EQ(c.quests->quests[2].second, (Amounts{2, 1, 0, 0, 0}));
  EXPECT_EQ(c.quests->mainReward, (Amounts{0, 0, 50, 0, 10}));
  ASSERT_TRUE(c.pass);
  ASSERT_EQ(c.pass->size(), 4u);
  // Joins field and value with a space, so a cell with neither reads as a single space.
  auto cell = [&](int row, int position) {
    const PassCell& p = (*c.pass)[row][position];
    return p.field + " " + p.value;
  };
  EXPECT_EQ(cell(0, 0), "gold 20");
  EXPECT_EQ(cell(0, 1), "car 1");
  EXPECT_EQ(cell(1, 0), "tune 3_2");
  EXPECT_EQ(cell(1, 1), "tune 1_2");  // car 1's decal 0 is the common list's third
  EXPECT_EQ(cell(2, 1), "nitro 3");
  EXPECT_EQ(cell(3, 0), " ");  // car 9 does not exist: never granted
  EXPECT_EQ(cell(3, 1), "tune 4_4");
}

TEST(EconomyConfig, AFileMissingOrUnreadableLeavesOnlyItsPartOut) {
  struct Case {
    const char* file;
    const char* text;  // nullptr: removed
    bool fuel, quests, pass;
  } cases[] = {
      {"FuelSettings.json", nullptr, false, true, true},
      {"FuelSettings.json", "{\"RefillPrice\": -1}", false, true, true},
      {"QuestConfigSO.json", "{\"allQuests\": [{\"questID\": \"m\"}]}", true, false, true},
      {"QuestConfigSO.json", "{\"allQuests\": [], \"MainRewardForDailyQuests\": {\"Rewards\": {\"Gold\": \"x\"}}}", true,
       false, true},
      {"QuestConfigSO.json", "{not json", true, false, true},
      {"SeasonPassConfig.json", "{\"Rewards\": [{\"NeededMedals\": 1, \"Rewards\": [{\"RewardType\": 1, \"Info\": \"5\"}]}]}",
       true, true, false},
      {"CarsContainer.json", nullptr, true, true, false},
      {"ColorsContainer.json", "[]", true, true, false},
  };
  // The files are set up anew for each case, so damage from one case can't reach the next.
  for (const auto& c : cases) {
    server::testing::EconomyConfigFiles files;
    if (c.text)
      std::ofstream(files.dir / c.file, std::ios::trunc) << c.text;
    else
      std::filesystem::remove(files.dir / c.file);
    EconomyConfig config = EconomyConfig::load(files.dir.string());
    // The text is printed too, since several cases share a file name, and a null pointer must not
    // be streamed as text.
    EXPECT_EQ(config.refillPrice.has_value(), c.fuel) << c.file << " " << (c.text ? c.text : "(none)");
    EXPECT_EQ(config.quests.has_value(), c.quests) << c.file << " " << (c.text ? c.text : "(none)");
    EXPECT_EQ(config.pass.has_value(), c.pass) << c.file << " " << (c.text ? c.text : "(none)");
  }
  // A folder that doesn't exist gives empty parts, not an exception.
  EconomyConfig none = EconomyConfig::load("/nonexistent/config");
  EXPECT_FALSE(none.refillPrice || none.quests || none.pass);
}
