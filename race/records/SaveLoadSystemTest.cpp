/*
 * Checks how run records are found, loaded and written: a run's stored best, its three medal runs,
 * and which file belongs to which kind of run. The tests use real files in a data folder, with the
 * login's table and a faked server as the other sources, and mostly look at the static fields of
 * SaveLoadSystem for the outcome. Many loads are routines, so a test starts one and then drives
 * engine frames until the result shows up. The static fields and the track data bus outlive a
 * test, so tests that depend on them reset or fill them before loading.
 */
#include "race/records/SaveLoadSystem.h"

#include <algorithm>
#include <fstream>

#include "core/config/LocalLevelsContainer.h"
#include "core/startup/GameTestFixture.h"
#include "core/startup/LoadingScreen.h"
#include "engine/storage/Files.h"
#include "race/run/TrackDataBus.h"

namespace {

// Two cups, levels 1 and 2 in the first and 3 and 4 in the second, so a test can tell an index
// within one cup from a count over both.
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
  // The stream is a temporary: it is closed and its text flushed when this statement ends, so a
  // load right after it sees the whole file.
  void writeRun(int id, const std::string& json) { std::ofstream(dataPath(std::to_string(id) + ".json")) << json; }
  // Puts a record into the login's table, which hangs on the loading screen and is keyed by the
  // track id as text. The table is created by the first call, so a test that has not called this
  // yet also covers a login without a table.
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

// The four tracks stand for four outcomes: a file and a table entry (61.25 wins over 99), the
// table alone (70.5), neither (a new run with record 0), and a broken file with a table entry
// (88).
TEST_F(SaveLoadSystemTest, BestRunComesFromTheFileThenTheLoginThenANewRun) {
  // The text has no CarRating, so the 100 expected below comes from the member initializer in
  // TrackSaveRun.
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
  ownRecord("4", 88);
  auto unreadable = SaveLoadSystem::GetTrackSavedRunByLevelName("4");
  ASSERT_TRUE(unreadable);
  EXPECT_FLOAT_EQ(unreadable->Record, 88) << "a file that holds no run counts as missing: the login's record stands in";
  EXPECT_EQ(count(errors, "4.json"), 1) << "with a line that says so";
}

// Files and the login's table count alike, but a record of 0 is no finish: 50 for track 1 and 812
// for track 4 count, 0 for track 2 does not. That makes two, so the amounts 0 to 2 are reached and
// 3 is not.
TEST_F(SaveLoadSystemTest, FinishedTracksCountRecordsAcrossCups) {
  // With no record anywhere even an amount of 0 is refused, while the same 0 is reached below once
  // a record exists. The rule is therefore more than a plain comparison of count and amount.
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
  // Levels of the first cup by index: 1 has a record, 2 a record of 0; no level past the end.
  for (Case c : {Case{0, true}, {1, false}, {2, false}, {-1, false}})
    EXPECT_EQ(SaveLoadSystem::IsFinishedTrack(c.amount), c.finished) << "index " << c.amount;
}

namespace {

// An empty component: a routine is started on a component, and these tests need one just for that.
struct Host : engine::Component {};

// Adds what a started run needs: cleared static records, a read-only folder for medal files inside
// the test's own folder, an owner for routines, and a career run on track 1 in the track data bus.
class RunRecordsTest : public SaveLoadSystemTest {
 protected:
  void SetUp() override {
    SaveLoadSystemTest::SetUp();
    SaveLoadSystem::ResetState();
    // The read-only folder is a global setting, kept here so that TearDown can put it back for the
    // tests that follow.
    readOnly_ = engine::DataFolders::readOnly();
    std::filesystem::create_directories(folder / "streaming");
    engine::DataFolders::setReadOnly((folder / "streaming").string());
    host = &engine::GameObject::create("CarSetup").addComponent<Host>();
    // The bus is a singleton, so a new TrackData first wipes whatever an earlier test left before
    // this run's fields go in.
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
  // Writes straight into the read-only folder. The run's path has a medals/ prefix, yet the loads
  // find the file here, without such a subfolder.
  void medalFile(const std::string& text) { std::ofstream(folder / "streaming" / "CUP1_1.json") << text; }
  // The medal runs of the run record's track, loaded as the standings load them.
  const std::array<TrackSaveRun, 3>& loadMedals() {
    // Without the reset a second call would find the runs of the earlier load and stop waiting
    // before the new ones arrive. The returned reference points into this same optional, so it
    // holds until the next reset.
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

// Init works out the paths and the current run at once, but the stored best arrives through a
// later step, hence the wait. The best's file is named by track id, the medal save file by track
// name with M_ in front.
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
  // The order is bronze, silver, gold, so the slowest time, 90, sits at index 0 and the gold time,
  // 70, at index 2.
  const auto& medals = loadMedals();
  EXPECT_FLOAT_EQ(medals[0].Record, 90);
  EXPECT_FLOAT_EQ(medals[2].Record, 70);
  EXPECT_EQ(medals[2].EntryRole, EntryRole::Gold);
}

// The countdown waits for the records: whatever the files hold, they come.
TEST_F(RunRecordsTest, RecordFilesThatDoNotReadGiveEmptyRuns) {
  writeRun(1, "{not json");
  SaveLoadSystem::Init(*host);
  engine.runUntil([] { return SaveLoadSystem::SavedRun.has_value(); }, 2000);  // past the own-best download's wait
  ASSERT_TRUE(SaveLoadSystem::SavedRun) << "a stored best that does not read counts as none";
  EXPECT_EQ(SaveLoadSystem::SavedRun->Record, 0);

  // The two-run case shows that a list which parses well is still refused when it does not hold
  // three runs.
  struct Case {
    const char* what;
    const char* text;  // nullptr: no file
  } cases[] = {{"no file", nullptr}, {"not JSON", "[{"}, {"two runs", R"([{"Record":1.0},{"Record":2.0}])"},
               {"not runs", "[1, 2, 3]"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Removing a file that is not there just returns false, so the first pass, with nothing to
    // delete, goes through.
    std::filesystem::remove(folder / "streaming" / "CUP1_1.json");
    if (c.text) medalFile(c.text);
    // Cleared in each pass, or the count of one below would take in the lines of the cases before.
    errors.clear();
    const auto& medals = loadMedals();
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(medals[i].Record, 0);
      // Index 0 must read 2 (Bronze) and index 2 must read 0 (Gold): even empty runs carry the
      // role of their slot.
      EXPECT_EQ(static_cast<int>(medals[i].EntryRole), 2 - i) << "bronze, silver, gold";
    }
    EXPECT_EQ(errors.size(), 1u) << "one line tells why";
  }
}

// The career's tiles read a level's medal runs by file name: handed over when they read, else not at all.
TEST_F(RunRecordsTest, MedalRunsByNameAreHandedOverOnlyWhenTheyRead) {
  struct Case {
    const char* what;
    const char* text;  // nullptr: no file
    bool handed;
  } cases[] = {{"three runs", R"([{"Record":90.0,"EntryRole":2},{"Record":80.0,"EntryRole":1},{"Record":70.0,"EntryRole":0}])", true},
               {"no file", nullptr, false},
               {"not JSON", "[{", false},
               {"two runs", R"([{"Record":1.0},{"Record":2.0}])", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(folder / "streaming" / "CUP1_1.json");
    if (c.text) medalFile(c.text);
    errors.clear();
    int calls = 0;
    std::array<TrackSaveRun, 3> got;
    bool ended = false;
    // The pointers come in as parameters, not captures. The lambda object is gone after this
    // statement while the routine goes on over later frames; parameters are kept in the routine's
    // own frame, captures would dangle.
    host->startRoutine([](auto* calls, auto* got, bool* ended) -> engine::Routine {
      co_await SaveLoadSystem::GetMedalsRequirmentsFromName("CUP1_1", [calls, got](std::array<TrackSaveRun, 3> runs) {
        ++*calls;
        *got = std::move(runs);
      });
      *ended = true;
    }(&calls, &got, &ended));
    // Waits for the end of the routine and not for the handover, because three of the four cases
    // never hand anything over.
    engine.runUntil([&] { return ended; }, 10);
    EXPECT_TRUE(ended);
    EXPECT_EQ(calls, c.handed ? 1 : 0);
    EXPECT_EQ(errors.empty(), c.handed) << "a line tells why nothing came";
    if (c.handed) { EXPECT_FLOAT_EQ(got[2].Record, 70); }
  }
  // SetUp emptied this field and the load by name reports through its callback, so the field must
  // still be empty here.
  EXPECT_FALSE(SaveLoadSystem::MedalsRequirments) << "the run's own medal runs are left alone";
}

// One TrackData is changed step by step, so fields set earlier carry over. The shared-track step
// still has Editor as its menu caller, and its OPT_ name shows that the loader caller CustomTracks
// takes precedence.
TEST_F(RunRecordsTest, EachKindOfRunKeepsItsBestInItsOwnFile) {
  TrackData& run = TrackDataBus::Instance().Data;
  run.TrackMenuCaller = MenuCaller::Editor;
  run.TrackName = "My Loop";
  SaveLoadSystem::Init(*host);
  EXPECT_EQ(SaveLoadSystem::SavePath, dataPath("E_My Loop.json"));
  // No medal file is written in this test: an editor run gets empty medal runs, and the log line
  // shows that this path was taken.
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
  // Id 573 and version 2 both go into the name, so another version of the same shared track has a
  // best of its own.
  EXPECT_EQ(SaveLoadSystem::SavePath, dataPath("OPT_573_2.json"));

  run.TrackLoaderCaller = TrackLoaderCaller::Daily;
  run.TrackMenuCaller = MenuCaller::Carrier;
  run.TrackID = 4;
  SaveLoadSystem::Init(*host);
  engine.runUntil([] { return SaveLoadSystem::MedalsRequirments.has_value(); }, 2000);  // past the players' wait
  EXPECT_EQ(SaveLoadSystem::SavePath, dataPath("4.json"));
  EXPECT_TRUE(SaveLoadSystem::MedalsRequirments) << "without downloaded players a fast race takes the medal runs";
}

// The whole text is compared, so the order of the calls in the fields() functions is part of the
// file format, and so are the member names. Floats are written short: 65.43f gives 65.43, not the
// longer digits of its exact binary value.
TEST_F(SaveLoadSystemTest, RunRecordFilesAreCompactJsonInFieldOrder) {
  TrackSaveRun run;
  run.Checkpoints = {{5.678f, 123.7f}, {100.25f, 0.0f}};
  run.Record = 65.43f;
  run.ShadowData = "AwUAAAA=_12,30";
  run.CarSkin = {24, 0, 3, 1, 5, 0};
  run.EntryRole = EntryRole::Record;
  run.CarRating = 130;
  const std::string path = dataPath("7.json");
  ASSERT_TRUE(SaveLoadSystem::CreateSaveFile(run, path));
  EXPECT_EQ(*engine::readTextFile(path),
            R"({"Checkpoints":[{"LastRecord":5.678,"PositionMag":123.7},{"LastRecord":100.25,"PositionMag":0.0}],)"
            R"("Record":65.43,"ShadowData":"AwUAAAA=_12,30","CarSkin":{"CarID":24,"SignID":0,"WheelID":3,"MatID":1,)"
            R"("ColorID":5,"NeonID":0},"EntryRole":3,"CarRating":130,"Name":""})");
  auto back = SaveLoadSystem::ReadRunFile(path);
  ASSERT_TRUE(back);
  EXPECT_TRUE(engine::fieldValuesEqual(*back, run)) << "a record file reads back to the same run";

  ASSERT_TRUE(SaveLoadSystem::CreateSaveFile(std::array<TrackSaveRun, 3>{}, dataPath("M_mine.json")));
  EXPECT_TRUE(engine::readTextFile(dataPath("M_mine.json"))->starts_with(R"([{"Checkpoints":[],"Record":0.0,)"))
      << "medal runs: an array of three runs; a zero float keeps its point";

  errors.clear();
  EXPECT_FALSE(SaveLoadSystem::CreateSaveFile(run, ""));
  EXPECT_EQ(errors.size(), 1u) << "no file for a track that names none, with a line that says so";

  writeRun(9, R"({"Record":12.5,"ShadowData":null,"Name":null})");
  warnings.clear();
  ASSERT_TRUE(SaveLoadSystem::ReadRunFile(dataPath("9.json")));
  EXPECT_TRUE(warnings.empty()) << "a text written as null reads as no text";
}

// The medal picks the slot: Silver is index 1 in the order bronze, silver, gold, so 71.5 lands in
// runs[1] and the other slots stay empty runs.
TEST_F(SaveLoadSystemTest, TheCurrentRunSavedAsAMedalRun) {
  SaveLoadSystem::ResetState();
  SaveLoadSystem::MedalsSavePath = dataPath("M_mine.json");
  SaveLoadSystem::InitCurrentRun();
  SaveLoadSystem::CurrentRun.Record = 71.5f;
  SaveLoadSystem::SaveAsMedal(RecordMedal::Silver);
  std::vector<TrackSaveRun> runs;
  auto json = engine::parseJson(*engine::readTextFile(dataPath("M_mine.json")));
  ASSERT_TRUE(json && engine::readJsonValue(*json, runs, "medals"));
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_FLOAT_EQ(runs[1].Record, 71.5f);
  // The role written is that of the slot. For the saved run 2 - 1 gives 1, Silver, and no longer
  // the role of a run being driven.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(static_cast<int>(runs[static_cast<std::size_t>(i)].EntryRole), 2 - i);
  EXPECT_EQ(runs[0].Record, 0);
}

// Where the stored best of a run comes from, in order: the file, the own-best download, the login's table.
TEST_F(SaveLoadSystemTest, ThePersonalBestFromTheFileTheServerOrTheLoginsTable) {
  makeClient();
  auto& host = engine::GameObject::create("Holder").addComponent<Host>();
  engine.runFrame();
  // The handler refers to this text, so a case changes the reply by assigning to it. Code 302 is
  // the own-best download; other requests get no prepared reply.
  std::string ownBestReply;
  fake->setHandler([&](const engine::WebRequest& r) -> std::optional<engine::FakeReply> {
    for (const auto& [k, v] : r.form)
      if (k == "requestCode" && v == "302") return engine::FakeReply::ok(ownBestReply);
    return std::nullopt;
  });
  // The server gives the time in hundredths of a second: 5925 becomes a record of 59.25.
  const std::string serverBest = R"({"data":"","cp_len":"","len":"5925","car":"24.0.3.1.5.0","rating":130})";
  struct Case {
    const char* what;
    const char* file;  // nullptr: none
    std::string reply;
    TrackLoaderCaller caller;
    float record;  // 0: none
    bool fromTable;
  };
  // The three sources hold different records, 61.25, 59.25 and 70.5, so the number alone tells
  // which one was used. The flag matters as well, because ShadowSaver keeps an unbeaten best from
  // the table out of the file.
  const Case cases[] = {
      {"a file", R"({"Record":61.25})", serverBest, TrackLoaderCaller::Menu, 61.25f, false},
      {"no file: the server's best", nullptr, serverBest, TrackLoaderCaller::Menu, 59.25f, false},
      {"a file that does not read counts as missing", "{not json", serverBest, TrackLoaderCaller::Daily, 59.25f, false},
      {"nothing from the server: the login's table", nullptr, "false", TrackLoaderCaller::Menu, 70.5f, true},
      {"a reply that does not read: the table", nullptr, "{\"len\":", TrackLoaderCaller::Daily, 70.5f, true},
      {"a shared track never takes the table", nullptr, "false", TrackLoaderCaller::CustomTracks, 0, false},
  };
  ownRecord("1", 70.5f);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TrackData& run = TrackDataBus::Instance().Data;
    run.TrackID = 1;
    run.TrackMenuCaller = MenuCaller::Carrier;
    run.TrackLoaderCaller = c.caller;
    // Set directly and not through Init, which would also start a load of its own beside the one
    // tested here.
    SaveLoadSystem::SavePath = dataPath("1.json");
    std::filesystem::remove(SaveLoadSystem::SavePath);
    if (c.file) writeRun(1, c.file);
    ownBestReply = c.reply;
    bool done = false, fromTable = false;
    // Stays empty when no source has a run; the comparison below then uses 0, which is how the
    // case table writes none.
    std::optional<TrackSaveRun> best;
    host.startRoutine(SaveLoadSystem::LoadPersonalBest([&](std::optional<TrackSaveRun> r, bool table) {
      best = std::move(r);
      fromTable = table;
      done = true;
    }));
    ASSERT_TRUE(engine.runUntil([&] { return done; }, 1000)) << "the load always ends";
    EXPECT_FLOAT_EQ(best ? best->Record : 0, c.record);
    EXPECT_EQ(fromTable, c.fromTable);
  }
}
