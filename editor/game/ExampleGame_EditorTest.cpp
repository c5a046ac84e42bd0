/*
 * Checks the editor's play gate and leave decisions as pure functions over tables, then the same
 * rules through a running editor scene. The scene tests share a fixture that fills the run record,
 * builds the message panel, the yes/no dialog and the loading screen, and waits until the editor
 * is ready. Each scene test then places run objects, raises a change, presses a button by calling
 * its handler, and reads the outcome from the panel, the dialog, the loading screen or the stored
 * files. Saves and loads complete on later frames, so the tests run frames before they look at the
 * results.
 */
#include "editor/game/ExampleGame_Editor.h"

#include <filesystem>

#include "core/startup/GameTestFixture.h"
#include "core/ui/MessagePanel.h"
#include "core/ui/MessageYesNoPanel.h"
#include "editor/kit/LE_EventInterface.h"
#include "editor/kit/LE_LevelEditorMain.h"
#include "editor/kit/LE_LogicLevel.h"
#include "editor/levels/ExampleGame_LoadSave.h"
#include "editor/levels/LE_ExtensionInterface.h"
#include "editor/levels/LE_SaveLoad.h"
#include "race/run/Finish.h"
#include "race/run/StartRace.h"
#include "race/run/TrackDataBus.h"

using Decision = ExampleGame_Editor::LeaveDecision;

// The start is required for each track type in the table, the finish for Race alone. With neither
// placed, Race reports "START, FINISH" but Drift reports just "START"; All with a start and no
// finish passes as Drift does.
TEST(PlayGateTest, StartAlwaysAndFinishOnRaceTracks) {
  struct Case {
    bool start, finish;
    TrackType type;
    const char* missing;
  };
  const Case cases[] = {
      {true, true, TrackType::Race, ""},
      {false, false, TrackType::Race, "START, FINISH"},
      {false, true, TrackType::Race, "START"},
      {true, false, TrackType::Race, "FINISH"},
      {true, false, TrackType::Drift, ""},
      {false, false, TrackType::Drift, "START"},
      {false, true, TrackType::Drift, "START"},
      {true, false, TrackType::All, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ExampleGame_Editor::MissingRunObjects(c.start, c.finish, c.type), c.missing)
        << c.start << c.finish << static_cast<int>(c.type);
}

// A saved level or an accepted unsaved state gives Go before the stored version matters. With both
// false the two exits differ: without a stored version the test drive is NeverSaved, while the
// menu still asks.
TEST(PlayGateTest, LeavingDecisions) {
  struct Case {
    bool saved, keepUnsaved, stored;
    Decision testDrive, backToMenu;
  };
  const Case cases[] = {
      {true, false, true, Decision::Go, Decision::Go},
      {true, false, false, Decision::Go, Decision::Go},
      {false, true, true, Decision::Go, Decision::Go},
      {false, true, false, Decision::Go, Decision::Go},
      {false, false, true, Decision::AskToGoOnUnsaved, Decision::AskToGoOnUnsaved},
      {false, false, false, Decision::NeverSaved, Decision::AskToGoOnUnsaved},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ExampleGame_Editor::DecideTestDrive(c.saved, c.keepUnsaved, c.stored), c.testDrive)
        << c.saved << c.keepUnsaved << c.stored;
    EXPECT_EQ(ExampleGame_Editor::DecideBackToMenu(c.saved, c.keepUnsaved), c.backToMenu) << c.saved << c.keepUnsaved;
  }
  EXPECT_EQ(ExampleGame_Editor::GetTrackName(BiomeType::Day), "Track_day");
  EXPECT_EQ(ExampleGame_Editor::GetTrackName(BiomeType::Night), "Track_night");
  // A biome value forced in by a cast still has to give a scene name, and the night scene is the
  // expected fallback.
  EXPECT_EQ(ExampleGame_Editor::GetTrackName(static_cast<BiomeType>(5)), "Track_night");
}

namespace {

// The editor scene with the dialogs and the loading screen, on the run record's track "MyTrack".
class EditorSceneTest : public GameTest {
 protected:
  // The order counts: scenes are registered and the run record is filled before the editor
  // components exist, and the frames run last so that the components can start. A failed readiness
  // check here keeps the test body from running on a half-built editor.
  void SetUp() override {
    GameTest::SetUp();
    // Empty scenes are enough, since the tests look only at which scene becomes active. The two
    // track names are those GetTrackName gives for Day and Night.
    for (const char* name : {"MenuScene", "ManagerScene", "Track_day", "Track_night"})
      engine.scenes().registerScene(name, [](engine::Scene&) {});
    // The run record is a singleton that outlives a single test, so values left by an earlier one
    // are dropped before new ones are set.
    TrackDataBus::Instance().Clear();
    TrackData& run = TrackDataBus::Instance().Data;
    run.TrackName = "MyTrack";
    run.TrackMenuCaller = MenuCaller::Editor;
    run.CustomData = {BiomeType::Day, TrackType::Race};
    LE_ExtensionInterface::Reset();
    screen = &makeLoadingScreen();
    panel = &MessagePanel::Create(engine::GameObject::create("MessagePanel"));
    dialog = &MessageYesNoPanel::Create(engine::GameObject::create("MessageYesNoPanel"));
    auto& go = engine::GameObject::create("LevelEditor");
    main = &go.addComponent<LE_LevelEditorMain>();
    editor = &go.addComponent<ExampleGame_Editor>();
    engine.runFrames(2);
    ASSERT_TRUE(main->IsReady());
  }

