/*
 * Sends finishes through the save and checks what they leave behind: the requests to the faked
 * server, the best-run file, and the best and current run in SaveLoadSystem. A test prepares a
 * recorder and a stored best, calls finish and then reads the results, with sent(3) for race
 * uploads and sent(303) for drift scores. Finishes within one test build on each other unless the
 * stored best is set again, since the best left by one is what the next has to beat.
 */
#include "race/records/ShadowSaver.h"

#include "engine/codecs/Base64.h"
#include "race/ghosts/ShadowDataConverter.h"
#include "race/records/RecordsTestFixture.h"

using ShadowSaverTest = RecordsTest;

TEST_F(ShadowSaverTest, ABetterCareerRaceIsSentWithItsGhostAndBecomesTheBest) {
  auto& rec = recorder(3, {{12, 30}, {55, 70}});
  // These 35 bytes are what must be uploaded and stored; anything the array holds beyond them must
  // appear in neither.
  const std::vector<std::uint8_t> written(rec.dataArray.begin(), rec.dataArray.begin() + 35);
  stored(0);
  finish(65.43f, {{5.678f, 123.7f}, {12.3f, 245.2f}});
  auto races = sent(3);
  ASSERT_EQ(races.size(), 1u) << "a first finish is always sent";
  // In cp_len a distance without its decimals is followed by the time in hundredths: 123.7 and
  // 5.678 s give 123 and 0568, 245.2 and 12.3 s give 245 and 1230.
  EXPECT_EQ(races[0], (Fields{{"other", "0"},
                              {"slot", "7"},
                              {"v", "0"},
                              {"data", ShadowDataConverter::GetZipedShadow(written) + "_12,30;55,70"},
                              {"len", "6543"},
                              {"cp_len", "1230568;2451230"},
                              {"car", "24.0.3.1.5.0"},
                              {"rating", "130"},
                              {"mode", "0"}}));
  // The stored ghost is plain base64 of the same bytes, while the upload has them packed by
  // GetZipedShadow. Both end in the same nitro text.
  const std::string ghostText = engine::base64Encode(engine::ByteView(written.data(), written.size())) + "_12,30;55,70";
  EXPECT_EQ(SaveLoadSystem::CurrentRun.ShadowData, ghostText);
  EXPECT_EQ(SaveLoadSystem::CurrentRun.EntryRole, EntryRole::Record);
  ASSERT_TRUE(SaveLoadSystem::SavedRun);
  EXPECT_FLOAT_EQ(SaveLoadSystem::SavedRun->Record, 65.43f);
  auto file = SaveLoadSystem::ReadRunFile(dataPath("7.json"));
  ASSERT_TRUE(file);
  EXPECT_EQ(file->ShadowData, ghostText) << "the file holds the best run with its ghost";
  EXPECT_EQ(file->EntryRole, EntryRole::Record);
}

