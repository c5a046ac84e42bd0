// The scene switches behind the loading overlay.
#include <fstream>

#include "core/startup/GameTestFixture.h"
#include "core/startup/LoadingScreen.h"
#include "editor/game/ExampleGame_Editor.h"
#include "editor/kit/LE_LevelEditorMain.h"
#include "editor/levels/ExampleGame_LoadSave.h"
#include "editor/levels/LE_ExtensionInterface.h"
#include "editor/levels/LE_SaveLoad.h"
#include "engine/runtime/Time.h"
#include "race/run/CustomTrackLoader.h"
#include "race/run/TrackDataBus.h"

namespace {

// Runs real switches between small registered scenes. The builders put in just the objects a case
// looks at, so what a scene does by itself cannot blur the result.
class SceneSwitchTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    auto& scenes = engine.scenes();
    // These scenes stay empty. Track_day therefore has no track loader that could report its data,
    // and the tests set TrackDataLoaded by hand.
    for (const char* name : {"MenuScene", "ManagerScene", "Track_day"})
      scenes.registerScene(name, [](engine::Scene&) {});
    // The editor scene's level logic and its tie to the level store.
    scenes.registerScene("LevelEditor", [](engine::Scene&) {
      auto& editor = engine::GameObject::create("LevelEditor");
      editor.addComponent<LE_LevelEditorMain>();
      editor.addComponent<ExampleGame_Editor>();
    });
    // A biome scene carries the run's track loader.
    scenes.registerScene("Track_night", [](engine::Scene&) {
      // Gives the editor switch something to remove: without this object the check for no
      // remaining loader would pass by itself.
      engine::GameObject::create("TrackLoader").addComponent<CustomTrackLoader>();
    });
    screen = &makeLoadingScreen();
    engine.runFrame();
  }
  std::string active() { return engine.scenes().activeScene() ? engine.scenes().activeScene()->name() : ""; }
  // Frames until the overlay is down; false when it stays up that long.
  bool overlayGoesWithin(int frames) {
    // The frame count is an upper limit, as the wait ends once the overlay is down. At 0.02 s a
    // frame, 200 frames are 4 s.
    return engine.runUntil([&] { return !screen->IsLoadingScreenActive(); }, frames);
  }
  LoadingScreen* screen = nullptr;
};

}  // namespace

TEST_F(SceneSwitchTest, MenuLoadClearsTheRunRecordAndHidesTheOverlayASecondLater) {
  TrackDataBus::Instance().Data.TrackID = 12;
  TrackDataBus::Instance().Data.TrackName = "Hill";
  screen->LoadMenuHere();
  EXPECT_TRUE(screen->IsLoadingScreenActive());
  // No frame has run since the call, so the record is cleared by LoadMenuHere itself and not later
  // in the switch.
  EXPECT_EQ(TrackDataBus::Instance().Data.TrackID, -1);
  EXPECT_EQ(TrackDataBus::Instance().Data.TrackName, "");
  // Time stands still between the call and this reading, so it is the moment the overlay came up.
  // The tolerance of 0.1 s is five frames.
  const float shownAt = engine::Time::time();
  ASSERT_TRUE(overlayGoesWithin(200));
  EXPECT_EQ(active(), "MenuScene");
  EXPECT_NEAR(engine::Time::time() - shownAt, 1.0f, 0.1f);
}

// LoadMenuHere has to judge the old track id before it clears the record; _dataCleared carries
// that answer into the rest of the switch.
TEST_F(SceneSwitchTest, OnlyAMenuLoadAfterARunCountsAsLeavingARun) {
  struct Case {
    int trackId;  // the run record's before the menu loads
    bool afterRun;
  };
  // A fresh record (the start-up) has 0, a cleared one -1.
  for (Case c : {Case{0, false}, Case{-1, false}, Case{12, true}}) {
    // Set anew for each case, because the menu load before it left -1 in the record.
    TrackDataBus::Instance().Data.TrackID = c.trackId;
    screen->LoadMenuHere();
    // Read before any frame runs, while the switch has not yet used the flag. Of the three ids, 12
    // alone gives true.
    EXPECT_EQ(screen->_dataCleared, c.afterRun) << c.trackId;
    ASSERT_TRUE(overlayGoesWithin(200));
    EXPECT_FALSE(screen->_dataCleared) << "consumed by the same switch";
  }
}