  void placeRunObjects(bool start, bool finish) {
    if (start) engine::GameObject::create("Start").addComponent<StartRace>();
    if (finish) engine::GameObject::create("Finish").addComponent<Finish>();
  }
  // The frames on both sides give the change a frame number of its own. Saved or unsaved is judged
  // by comparing the last save frame with the last change frame, so a change sharing its frame
  // with a save would blur the result.
  void change() {
    engine.runFrame();
    LE_EventInterface::OnChangeLevelData(LE_ELevelDataChangeType{});
    engine.runFrame();
  }
  // Both the canvas and the text must match, so neither a closed panel nor a different open
  // message passes. The expected text comes from the panel's own label lookup, with the missing
  // objects filled in.
  bool panelShows(MessagePanel::MessageType type, const std::string& missing = {}) {
    return panel->_canvas->enabled() && panel->_messageText->text == MessagePanel::GetLabel_Message(type, missing).second;
  }
  bool dialogAsks() {
    return dialog->_canvas->enabled() &&
           dialog->_messageText->text ==
               MessageYesNoPanel::GetLabel_Message(MessageYesNoPanel::MessageYesNoType::SaveLevel).second;
  }
  void closeAll() {
    panel->Close();
    dialog->Close();
    screen->StopLoaders();
  }
  // The file name follows the TrackName that SetUp puts in the run record.
  bool stored() { return std::filesystem::exists(dataPath("MyTrack.txt")); }

  LoadingScreen* screen = nullptr;
  MessagePanel* panel = nullptr;
  MessageYesNoPanel* dialog = nullptr;
  LE_LevelEditorMain* main = nullptr;
  ExampleGame_Editor* editor = nullptr;
};

}  // namespace

TEST_F(EditorSceneTest, TheGateNamesWhatIsMissingAndStopsSaveAndTestDrive) {
  placeRunObjects(true, false);
  int saves = 0;
  // The gate has to stop a save before the save event is raised, so a counter on that event must
  // stay at 0.
  LE_EventInterface::OnSave.subscribe(*editor, [&](const LE_SaveEvent&) { ++saves; });

  editor->Save();
  EXPECT_TRUE(panelShows(MessagePanel::MessageType::CantPlayOrSave, "FINISH"));
  EXPECT_EQ(saves, 0);
  // Closing the panel first makes the next check prove that the play button opened it again, not
  // that Save's message was still up.
  panel->Close();
  editor->OnPlayButtonClick();
  EXPECT_TRUE(panelShows(MessagePanel::MessageType::CantPlayOrSave, "FINISH"));
  EXPECT_FALSE(screen->IsLoadingScreenActive());

  // On a drift track the start is enough.
  panel->Close();
  // The placed objects stay the same and just the record's type changes, so the pass shows that
  // the gate reads the type at each call.
  TrackDataBus::Instance().Data.CustomData.TrackType = TrackType::Drift;
  EXPECT_TRUE(editor->CheckIfCanPlay());
  EXPECT_FALSE(panel->_canvas->enabled());
}

TEST_F(EditorSceneTest, ANeverSavedTrackHasNothingToDriveAndTheMenuAsksFirst) {
  placeRunObjects(true, true);
  // The level is now changed with no file behind it, which is the NeverSaved case for the test
  // drive and the asking case for the menu.
  change();
  editor->OnPlayButtonClick();
  EXPECT_TRUE(panelShows(MessagePanel::MessageType::MapIsEmpty));
  EXPECT_FALSE(screen->IsLoadingScreenActive());

  editor->OnBackToMenuButtonClick();
  ASSERT_TRUE(dialogAsks());
  dialog->_noBtn->onClick().invoke();
  // Had "no" set this flag, the next click would leave without a question.
  EXPECT_FALSE(main->KeepTrackUnsaved);
  EXPECT_FALSE(screen->IsLoadingScreenActive()) << "no stays in the editor";

  editor->OnBackToMenuButtonClick();
  ASSERT_TRUE(dialogAsks());
  dialog->_yesBtn->onClick().invoke();
  EXPECT_TRUE(main->KeepTrackUnsaved) << "yes goes on without saving";
  EXPECT_TRUE(screen->IsLoadingScreenActive());
  // The scene switch finishes on later frames, so the engine runs until the menu is active.
  EXPECT_TRUE(engine.runUntil([&] { return engine.scenes().activeScene()->name() == "MenuScene"; }, 200));
}