// Which finishes are sent and which write the best-run file, by kind of run.
TEST_F(ShadowSaverTest, WhatIsSentAndWrittenByKindOfRun) {
  struct Case {
    const char* what;
    TrackLoaderCaller caller;
    MenuCaller menu;
    TrackType type;
    float storedRecord, record;
    int code;  // 0: nothing sent
    Fields some;  // fields the request must hold
    bool file;
    float best;
  };
  // Stored and new records lie on both sides of the better rule, with the equal race at its edge.
  // Where a file is expected after a lost run, it must hold the old best: 60 after a finish of 61.
  const Case cases[] = {
      {"an equal race", TrackLoaderCaller::Menu, MenuCaller::Carrier, TrackType::Race, 60, 60, 0, {}, true, 60},
      {"a slower race", TrackLoaderCaller::Menu, MenuCaller::Carrier, TrackType::Race, 60, 61, 0, {}, true, 60},
      {"an own track, however good", TrackLoaderCaller::Editor, MenuCaller::Editor, TrackType::Race, 60, 30, 0, {},
       true, 30},
      {"a better fast race", TrackLoaderCaller::Daily, MenuCaller::Carrier, TrackType::Race, 60, 50, 3,
       {{"mode", "1"}, {"len", "5000"}}, false, 50},
      {"a worse fast race", TrackLoaderCaller::Daily, MenuCaller::Carrier, TrackType::Race, 60, 70, 0, {}, false, 60},
      {"a higher drift score", TrackLoaderCaller::Menu, MenuCaller::Carrier, TrackType::Drift, 800, 1234, 303,
       {{"score", "1234"}, {"m", "8"}, {"other", "0"}, {"v", "0"}, {"car", "24.0.3.1.5.0"}}, true, 1234},
      {"a lower drift score", TrackLoaderCaller::Menu, MenuCaller::Carrier, TrackType::Drift, 800, 700, 0, {}, true, 800},
      {"a duel on a built-in track", TrackLoaderCaller::CustomTracks, MenuCaller::Carrier, TrackType::Race, 0, 50, 3,
       {{"other", "0"}, {"v", "0"}, {"slot", "7"}, {"mode", "1"}}, true, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Requests and the file would otherwise remain from the case before and pass for results of
    // this one.
    fake->clearSent();
    std::filesystem::remove(dataPath("7.json"));
    track().TrackLoaderCaller = c.caller;
    track().TrackMenuCaller = c.menu;
    track().CustomData.TrackType = c.type;
    // A drift run is tested without a recorder, to show that a score needs no ghost. The recorder
    // of an earlier race case would still be the static instance, so it is destroyed immediately
    // and not left for later.
    if (c.type == TrackType::Race)
      recorder(10);
    else if (auto* rec = ShadowRunnerRecorder::instance.get())
      engine::GameObject::destroyImmediate(&rec->gameObject());
    stored(c.storedRecord);
    finish(c.record);
    // Counting both codes together also catches a run that is sent twice or under both codes.
    auto three = sent(3), drift = sent(303);
    EXPECT_EQ(three.size() + drift.size(), c.code ? 1u : 0u);
    if (c.code) {
      const Fields& f = c.code == 3 ? three.at(0) : drift.at(0);
      for (const auto& [k, v] : c.some) EXPECT_EQ(f.at(k), v) << k;
    }
    EXPECT_EQ(std::filesystem::exists(dataPath("7.json")), c.file);
    ASSERT_TRUE(SaveLoadSystem::SavedRun);
    EXPECT_FLOAT_EQ(SaveLoadSystem::SavedRun->Record, c.best);
    // The role is Record whether the new run or the old one is the best, since Save sets it on
    // both branches.
    EXPECT_EQ(SaveLoadSystem::SavedRun->EntryRole, EntryRole::Record);
    if (c.file) EXPECT_FLOAT_EQ(SaveLoadSystem::ReadRunFile(dataPath("7.json"))->Record, c.best);
  }
}

TEST_F(ShadowSaverTest, ASharedTrackSendsItsOwnerAndVersion) {
  onSharedTrack("12", "3", "4");
  recorder(10);
  stored(0);
  finish(50);
  auto races = sent(3);
  ASSERT_EQ(races.size(), 1u);
  EXPECT_EQ(races[0].at("other"), "12");
  EXPECT_EQ(races[0].at("slot"), "123");
  EXPECT_EQ(races[0].at("v"), "4");
  EXPECT_EQ(races[0].at("mode"), "1");
}

// Three finishes against a table best of 60: 61 loses and writes no file, 59 wins and clears the
// mark, and 62 loses but does write the file, because the best it keeps is by then a driven run.
TEST_F(ShadowSaverTest, ABestFromTheLoginsTableStaysOutOfTheFileUntilBeaten) {
  recorder(10);
  stored(60);
  SaveLoadSystem::SavedRunFromTable = true;
  finish(61);
  EXPECT_FALSE(std::filesystem::exists(dataPath("7.json"))) << "so the next run asks the server for its ghost";
  EXPECT_FLOAT_EQ(SaveLoadSystem::SavedRun->Record, 60) << "it stays the best to beat";
  EXPECT_TRUE(sent(3).empty());
  finish(59);
  EXPECT_EQ(sent(3).size(), 1u);
  ASSERT_TRUE(std::filesystem::exists(dataPath("7.json")));
  EXPECT_FALSE(SaveLoadSystem::SavedRunFromTable);
  finish(62);
  EXPECT_FLOAT_EQ(SaveLoadSystem::ReadRunFile(dataPath("7.json"))->Record, 59) << "a best of its own is written always";
}
