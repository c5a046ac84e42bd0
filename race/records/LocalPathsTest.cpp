/*
 * Compares the paths built for fixed files, named tracks and a shared track with the expected
 * places in the test's data folder, refused names included.
 */
#include "race/records/LocalPaths.h"

#include "core/startup/GameTestFixture.h"
#include "race/run/TrackDataBus.h"

using LocalPathsTest = GameTest;

TEST_F(LocalPathsTest, FilesByWhatTheyHold) {
  TrackData& run = TrackDataBus::Instance().Data;
  // Set before the table below, whose paths are computed as it is built.
  run.TrackID = 573;
  run.TrackVersion = 2;
  struct Case {
    std::string path, want;
  };
  // The last two names are refused and must give the empty string.
  for (const Case& c : {Case{LocalPaths::PersistentPath(), (folder / "data").string()}, {LocalPaths::LocalTracksPathWithName("My Loop"), dataPath("My Loop.txt")},
                        {LocalPaths::PathToSlotsFile(), dataPath("slots.txt")},
                        {LocalPaths::GetEditorShadowPath("My Loop"), dataPath("E_My Loop.json")},
                        {LocalPaths::GetSharedTrackLocalSave(), dataPath("OPT_573_2.json")},
                        {LocalPaths::LocalTracksPathWithName("../slots"), ""}, {LocalPaths::GetEditorShadowPath("slots"), ""}})
    EXPECT_EQ(c.path, c.want);
}