TEST_F(EditorSceneTest, SavingStoresTheTrackAndCountsAsSavedUntilTheNextChange) {
  placeRunObjects(true, true);
  change();
  editor->Save();
  // The file is checked a few frames after Save, because the level is not written within the call
  // itself.
  engine.runFrames(3);
  ASSERT_TRUE(stored());
  EXPECT_EQ(engine::readTextFile(dataPath(LevelNamesFile::kFileName)), "MyTrack\n");
  EXPECT_TRUE(panelShows(MessagePanel::MessageType::LevelSaved));
  // The level to reload is remembered by its full path, extension included.
  EXPECT_EQ(LE_ExtensionInterface::FileSelectionInstance().ReloadLevelName, dataPath("MyTrack.txt"));
  panel->Close();

  // One change later the test drive asks; no stays.
  change();
  editor->OnPlayButtonClick();
  ASSERT_TRUE(dialogAsks());
  dialog->_noBtn->onClick().invoke();
  EXPECT_FALSE(screen->IsLoadingScreenActive());

  // Yes drives the stored version, in the scene of the track's biome.
  editor->OnPlayButtonClick();
  // The earlier "no" changed nothing, so the same question comes back. A stored file now exists,
  // which is why the drive asks here where a never saved track shows the empty map message.
  ASSERT_TRUE(dialogAsks());
  dialog->_yesBtn->onClick().invoke();
  EXPECT_TRUE(main->KeepTrackUnsaved);
  EXPECT_TRUE(screen->IsLoadingScreenActive());
  EXPECT_EQ(TrackDataBus::Instance().Data.TrackLoaderCaller, TrackLoaderCaller::Editor);
  EXPECT_TRUE(engine.runUntil([&] { return engine.scenes().activeScene()->name() == "Track_day"; }, 200));
}

TEST_F(EditorSceneTest, ALoadedTrackCountsAsSaved) {
  placeRunObjects(true, true);
  change();
  editor->Save();
  engine.runFrames(3);
  ASSERT_TRUE(stored());
  // The level is made unsaved again after the save, so the later drive without a question can be
  // explained only by the load.
  change();
  panel->Close();

  // The path is given without ".txt", unlike the file checks above.
  LevelBytes blocks = ExampleGame_LoadSave::LoadByFilePath(dataPath("MyTrack"));
  ASSERT_TRUE(blocks);
  editor->LoadLevelObjects(blocks->first, blocks->second);
  // Loading is delayed, so the test waits until its frame lies strictly after the last change.
  // Pressing play earlier would still find an unsaved level.
  EXPECT_TRUE(engine.runUntil([&] { return editor->m_lastSaveFrame > main->LastChangeFrame(); }, 100));
  editor->OnPlayButtonClick();
  EXPECT_FALSE(dialogAsks());
  EXPECT_TRUE(screen->IsLoadingScreenActive()) << "straight to the run";
}

TEST_F(EditorSceneTest, ASettingsSaveOfAMissingOrUnreadableLevelWritesNothing) {
  int saves = 0;
  LE_EventInterface::OnSave.subscribe(*editor, [&](const LE_SaveEvent&) { ++saves; });
  struct Case {
    const char* what;
    const char* levelText;  // nullptr: no stored level
  };
  for (Case c : {Case{"missing", nullptr}, Case{"not a level text", "not a level text"},
                 Case{"a DATA block that does not read", "AAAA#AAAA"}}) {
    // The cases share one scene and one file name, so the file of the case before is removed;
    // removing an absent file is not an error.
    std::filesystem::remove(dataPath("MyTrack.txt"));
    if (c.levelText) UtilityPlatformIO::SaveToFile(dataPath("MyTrack.txt"), std::string(c.levelText));
    // Cleared for each case, so that every one must report an error of its own.
    errors.clear();
    // The call goes to the logic level directly and bypasses the play gate of editor->Save(); no
    // start or finish stands in this scene.
    main->LogicLevel()->SaveLevel(false);
    engine.runFrames(3);
    EXPECT_EQ(saves, 0) << c.what;
    EXPECT_FALSE(errors.empty()) << c.what;
    EXPECT_EQ(engine::readTextFile(dataPath("MyTrack.txt")).value_or("<none>"), c.levelText ? c.levelText : "<none>")
        << c.what;
    EXPECT_FALSE(std::filesystem::exists(dataPath(LevelNamesFile::kFileName))) << c.what;
  }
}
