#include "race/records/SaveLoadSystem.h"

#include <algorithm>
#include <fstream>

#include "core/config/LocalLevelsContainer.h"
#include "core/startup/GameTestFixture.h"
#include "core/startup/LoadingScreen.h"
#include "race/run/TrackDataBus.h"

namespace {

class SaveLoadSystemTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    auto levels = std::make_shared<LocalLevelsContainer>();
    LevelsList a, b;
    for (int id : {1, 2}) a.Levels.push_back(LocalLevel{.TrackID = id});
    for (int id : {3, 4}) b.Levels.push_back(LocalLevel{.TrackID = id});
    levels->LevelsLists = {a, b};
    makeConfig({levels});
    screen = &makeLoadingScreen();
    engine.runFrame();
  }
  void writeRun(int id, const std::string& json) { std::ofstream(dataPath(std::to_string(id) + ".json")) << json; }
  void ownRecord(const std::string& id, float record) {
    if (!screen->Shadows) screen->Shadows.emplace();
    TrackSaveRun run;
    run.Record = record;
    run.EntryRole = EntryRole::Record;
    (*screen->Shadows)[id] = run;
  }
  LoadingScreen* screen = nullptr;
};

}  // namespace

TEST_F(SaveLoadSystemTest, BestRunComesFromTheFileThenTheLoginThenANewRun) {
  writeRun(1, R"({"Checkpoints":[{"LastRecord":1.5,"PositionMag":20.0}],"Record":61.25,"EntryRole":3,"Name":null})");
  ownRecord("1", 99);
  ownRecord("2", 70.5f);
  auto fromFile = SaveLoadSystem::GetTrackSavedRunByLevelName("1");
  ASSERT_TRUE(fromFile);
  EXPECT_FLOAT_EQ(fromFile->Record, 61.25f) << "the local file wins over the login's record";
  ASSERT_EQ(fromFile->Checkpoints.size(), 1u);
  EXPECT_EQ(fromFile->CarRating, 100) << "an absent member keeps the new record's value";
  EXPECT_FLOAT_EQ(SaveLoadSystem::GetTrackSavedRunByLevelName("2")->Record, 70.5f);
  auto none = SaveLoadSystem::GetTrackSavedRunByLevelName("3");
  ASSERT_TRUE(none);
  EXPECT_EQ(none->Record, 0);
  EXPECT_EQ(none->EntryRole, EntryRole::Player);

  writeRun(4, "{not json");
  EXPECT_FALSE(SaveLoadSystem::GetTrackSavedRunByLevelName("4")) << "a file that holds no run gives nothing";
}

TEST_F(SaveLoadSystemTest, FinishedTracksCountRecordsAcrossCups) {
  EXPECT_FALSE(SaveLoadSystem::HasFinishedTracks(0)) << "no level with a record";
  writeRun(1, R"({"Record":50.0})");
  writeRun(2, R"({"Record":0.0})");
  ownRecord("4", 812);
  struct Case {
    int amount;
    bool finished;
  };
  for (Case c : {Case{0, true}, {1, true}, {2, true}, {3, false}, {4, false}})
    EXPECT_EQ(SaveLoadSystem::HasFinishedTracks(c.amount), c.finished) << c.amount;
}

namespace {

struct Host : engine::Component {};

class RunRecordsTest : public SaveLoadSystemTest {
 protected:
  void SetUp() override {
    SaveLoadSystemTest::SetUp();
    SaveLoadSystem::ResetState();
    readOnly_ = engine::DataFolders::readOnly();
    std::filesystem::create_directories(folder / "streaming");
    engine::DataFolders::setReadOnly((folder / "streaming").string());
    host = &engine::GameObject::create("CarSetup").addComponent<Host>();
    TrackData& run = TrackDataBus::Instance().Data;
    run = TrackData{};
    run.TrackID = 1;
    run.TrackName = "CUP1_1";
    run.TrackMenuCaller = MenuCaller::Carrier;
    run.MedalRequirmentsFile.path = "medals/CUP1_1.json";
  }
  void TearDown() override {
    engine::DataFolders::setReadOnly(readOnly_);
    SaveLoadSystemTest::TearDown();
  }
  void medalFile(const std::string& text) { std::ofstream(folder / "streaming" / "CUP1_1.json") << text; }
  // The medal runs of the run record's track, loaded as the standings load them.
  const std::array<TrackSaveRun, 3>& loadMedals() {
    SaveLoadSystem::MedalsRequirments.reset();
    host->startRoutine(SaveLoadSystem::GetTrackMedalsRequirments());
    engine.runUntil([] { return SaveLoadSystem::MedalsRequirments.has_value(); }, 10);
    EXPECT_TRUE(SaveLoadSystem::MedalsRequirments.has_value());
    return *SaveLoadSystem::MedalsRequirments;
  }
  Host* host = nullptr;

