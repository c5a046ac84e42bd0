/*
 * Runs the standings panel through builds, the release of the car, checkpoints and the finish,
 * then reads the rows back by their height on the panel. The medal runs come from a JSON file the
 * fixture writes, the stored best from SaveLoadSystem::SavedRun, the downloaded players from
 * LoadedPlayers, and the run time from a clock set by hand. These sources have to be set before
 * build(), because CreateEntries makes the rows from them. The last two tests call the static
 * split and order functions directly and need no scene.
 */
#include "race/screens/RaceScoreController.h"

#include <filesystem>
#include <fstream>

#include "engine/storage/Files.h"
#include "race/records/CheckpointRecord.h"
#include "race/run/TrackTimer.h"
#include "race/screens/ScreensTestFixture.h"

namespace {

// The whole-number key equals the PositionMag of 100 that medalFile writes, so a medal run's split
// is found here.
constexpr engine::Vector3 kCheckpoint{1, 1, 101};  // key 100 from (1, 1, 1)

class RaceScoreControllerTest : public ScreensTest {
 protected:
  // The read-only folder is global to the process, so its old value is kept for TearDown. The
  // streaming directory has to exist before medalFile runs, since an ofstream does not create
  // directories.
  void SetUp() override {
    ScreensTest::SetUp();
    readOnly_ = engine::DataFolders::readOnly();
    std::filesystem::create_directories(folder / "streaming");
    engine::DataFolders::setReadOnly((folder / "streaming").string());
    track().TrackMenuCaller = MenuCaller::Carrier;
    track().MedalRequirmentsFile.path = "medals/CUP1_1.json";
    SaveLoadSystem::InitCurrentRun();
    clock = &engine::GameObject::create("RunSystems").addComponent<TrackTimer>();
    panel = &engine::GameObject::create("Standings").addComponent<RaceScoreController>();
    engine.runFrame();
  }
  void TearDown() override {
    engine::DataFolders::setReadOnly(readOnly_);
    ScreensTest::TearDown();
  }
  // The medal runs bronze, silver, gold, each with its split at kCheckpoint (0: none).
  void medalFile(float bronze, float silver, float gold, std::array<float, 3> splits = {}) {
    // Roles count down as the list goes up: bronze is written as 2, silver as 1 and gold as 0.
    std::string text = "[";
    const float records[] = {bronze, silver, gold};
    for (int i = 0; i < 3; ++i) {
      if (i) text += ",";
      text += R"({"Record":)" + engine::text::toString(records[i]) + R"(,"EntryRole":)" + std::to_string(2 - i);
      // A split of 0 leaves the Checkpoints array out, so the run has no split at all instead of
      // one at zero seconds.
      if (splits[static_cast<std::size_t>(i)] != 0)
        text += R"(,"Checkpoints":[{"LastRecord":)" + engine::text::toString(splits[static_cast<std::size_t>(i)]) +
                R"(,"PositionMag":100}])";
      text += "}";
    }
    // The temporary stream closes at the end of this statement, so the file is complete before a
    // build reads it.
    std::ofstream(folder / "streaming" / "CUP1_1.json") << text << "]";
  }
  // A failed ASSERT leaves only this helper, not the calling test, so a build that times out also
  // shows up as wrong rows later.
  void build() {
    panel->CreateEntries();
    ASSERT_TRUE(engine.runUntil([&] { return panel->EntriesBuilt(); }, 20));
    engine.runFrame();
  }
  // The rows top to bottom: name and time text.
  std::vector<std::pair<std::string, std::string>> rows() const {
    // Entries() is in list order, not screen order, so the rows are sorted by y with the highest
    // first. The sort is stable: rows at the same height keep their list order.
    std::vector<const RaceScoreController::EntryData*> sorted;
    for (const auto& e : panel->Entries()) sorted.push_back(&e);
    std::stable_sort(sorted.begin(), sorted.end(), [](auto* a, auto* b) {
      return a->Entry->transform().localPosition().y > b->Entry->transform().localPosition().y;
    });
    std::vector<std::pair<std::string, std::string>> out;
    for (auto* e : sorted) {
      out.emplace_back(e->PlayerItem->playerNameText->text, e->PlayerItem->timeText->text);
      EXPECT_EQ(e->PlayerItem->placeText->text, std::to_string(out.size())) << "place follows the row";
    }
    return out;
  }
  using Rows = std::vector<std::pair<std::string, std::string>>;
  static std::string t(float seconds) { return engine::text::timeText(seconds); }

