/*
 * Checks the split panel by setting the run clock by hand and calling UpdateRecord with a
 * checkpoint position, then reading the labels, the badge and the recorded run. The fixture builds
 * the panel from plain objects and wires its fields itself. The stored best, the downloaded
 * players and the track's caller are set per test to choose the reference run.
 */
#include "race/records/CheckpointRecord.h"

#include "engine/scene/Transform.h"
#include "race/run/TrackTimer.h"
#include "race/screens/ScreensTestFixture.h"

namespace {

constexpr engine::Vector3 kFirst{1, 1, 101};   // key 100
constexpr engine::Vector3 kSecond{1, 1, 201};  // key 200

class CheckpointRecordTest : public ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    // Begun anew for each test, because the tests count the splits in the current run.
    SaveLoadSystem::InitCurrentRun();
    clock = &engine::GameObject::create("RunSystems").addComponent<TrackTimer>();
    auto& go = engine::GameObject::create("Splits");
    splits = &go.addComponent<CheckpointRecord>();
    splits->_parentContainer = &go.transform();
    splits->_curTimeFromStart = &engine::GameObject::createChild(go, "Time").addComponent<engine::Text>();
    auto& badge = engine::GameObject::createChild(go, "Badge");
    splits->_delteBackground = &badge;
    splits->_delta = &engine::GameObject::createChild(badge, "Delta").addComponent<engine::Text>();
    // Starts hidden, so a shown panel can only come from the calls under test.
    go.transform().setLocalScale({0, 0, 0});
    engine.runFrame();
  }
  bool shown() const { return splits->_parentContainer->localScale().x == 1; }
  bool badge() const { return splits->_delteBackground->activeSelf(); }
  // The default key 100 is that of kFirst, so the split matches there unless a test passes another
  // key.
  static TrackSaveRun withSplit(float record, float split, float key = 100) {
    TrackSaveRun r = run(record);
    r.Checkpoints = {{split, key}};
    return r;
  }

  TrackTimer* clock = nullptr;
  CheckpointRecord* splits = nullptr;
};

TEST_F(CheckpointRecordTest, ASplitShowsTheTimeAndTheDeltaToTheStoredBest) {
  SaveLoadSystem::SavedRun = withSplit(40, 12.5f);
  clock->SetTimerValue(11);
  splits->UpdateRecord(kFirst);
  EXPECT_TRUE(shown());
  EXPECT_EQ(splits->_curTimeFromStart->text, "00:11:00");
  // 11 - 12.5 = -1.5 s, written as minutes, seconds and hundredths.
  EXPECT_EQ(splits->_delta->text, "-00:01:50");
  EXPECT_EQ(splits->_delta->color, kFaster);
  EXPECT_TRUE(badge());
  ASSERT_EQ(SaveLoadSystem::CurrentRun.Checkpoints.size(), 1u);
  EXPECT_FLOAT_EQ(SaveLoadSystem::CurrentRun.Checkpoints[0].LastRecord, 11);
  EXPECT_FLOAT_EQ(SaveLoadSystem::CurrentRun.Checkpoints[0].PositionMag, 100);
}

TEST_F(CheckpointRecordTest, WithoutAReferenceTheTimeShowsAlone) {
  // Each case ends with a reference of 0 by another path: a best with no splits, a split with key
  // 300 instead of 100, an empty player list and no list at all. The last two also hold a matching
  // stored best, which must not be used.
  struct Case {
    const char* what;
    TrackLoaderCaller caller;
    std::optional<TrackSaveRun> best;
    std::optional<std::vector<TrackSaveRun>> players;
  } cases[] = {
      {"career, no stored best", TrackLoaderCaller::Menu, TrackSaveRun{}, std::nullopt},
      {"career, a best without this split", TrackLoaderCaller::Menu, withSplit(40, 12, 300), std::nullopt},
      {"fast race, no players", TrackLoaderCaller::Daily, withSplit(40, 12), std::vector<TrackSaveRun>{}},
      {"shared track, none arrived", TrackLoaderCaller::CustomTracks, withSplit(40, 12), std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    track().TrackLoaderCaller = c.caller;
    SaveLoadSystem::SavedRun = c.best;
    SaveLoadSystem::LoadedPlayers = c.players;
    clock->SetTimerValue(11);
    splits->UpdateRecord(kFirst);
    EXPECT_EQ(splits->_curTimeFromStart->text, "00:11:00");
    EXPECT_EQ(splits->_delta->text, "");
    EXPECT_FALSE(badge());
  }
}

TEST_F(CheckpointRecordTest, FastRacesCompareWithTheFirstDownloadedPlayer) {
  track().TrackLoaderCaller = TrackLoaderCaller::Daily;
  SaveLoadSystem::SavedRun = withSplit(30, 5);
  // Only the first player gives +1 s (11 - 10). The second would give +2 s and the stored best +6
  // s, so the text shows which run was taken.
  SaveLoadSystem::LoadedPlayers = std::vector<TrackSaveRun>{withSplit(40, 10), withSplit(38, 9)};
  clock->SetTimerValue(11);
  splits->UpdateRecord(kFirst);
  EXPECT_EQ(splits->_delta->text, "+00:01:00");
  EXPECT_EQ(splits->_delta->color, kSlower);
}

TEST_F(CheckpointRecordTest, ANewCheckpointRestartsTheTwoSeconds) {
  splits->UpdateRecord(kFirst);
  engine.runFrames(50);  // 1 s
  splits->UpdateRecord(kSecond);
  // 95 frames are 1.9 s, so the second split is still within its two seconds while the first
  // routine, had it not been stopped, would have hidden the panel.
  engine.runFrames(95);  // 2.9 s after the first
  EXPECT_TRUE(shown());
  // Now 2.1 s after the second checkpoint.
  engine.runFrames(10);
  EXPECT_FALSE(shown());
  EXPECT_EQ(SaveLoadSystem::CurrentRun.Checkpoints.size(), 2u);
}

TEST_F(CheckpointRecordTest, TheFinishComparesWholeRunsAndStays) {
  SaveLoadSystem::SavedRun = withSplit(40, 12.5f);
  splits->UpdateRecord(kFirst);
  clock->SetTimerValue(41.5f);
  splits->UpdateRecordPostFinish();
  EXPECT_EQ(splits->_curTimeFromStart->text, "00:41:50");
  // 41.5 - 40 = 1.5 s: the whole record is compared here, not the 12.5 s split.
  EXPECT_EQ(splits->_delta->text, "+00:01:50");
  // 4 s, long enough for the hide routine of the checkpoint above to have fired if the finish had
  // not stopped it.
  engine.runFrames(200);
  EXPECT_TRUE(shown()) << "until the next reset";
  splits->HideAllDeltas();
  EXPECT_FALSE(shown());
}

}  // namespace
