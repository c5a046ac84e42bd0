// The run scenes as the game builds them: a tutorial run from the start-up through its level, the
// countdown and the finish back to the menu, on the fake web transport.
#include "app/AppTestSupport.h"
#include "app/Scenes.h"
#include "core/startup/LoadingScreen.h"
#include "engine/input/Devices.h"
#include "engine/input/InputSystem.h"
#include "engine/storage/Files.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Gui.h"
#include "engine/ui/UiDriver.h"
#include "progression/Tutorial.h"
#include "progression/fuel/NoCheckpointsPanel.h"
#include "race/run/CarStartTimer.h"
#include "race/run/CheckpointRestarter.h"
#include "engine/ui/Graphic.h"
#include "race/run/TestLevel.h"
#include "race/run/TrackDataBus.h"
#include "race/screens/FinishScreen.h"
#include "race/screens/StartScreen.h"
#include "vehicle/physics/OndrimaVehicleController.h"

namespace {

class RunScenesTest : public AppTest {
 protected:
  // A new player: the start-up ends at the tutorial's start, with level pieces in code and the tutorial's
  // level (the start, and the finish 40 m ahead) in a read-only folder of the test's own.
  void StartTheTutorial(bool withLevel) {
    bootOnFake();
    replies["1"] = {R"({"id":"31","token":"tok","need_prefs":true,"t":1800000000})"};
    readOnly_ = engine::DataFolders::readOnly();
    engine::DataFolders::setReadOnly((folder / "streaming").string());
    std::filesystem::create_directories(folder / "streaming");
    keyboard = &engine::InputSystem::current().addDevice<engine::Keyboard>();
    TestLevel::RegisterPieces();
    if (withLevel)
      ASSERT_TRUE(TestLevel::Write((folder / "streaming" / "TUTORIAL_1").string(),
                                   {{"test/Ground", {}}, {"test/Start", {}}, {"test/Finish", {0, 0, 40}}}));
    app->Start();
    ASSERT_TRUE(runUntilDone(2000));
    ASSERT_TRUE(app->player().StartedTutorial());
  }
  void TearDown() override {
    if (!readOnly_.empty()) engine::DataFolders::setReadOnly(readOnly_);
    AppTest::TearDown();
  }
  bool runFramesUntil(const std::function<bool()>& condition, int frames) {
    for (int i = 0; i < frames && !condition(); ++i) app->RunFrame();
    return condition();
  }

  engine::Keyboard* keyboard = nullptr;

 private:
  std::string readOnly_;
};

TEST_F(RunScenesTest, TheTutorialRunFinishesAndEndsTheTutorialInTheMenu) {
  StartTheTutorial(true);
  ASSERT_TRUE(runFramesUntil([] { return Tarvik::OndrimaVehicleController::Instance.get() != nullptr; }, 50))
      << "the tutorial's car on its start";
  // The rewind's screen, and the fast races' panel it opens without boosters.
  ASSERT_NE(CheckpointRestarter::Instance.get(), nullptr);
  EXPECT_NE(CheckpointRestarter::Instance->_ncPanel.get(), nullptr);
  EXPECT_NE(CheckpointRestarter::Instance->_blackout.get(), nullptr);
  ASSERT_NE(CheckpointRestarter::Instance->_chpTimerText.get(), nullptr);
  EXPECT_FALSE(CheckpointRestarter::Instance->_chpTimerText->gameObject().activeSelf()) << "hidden until a rewind";
  // The restart and pause buttons lie on the screen, where a finger can press them.
  for (const char* path : {Scenes::kRestartButton, Scenes::kPauseButton}) {
    const engine::Rect r = engine::ui::screenRect(*engine::ui::findObject(path));
    EXPECT_GT(r.width, 0) << path;
    EXPECT_GE(r.x, 0) << path;
    EXPECT_LE(r.x + r.width, engine::Gui::screenWidth()) << path;
  }
  // The stored best comes before the start screen: with no file, the own-best download's 1.5 s wait.
  ASSERT_TRUE(runFramesUntil([] { return StartScreen::Instance && StartScreen::Instance->NotPressedPlay; }, 3 * 50));
  EXPECT_TRUE(runFramesUntil([] { return !LoadingScreen::Instance->IsLoadingScreenActive(); }, 2))
      << "the overlay closes for the start screen";
  ASSERT_TRUE(engine::ui::click(Scenes::kStartRaceButton));
  ASSERT_TRUE(runFramesUntil([] { return CarStartTimer::Instance->TimeWorking(); }, 4 * 50));
  keyboard->setKey("w", true);
  ASSERT_TRUE(runFramesUntil([] { return FinishScreen::TrackFinished; }, 30 * 50)) << "the car reached the finish";
  keyboard->setKey("w", false);
  ASSERT_TRUE(runFramesUntil([this] { return activeScene() == Scenes::kMenuScene; }, 5 * 50));
  EXPECT_EQ(engine::KeyValueStore::global().getInt("tutorial_finished", 0), 1);
  EXPECT_FALSE(Tutorial::Instance->TutorialActive);
  EXPECT_TRUE(runFramesUntil(
      [this] {
        for (const auto& form : forms["700"])
          if (field(form, "tutorial") == "2") return true;
        return false;
      },
      50))
      << "the server hears the tutorial was finished";
  EXPECT_EQ(TrackDataBus::Instance().Data.TrackID, -1);
}

TEST_F(RunScenesTest, ATutorialWhoseLevelCannotBeReadGoesBackToTheMenu) {
  StartTheTutorial(false);
  ASSERT_TRUE(runFramesUntil([this] { return activeScene() == Scenes::kMenuScene; }, 5 * 50));
  EXPECT_EQ(count("CustomTrackLoader: the level of track 'TUTORIAL_1' could not be read"), 1);
  EXPECT_EQ(Tarvik::OndrimaVehicleController::Instance.get(), nullptr);
  EXPECT_TRUE(runFramesUntil([] { return !LoadingScreen::Instance->IsLoadingScreenActive(); }, 3 * 50));
}

}  // namespace