TEST_F(SceneSwitchTest, TrackSwitchKeepsTheOverlayUntilTheRunHasItsTrackData) {
  // Starts from true, as if left by an earlier run. If LoadTrackHere kept that value, the overlay
  // could go before the new run has its data.
  screen->TrackDataLoaded = true;
  screen->LoadTrackHere("Track_day");
  EXPECT_FALSE(screen->TrackDataLoaded);
  // 30 * 50 + 100 is 1600 frames, or 32 s at 0.02 s each, so the wait goes past the 30 s mark by 2
  // s.
  EXPECT_FALSE(overlayGoesWithin(30 * 50 + 100)) << "well past 30 s, the overlay stays";
  EXPECT_EQ(engine.scenes().sceneCount(), 2) << "the biome scene and the manager scene";
  EXPECT_EQ(active(), "Track_day");
  // The wait went on for about 2 s after the mark, so a message logged on each frame would give a
  // count far above one.
  EXPECT_EQ(count(errors, "Track_day"), 1) << "the hang is logged once, naming the scene";
  screen->TrackDataLoaded = true;
  EXPECT_TRUE(overlayGoesWithin(2));
}

// Two switches must not run side by side: the older one would still be waiting for TrackDataLoaded
// and could act on the overlay or the active scene after the newer one had finished.
TEST_F(SceneSwitchTest, ANewSwitchStopsTheOneWaitingForItsRun) {
  screen->LoadTrackHere("Track_day");
  engine.runFrames(10);
  ASSERT_TRUE(screen->IsLoadingScreenActive());
  screen->LoadMenuHere();
  ASSERT_TRUE(overlayGoesWithin(200)) << "the menu switch hides the overlay";
  EXPECT_EQ(active(), "MenuScene");
  // This is the signal the first switch was waiting for. Were it still alive, it would go on
  // within the next five frames.
  screen->TrackDataLoaded = true;
  engine.runFrames(5);
  EXPECT_FALSE(screen->IsLoadingScreenActive());
  EXPECT_EQ(active(), "MenuScene") << "the stopped switch does nothing more";

  screen->LoadTrackHere("Track_day");
  // Stopped before a single frame has run, so nothing is left that could take the overlay down.
  screen->StopLoaders();
  engine.runFrames(20);
  EXPECT_TRUE(screen->IsLoadingScreenActive()) << "a stopped switch leaves the overlay until a new one hides it";
}

TEST_F(SceneSwitchTest, EditorSwitchRemovesTheRunsTrackLoaderAndActivatesTheBiome) {
  // The editor switch takes the biome from the run record; Night leads to the scene Track_night,
  // the one registered with a track loader.
  TrackDataBus::Instance().Data.CustomData.BiomeType = BiomeType::Night;
  auto& loader = LE_ExtensionInterface::FileSelectionInstance();
  // Set to false first, so that the true found below must come from the switch.
  loader.ObjectsLoaded = false;
  screen->LoadEditorHere(false);
  ASSERT_TRUE(overlayGoesWithin(50));
  EXPECT_TRUE(loader.ObjectsLoaded) << "a new track: nothing to load";
  EXPECT_EQ(active(), "Track_night");
  EXPECT_TRUE(engine.scenes().sceneByName("LevelEditor"));
  engine.runFrame();
  EXPECT_TRUE(engine::findObjectsOfType<CustomTrackLoader>(true).empty()) << "no run starts in the editor";
}

// The name ties the pieces together: the record's TrackName, the level file and the entry in the
// names file must all say MyTrack for the level to be found.
TEST_F(SceneSwitchTest, EditorSwitchWithLevelObjectsLoadsTheRunRecordsTrack) {
  TrackData& d = TrackDataBus::Instance().Data;
  d.TrackName = "MyTrack";
  d.TrackMenuCaller = MenuCaller::Editor;
  // An empty level: its DATA block as the editor writes it for an empty scene.
  engine::Bytes data = LE_SaveLoad::SaveCurrentLevelDataToByteArray({}, true);
  engine::Bytes meta = LE_SaveLoad::SaveCurrentLevelMetaToByteArray(nullptr, {});
  ASSERT_FALSE(ExampleGame_LoadSave::SaveByFilePath(dataPath("MyTrack"), data, meta).empty());
  // The stream is a temporary, so it is closed and its text written out at the end of this
  // statement, before the switch starts.
  std::ofstream(dataPath(LevelNamesFile::kFileName)) << LevelNamesFile::Write({"MyTrack"});
  auto& loader = LE_ExtensionInterface::FileSelectionInstance();
  screen->LoadEditorHere(true);
  // With true, the flag stays false until the level is built; with false, as in the case above,
  // there is nothing to wait for.
  EXPECT_FALSE(loader.ObjectsLoaded);
  ASSERT_TRUE(overlayGoesWithin(50));
  // A separate wait, since the overlay may go down before the objects are loaded.
  EXPECT_TRUE(engine.runUntil([&] { return loader.ObjectsLoaded; }, 50)) << "the level is read and built";
}