 private:
  std::string readOnly_;
};

}  // namespace

TEST_F(RunRecordsTest, ACareerRunLoadsItsStoredBestAndItsTracksMedalRuns) {
  writeRun(1, R"({"Record":61.25,"EntryRole":3})");
  SaveLoadSystem::Init(*host);
  EXPECT_EQ(SaveLoadSystem::SavePath, dataPath("1.json"));
  EXPECT_EQ(SaveLoadSystem::MedalsSavePath, dataPath("M_CUP1_1.json"));
  EXPECT_EQ(SaveLoadSystem::CurrentRun.EntryRole, EntryRole::Current);
  engine.runUntil([] { return SaveLoadSystem::SavedRun.has_value(); }, 10);
  ASSERT_TRUE(SaveLoadSystem::SavedRun);
  EXPECT_FLOAT_EQ(SaveLoadSystem::SavedRun->Record, 61.25f);
  EXPECT_EQ(std::count(logs.begin(), logs.end(), "Loading run from local storage"), 1);

  medalFile(R"([{"Record":90.0,"EntryRole":2},{"Record":80.0,"EntryRole":1},{"Record":70.0,"EntryRole":0}])");
  const auto& medals = loadMedals();
  EXPECT_FLOAT_EQ(medals[0].Record, 90);
  EXPECT_FLOAT_EQ(medals[2].Record, 70);
  EXPECT_EQ(medals[2].EntryRole, EntryRole::Gold);
}

// The countdown waits for the records: whatever the files hold, they come.
TEST_F(RunRecordsTest, RecordFilesThatDoNotReadGiveEmptyRuns) {
  writeRun(1, "{not json");
  SaveLoadSystem::Init(*host);
  engine.runUntil([] { return SaveLoadSystem::SavedRun.has_value(); }, 10);
  ASSERT_TRUE(SaveLoadSystem::SavedRun) << "a stored best that does not read counts as none";
  EXPECT_EQ(SaveLoadSystem::SavedRun->Record, 0);

  struct Case {
    const char* what;
    const char* text;  // nullptr: no file
  } cases[] = {{"no file", nullptr}, {"not JSON", "[{"}, {"two runs", R"([{"Record":1.0},{"Record":2.0}])"},
               {"not runs", "[1, 2, 3]"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(folder / "streaming" / "CUP1_1.json");
    if (c.text) medalFile(c.text);
    errors.clear();
    const auto& medals = loadMedals();
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(medals[i].Record, 0);
      EXPECT_EQ(static_cast<int>(medals[i].EntryRole), 2 - i) << "bronze, silver, gold";
    }
    EXPECT_EQ(errors.size(), 1u) << "one line tells why";
  }
}

TEST_F(RunRecordsTest, EachKindOfRunKeepsItsBestInItsOwnFile) {
  TrackData& run = TrackDataBus::Instance().Data;
  run.TrackMenuCaller = MenuCaller::Editor;
  run.TrackName = "My Loop";
  SaveLoadSystem::Init(*host);
  EXPECT_EQ(SaveLoadSystem::SavePath, dataPath("E_My Loop.json"));
  EXPECT_EQ(loadMedals()[0].Record, 0);
  EXPECT_EQ(std::count(logs.begin(), logs.end(), "Init empty MQs for editor"), 1);

  run.TrackName = "../slots";
  SaveLoadSystem::Init(*host);
  EXPECT_EQ(SaveLoadSystem::SavePath, "") << "a track name that is no safe file name names no file";

  run.TrackLoaderCaller = TrackLoaderCaller::CustomTracks;
  run.TrackID = 573;
  run.TrackVersion = 2;
  SaveLoadSystem::Init(*host);
  engine.runFrame();
  EXPECT_EQ(SaveLoadSystem::SavePath, dataPath("OPT_573_2.json"));

  run.TrackLoaderCaller = TrackLoaderCaller::Daily;
  run.TrackMenuCaller = MenuCaller::Carrier;
  run.TrackID = 4;
  SaveLoadSystem::Init(*host);
  engine.runUntil([] { return SaveLoadSystem::MedalsRequirments.has_value(); }, 10);
  EXPECT_EQ(SaveLoadSystem::SavePath, dataPath("4.json"));
  EXPECT_TRUE(SaveLoadSystem::MedalsRequirments) << "without downloaded players a fast race takes the medal runs";
}