  TrackTimer* clock = nullptr;
  RaceScoreController* panel = nullptr;

 private:
  std::string readOnly_;
};

TEST_F(RaceScoreControllerTest, ACareerRunListsTheMedalRunsThenThePlayer) {
  medalFile(50, 45, 40);
  // An empty run means the stored best has arrived and holds nothing. A reset SavedRun would
  // instead keep the build waiting.
  SaveLoadSystem::SavedRun = TrackSaveRun{};  // no stored best
  build();
  EXPECT_EQ(rows(), (Rows{{"gold_medal", t(40)}, {"silver_medal", t(45)}, {"bronze_medal", t(50)}, {"PLAYER", "--:--:--"}}));
  EXPECT_FALSE(panel->IsAnyShadowAhead()) << "not animated";
  panel->EmptyEntries();
  // The release clears the times but leaves the rows where they were.
  EXPECT_EQ(rows(), (Rows{{"gold_medal", "--:--:--"}, {"silver_medal", "--:--:--"}, {"bronze_medal", "--:--:--"},
                          {"PLAYER", "--:--:--"}}));
}

TEST_F(RaceScoreControllerTest, TheStoredBestJoinsAndEmptyRunsStayOut) {
  // Bronze has a record of 0 and gets no row. The stored 42 falls between gold's 40 and silver's
  // 45, and the player, without a time, comes last.
  medalFile(0, 45, 40);
  SaveLoadSystem::SavedRun = run(42, EntryRole::Record);
  store().setString("nickname", "Ace");
  build();
  EXPECT_EQ(rows(), (Rows{{"gold_medal", t(40)}, {"personal_record", t(42)}, {"silver_medal", t(45)}, {"Ace", "--:--:--"}}));
}

TEST_F(RaceScoreControllerTest, AtACheckpointThePlayerPassesSlowerSplitsAndRunsWithoutOneSortLast) {
  medalFile(50, 45, 40, {0, 12, 10});  // the bronze run has no split here
  SaveLoadSystem::SavedRun = TrackSaveRun{};
  build();
  // 11 lies between the splits 10 and 12, so the player is second. Bronze counts as 0 here, and a
  // race puts 0 last.
  clock->SetTimerValue(11);
  panel->ShowDeltas(kCheckpoint);
  // rows() sorts by actual position, so it must not be read while the rows are still moving.
  engine.runFrames(30);  // past the 0.5 s move
  EXPECT_EQ(rows(), (Rows{{"gold_medal", t(10)}, {"PLAYER", t(11)}, {"silver_medal", t(12)}, {"bronze_medal", "--:--:--"}}));
  EXPECT_TRUE(panel->IsAnyShadowAhead());
  clock->SetTimerValue(9);
  panel->ShowDeltas(kCheckpoint);
  engine.runFrames(30);
  EXPECT_EQ(rows()[0].first, "PLAYER");
  EXPECT_FALSE(panel->IsAnyShadowAhead());
  // The finish compares whole records, not splits: 47 falls between 45 and 50, and bronze has a
  // time again although it had no split.
  clock->SetTimerValue(47);
  panel->ShowDeltasOnFinish();
  engine.runFrames(30);
  EXPECT_EQ(rows(), (Rows{{"gold_medal", t(40)}, {"silver_medal", t(45)}, {"PLAYER", t(47)}, {"bronze_medal", t(50)}}));
}

TEST_F(RaceScoreControllerTest, AFastRaceWithoutMedalRunsShowsNoTimesAtCheckpoints) {
  track().TrackLoaderCaller = TrackLoaderCaller::Daily;
  SaveLoadSystem::LoadedPlayers.reset();
  SaveLoadSystem::MedalsRequirments = SaveLoadSystem::InitMedalsRequirments();
  build();
  ASSERT_EQ(panel->Entries().size(), 4u);
  panel->EmptyEntries();
  clock->SetTimerValue(11);
  // The clock reads 11, yet even the player's row keeps the placeholder when there is nothing to
  // compare with.
  panel->ShowDeltas(kCheckpoint);
  for (const auto& [name, time] : rows()) EXPECT_EQ(time, "--:--:--") << name;
}

TEST_F(RaceScoreControllerTest, AFastRaceListsItsDownloadedPlayers) {
  track().TrackLoaderCaller = TrackLoaderCaller::Daily;
  SaveLoadSystem::LoadedPlayers = std::vector<TrackSaveRun>{run(41, EntryRole::Player, 0, "Bo"), run(39, EntryRole::Player, 1, "Al")};
  build();
  EXPECT_EQ(rows(), (Rows{{"Al", t(39)}, {"Bo", t(41)}, {"PLAYER", "--:--:--"}}));
}

TEST_F(RaceScoreControllerTest, ASharedTrackWhosePlayersNeverArriveStaysEmpty) {
  track().TrackLoaderCaller = TrackLoaderCaller::CustomTracks;
  SaveLoadSystem::LoadedPlayers.reset();
  // LoadedPlayers stays unset, so the build is still waiting after 100 frames. The calls that
  // follow must cope with a panel that has no rows.
  panel->CreateEntries();
  engine.runFrames(100);
  EXPECT_FALSE(panel->EntriesBuilt());
  panel->ShowDeltas(kCheckpoint);
  panel->ShowDeltasOnFinish();
  panel->ShowCurrentDriftScore(10);
  EXPECT_TRUE(panel->Entries().empty());
  EXPECT_EQ(panel->transform().childCount(), 0);
}

TEST_F(RaceScoreControllerTest, ARebuildNeverDoublesTheRows) {
  medalFile(50, 45, 40);
  SaveLoadSystem::SavedRun.reset();
  panel->CreateEntries();
  // Leaves one build suspended. Had it survived the two later calls, it would add its own rows
  // once SavedRun is set.
  engine.runFrames(3);  // the first build waits for the stored best
  SaveLoadSystem::SavedRun = TrackSaveRun{};
  panel->CreateEntries();
  panel->CreateEntries();
  ASSERT_TRUE(engine.runUntil([&] { return panel->EntriesBuilt(); }, 20));
  engine.runFrame();
  EXPECT_EQ(panel->Entries().size(), 4u);
  // Counting the children as well catches row objects that were left on the panel after Entries()
  // dropped them.
  EXPECT_EQ(panel->transform().childCount(), 4);
}

TEST_F(RaceScoreControllerTest, OnDriftTracksACountedDriftLiftsThePlayer) {
  track().CustomData.TrackType = TrackType::Drift;
  medalFile(500, 800, 1200);
  SaveLoadSystem::SavedRun = TrackSaveRun{};
  build();
  EXPECT_EQ(rows().back().first, "PLAYER");
  panel->EmptyEntries();
  EXPECT_EQ(rows().back().second, "0");
  // The values in list order end with silver's 800 and then the player's 800. Drift sorts
  // descending and reverses ties, so the later entry, the player, goes above silver.
  panel->ShowCurrentDriftScore(800);
  engine.runFrames(30);
  EXPECT_EQ(rows(), (Rows{{"gold_medal", "1200"}, {"PLAYER", "800"}, {"silver_medal", "800"}, {"bronze_medal", "500"}}))
      << "equal scores place the player first";
}

TEST_F(RaceScoreControllerTest, TracksOfEveryTypeKeepTheirOrder) {
  track().CustomData.TrackType = TrackType::All;
  medalFile(50, 45, 40, {14, 12, 10});
  SaveLoadSystem::SavedRun = TrackSaveRun{};
  build();
  // 5 beats the splits 10, 12 and 14, so a race order would put the player first. Staying last
  // shows that this track type is not re-ordered that way.
  clock->SetTimerValue(5);
  panel->ShowDeltas(kCheckpoint);
  engine.runFrames(30);
  EXPECT_EQ(rows().back().first, "PLAYER");
}

TEST_F(RaceScoreControllerTest, RowNamesFollowTheLanguage) {
  medalFile(50, 45, 40);
  SaveLoadSystem::SavedRun = TrackSaveRun{};
  build();
  // Overwriting the names shows which ones OnLocalize writes again: the medal names return, while
  // the player's row keeps "old".
  for (const auto& e : panel->Entries()) e.PlayerItem->playerNameText->text = "old";
  engine::broadcastMessage("OnLocalize");
  EXPECT_EQ(rows(), (Rows{{"gold_medal", t(40)}, {"silver_medal", t(45)}, {"bronze_medal", t(50)}, {"old", "--:--:--"}}));
}

TEST(RaceScoreControllerSplits, MatchedByWholeKeyOrNearestKey) {
  auto runOf = [](std::vector<Checkpoint> cps) {
    TrackSaveRun r;
    r.Checkpoints = std::move(cps);
    return r;
  };
  const float key = CheckpointRecord::PositionKey(kCheckpoint);  // 100
  struct Case {
    const char* what;
    TrackSaveRun run;
    engine::Vector3 at;
    float split;
  } cases[] = {
      {"whole keys by their whole part", runOf({{5, 30}, {9, 100}}), {1, 1, 101.6f}, 9},
      {"no match", runOf({{5, 30}}), kCheckpoint, 0},
      {"a key with a fraction: the nearest", runOf({{5, 100.4f}, {7, 100.0005f}}), kCheckpoint, 7},
      {"the nearest is too far", runOf({{5, 100.4f}}), kCheckpoint, 0},
      {"no splits", runOf({}), kCheckpoint, 0},
  };
  // In the first case the checkpoint lies 100.6 from (1, 1, 1), and its whole part 100 matches the
  // key. In the third, 100.4 has a fraction, which switches to the nearest key; 100.0005 is within
  // 0.001 of 100 and gives 7. Alone, 100.4 is 0.4 away and gives 0.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FLOAT_EQ(RaceScoreController::GetLastRecordOnCheckpointInt(c.run, c.at), c.split);
  }
  // CalculateDelta needs an exact key: 12 - 9 = 3 on a match, but a key of 100.5 gives 0, not the
  // full 12.
  EXPECT_FLOAT_EQ(RaceScoreController::CalculateDelta(12, runOf({{9, key}}), kCheckpoint), 3);
  EXPECT_FLOAT_EQ(RaceScoreController::CalculateDelta(12, runOf({{9, key + 0.5f}}), kCheckpoint), 0);
}

TEST(RaceScoreControllerOrder, RaceZerosLastDriftDescendingTiesStable) {
  using V = std::vector<std::size_t>;
  // Race: 10 at index 2, the two 12s in list order (0, 3), then the 0 at index 1. Drift: 9 at
  // index 1, the equal 5s reversed (2, 0), then 1.
  EXPECT_EQ(RaceScoreController::OrderOf({12, 0, 10, 12}, true), (V{2, 0, 3, 1}));
  EXPECT_EQ(RaceScoreController::OrderOf({5, 9, 5, 1}, false), (V{1, 2, 0, 3}));
}

}  // namespace
