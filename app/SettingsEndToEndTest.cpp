// The settings window in the real scenes: the menu's opens from home and stores a steering choice; the run
// starts with it, and the pause menu's window carries a change to the running car at once.
#include <string>

#include "app/AppTestSupport.h"
#include "app/Scenes.h"
#include "core/startup/LoadingScreen.h"
#include "editor/game/ExampleGame_Editor.h"
#include "engine/render/Quality.h"
#include "engine/ui/UiDriver.h"
#include "garage/CarsGarageLoader.h"
#include "progression/menu/SettingsMenu.h"
#include "progression/menu/SettingsRealiser.h"
#include "race/run/CarStartTimer.h"
#include "race/run/TrackDataBus.h"
#include "vehicle/physics/OndrimaVehicleController.h"
#include "vehicle/run/PlayerSetup.h"

namespace {

// Follows one steering choice from a click in the menu to the car on the track. Clicks go to
// objects by their UI path, and the result is read in several places: the stored setControls
// string, the track bus, the HUD's widgets and the controller of the running car. The test is one
// long sequence in which each part starts from the state the last one left: the choice made in the
// menu is what the run starts with, and the pause menu then changes it without loading the scene
// again.
class SettingsEndToEndTest : public AppTest {
 protected:
  // An active object under an inactive parent counts as not shown, and so does a path that finds
  // nothing. An expected false therefore says more where the same path is also seen shown, as
  // SteerLeft is before and after the change.
  static bool shown(const std::string& path) {
    engine::GameObject* go = engine::ui::findObject(path);
    return go && go->activeInHierarchy();
  }
};

TEST_F(SettingsEndToEndTest, AChoiceInTheMenuStartsTheRunAndThePauseMenuChangesItThere) {
  bootOnFake(R"("workWithoutInternet": true,)");
  engine::KeyValueStore& store = engine::KeyValueStore::global();
  // Both keys are set before Start: the finished tutorial lets the start-up end in the menu, and
  // the stored nickname keeps the menu from asking for one.
  store.setInt("tutorial_finished", 1);
  store.setString("nickname", "Ace");
  app->Start();
  ASSERT_TRUE(runUntilDone(2000));
  ASSERT_TRUE(app->player().ReachedMenu());
  EXPECT_FLOAT_EQ(engine::QualitySettings::renderScale(2), 0.8f) << "the levels' scales are set at boot";
  EXPECT_EQ(store.getString("setGraph"), "02") << "the start-up set the window up and stored its choices";
  EXPECT_FALSE(shown(Scenes::kMenuSettingsWindow));

  ASSERT_TRUE(engine::ui::click(Scenes::kMenuSettingsButton));
  ASSERT_TRUE(shown(Scenes::kMenuSettingsWindow));
  const std::string window = Scenes::kMenuSettingsWindow;
  ASSERT_TRUE(engine::ui::click(window + "/Tabs/ControlsTab"));
  ASSERT_TRUE(engine::ui::click(window + "/Pages/Controls/Steering/Toggle1"));
  // The last character follows the toggle chosen: Toggle1 gives "21" here, and Toggle0 gives "20"
  // in the pause menu below.
  EXPECT_EQ(store.getString("setControls"), "21");
  EXPECT_TRUE(shown(window + "/Pages/Controls/SliderDeadZone"));
  EXPECT_FALSE(shown(window + "/Pages/Controls/Sensitivity"));
  ASSERT_TRUE(engine::ui::click(Scenes::kMenuSettingsBack));
  EXPECT_FALSE(shown(Scenes::kMenuSettingsWindow));
  EXPECT_FALSE(SettingsRealiser::Instance.get()) << "only a run scene holds one";

  // A career run on a shipped track.
  ASSERT_NE(CarsGarageLoader::Instance.get(), nullptr);
  CarsGarageLoader::Instance->SafeApplyCar(false);
  TrackData& run = TrackDataBus::Instance().Data;
  run.TrackID = 1;
  run.TrackName = "CUP1_1";
  run.TrackListName = "CUP_1";
  run.CustomData.TrackType = TrackType::Race;
  run.CustomData.BiomeType = BiomeType::Day;
  run.TrackMenuCaller = MenuCaller::Carrier;
  run.TrackLoaderCaller = TrackLoaderCaller::Menu;
  LoadingScreen::Instance->LoadTrackHere(ExampleGame_Editor::GetTrackName(BiomeType::Day));
  // Instance is tested first because there is no PlayerSetup until the run scene has made one; the
  // car's controller has to exist as well, since the last check reads through it.
  ASSERT_TRUE(runUntil([] { return PlayerSetup::Instance && PlayerSetup::Instance->GetSVC(); }));
  for (int i = 0; i < 3; ++i) app->RunFrame();
  ASSERT_TRUE(SettingsRealiser::Instance.get());
  EXPECT_EQ(TrackDataBus::Instance().Data.SteerInputType, Tarvik::SteerInputType::Slider);
  EXPECT_TRUE(shown("RunCanvas/HUD/SteeringSlider"));
  EXPECT_FALSE(shown("RunCanvas/HUD/SteerLeft"));

  // Paused: the settings, the controls page, classic steering.
  ASSERT_TRUE(engine::ui::click(Scenes::kPauseButton));
  ASSERT_TRUE(engine::ui::click(Scenes::kPauseSettings));
  const std::string pause = Scenes::kPauseSettingsWindow;
  ASSERT_TRUE(engine::ui::click(pause + "/Tabs/ControlsTab"));
  ASSERT_TRUE(engine::ui::click(pause + "/Pages/Controls/Steering/Toggle0"));
  EXPECT_EQ(store.getString("setControls"), "20");
  EXPECT_TRUE(shown("RunCanvas/HUD/SteerLeft")) << "the run's steering widgets change at once";
  EXPECT_FALSE(shown("RunCanvas/HUD/SteeringSlider"));
  EXPECT_EQ(PlayerSetup::Instance->GetSVC()->_steerInputType, Tarvik::SteerInputType::Classic);
}

}  // namespace
