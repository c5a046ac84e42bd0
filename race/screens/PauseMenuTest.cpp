/*
 * Tests the pause menu in a small scene made by Build: a car, a camera brain, a loading screen, a
 * message panel, and a canvas that holds a HUD beside the menu. The tests call the menu's public
 * methods and read the outcome from the pause flag, the time scale, the low-pass cutoff, the
 * widgets, the fuel store and the active scene. Build has to come first in a test, because it sets
 * the run data the menu reads on waking and fills the pointers the checks use.
 */
#include "race/screens/PauseMenu.h"

#include <gtest/gtest.h>

#include "core/startup/LoadingScreen.h"
#include "core/ui/MessagePanel.h"
#include "engine/camera/CameraBrain.h"
#include "engine/render/BackgroundBlur.h"
#include "progression/audio/LowpassController.h"
#include "progression/menu/SettingsMenu.h"
#include "vehicle/VehicleTestFixture.h"

namespace {

// The pause menu under a canvas beside a HUD, with the car set up (full restarts counted at its
// resetter), a message panel and a loading screen whose switches go to empty scenes.
class PauseMenuTest : public VehicleTest {
 protected:
  void TearDown() override {
    // The time scale and IsPaused are global, so a test that ends paused would hand a stopped
    // clock to the next one.
    engine::Time::setTimeScale(1);
    PauseMenu::IsPaused = false;
    VehicleTest::TearDown();
  }
  void Build(TrackLoaderCaller caller, MenuCaller menuCaller = MenuCaller::Carrier) {
    // The run data is set before the menu exists, since awake chooses the restarter from
    // TrackLoaderCaller.
    TrackData& run = TrackDataBus::Instance().Data;
    run.TrackLoaderCaller = caller;
    run.TrackMenuCaller = menuCaller;
    // Empty scenes under the names that the exit test waits for, so that leaving the track has
    // somewhere to go.
    for (const char* name : {"MenuScene", "LevelEditor"}) engine_.scenes().registerScene(name, [](engine::Scene&) {});
    Ground();
    PlayerSetup& setup = Run();
    engine_.runFrames(2);
    ASSERT_NE(setup.GetResetter(), nullptr);
    // Counts resets at the car itself, which shows whether a restart got past the fuel check
    // rather than just closing the menu.
    setup.GetResetter()->OnBeforeReset.subscribe(setup, [this] { ++restarts; });
    brain = &engine::GameObject::create("MainCamera").addComponent<engine::CameraBrain>();
    setup._brain = brain;

    // The menu's fields are filled after addComponent, yet its awake reads _settings and
    // _fuelIcon. The scope covers the whole wiring so that awake finds them set.
    engine::ConstructionScope scope;
    auto& screenGo = engine::GameObject::create("LoadingScreen");
    loading = &screenGo.addComponent<LoadingScreen>();
    loading->_loadingScreen = &engine::GameObject::createChild(screenGo, "Overlay");
    loading->_loadingScreen->setActive(false);
    messages = &MessagePanel::Create(engine::GameObject::create("MessagePanel"));

    auto& canvas = engine::GameObject::create("Canvas");
    auto& hud = engine::GameObject::createChild(canvas, "HUD");
    hudText = &engine::GameObject::createChild(hud, "Speed").addComponent<engine::Text>();
    auto& hidden = engine::GameObject::createChild(hud, "Hidden");
    hiddenImage = &hidden.addComponent<engine::Image>();
    // The object is inactive while its image stays enabled, which lets a test see that the HUD
    // switch reaches inactive widgets.
    hidden.setActive(false);
    auto& kept = engine::GameObject::createChild(canvas, "Kept");
    keptText = &kept.addComponent<engine::Text>();
    auto& go = engine::GameObject::createChild(canvas, "PauseMenu");
    menu = &go.addComponent<PauseMenu>();
    menu->_blur = &go.addComponent<engine::BackgroundBlur>();
    menu->_container = &engine::GameObject::createChild(go, "Panel");
    panelText = &engine::GameObject::createChild(*menu->_container, "Title").addComponent<engine::Text>();
    menu->_container->setActive(false);
    auto& settings = engine::GameObject::createChild(go, "Settings");
    settingsMenu = &settings.addComponent<SettingsMenu>();
    settings.setActive(false);
    menu->_settings = &settings;
    menu->_screen = &engine::GameObject::createChild(go, "Screen");
    menu->_screen->setActive(false);
    menu->_fuelIcon = &engine::GameObject::createChild(go, "FuelIcon");
    menu->_fuelIcon->setActive(false);
    // The menu sits under the same canvas as the HUD, so without its own entry here its panel
    // title would be switched off too. The second entry stands for an outside widget that pausing
    // must leave alone.
    menu->_switchHUDExceptions = {&go, &kept};
  }

  PauseMenu* menu = nullptr;
  SettingsMenu* settingsMenu = nullptr;
  LoadingScreen* loading = nullptr;
  MessagePanel* messages = nullptr;
  engine::CameraBrain* brain = nullptr;
  engine::Text *hudText = nullptr, *keptText = nullptr, *panelText = nullptr;
  engine::Image* hiddenImage = nullptr;
  int restarts = 0;
};

TEST_F(PauseMenuTest, PauseStopsTimeMufflesTheMixAndHidesTheHUDAndContinueUndoesIt) {
  Build(TrackLoaderCaller::Menu);
  EXPECT_TRUE(settingsMenu->Inited()) << "the settings window is set up with the pause menu";
  EXPECT_EQ(settingsMenu->Sender(), menu);
  EXPECT_FALSE(menu->_fuelIcon->activeSelf()) << "no fuel cost outside fast races";

  menu->Pause();
  EXPECT_TRUE(PauseMenu::IsPaused);
  EXPECT_EQ(engine::Time::timeScale(), 0);
  EXPECT_TRUE(menu->_blur->enabled());
  EXPECT_TRUE(menu->_container->activeSelf());
  EXPECT_TRUE(menu->_screen->activeSelf());
  EXPECT_FALSE(brain->enabled());
  EXPECT_FALSE(hudText->enabled());
  EXPECT_FALSE(hiddenImage->enabled()) << "inactive widgets are switched too";
  EXPECT_TRUE(keptText->enabled()) << "an exception is left alone";
  EXPECT_TRUE(panelText->enabled()) << "the pause menu's own widgets stay";
  // Two seconds outlast both fades, 0.8 and 1.6 seconds, although the time scale is 0 here.
  RunSeconds(2);  // the fades run on unscaled time
  EXPECT_FLOAT_EQ(LowpassController::Instance().GetCuttoff(), LowpassController::kMuffledCutoff);

  menu->Unpause();
  EXPECT_FALSE(PauseMenu::IsPaused);
  EXPECT_EQ(engine::Time::timeScale(), 1);
  EXPECT_FALSE(menu->_blur->enabled());
  EXPECT_FALSE(menu->_container->activeSelf());
  EXPECT_FALSE(menu->_screen->activeSelf());
  EXPECT_TRUE(brain->enabled());
  EXPECT_TRUE(hudText->enabled());
  EXPECT_TRUE(hiddenImage->enabled());
  RunSeconds(2);
  EXPECT_FLOAT_EQ(LowpassController::Instance().GetCuttoff(), LowpassController::kOpenCutoff);
  // Continuing must not reset the car; that belongs to Restart.
  EXPECT_EQ(restarts, 0);
}

TEST_F(PauseMenuTest, TheSettingsWindowTakesThePanelsPlace) {
  Build(TrackLoaderCaller::Menu);
  menu->Pause();
  menu->OpenSetting();
  EXPECT_TRUE(menu->_settings->activeSelf());
  EXPECT_FALSE(menu->_container->activeSelf());
  menu->CloseSetting();
  EXPECT_FALSE(menu->_settings->activeSelf());
  EXPECT_TRUE(menu->_container->activeSelf());
  // Opening and closing the settings must not end the pause.
  EXPECT_TRUE(PauseMenu::IsPaused);
}

TEST_F(PauseMenuTest, RestartFromTheStartAndGoOn) {
  Build(TrackLoaderCaller::Menu);
  // With an empty tank the fast-race restarter would refuse, so a restart that goes through shows
  // that the default one was chosen.
  engine::KeyValueStore::global().setInt("fuel_amount", 0);  // not a fast race: no fuel asked
  menu->Pause();
  menu->Restart();
  EXPECT_EQ(restarts, 1);
  // Restart does not unpause by itself, so this checks that the restarter ran its completion
  // callback.
  EXPECT_FALSE(PauseMenu::IsPaused);
  EXPECT_EQ(engine::Time::timeScale(), 1);
  EXPECT_EQ(engine::KeyValueStore::global().getInt("fuel_amount", -1), 0);
}

TEST_F(PauseMenuTest, AFastRaceRestartCostsOneFuelAndWithoutFuelStaysPausedBehindTheDialog) {
  Build(TrackLoaderCaller::Daily);
  EXPECT_TRUE(menu->_fuelIcon->activeSelf()) << "the restart entry shows its fuel cost";
  auto& store = engine::KeyValueStore::global();
  store.setInt("fuel_amount", 5);
  menu->Pause();
  menu->Restart();
  EXPECT_EQ(store.getInt("fuel_amount", -1), 4);
  EXPECT_EQ(restarts, 1);
  EXPECT_FALSE(PauseMenu::IsPaused);

  // The second try has no fuel: restarts stays at 1 from the first try, and the game stays paused
  // because the callback is not reached.
  store.setInt("fuel_amount", 0);
  menu->Pause();
  menu->Restart();
  EXPECT_EQ(restarts, 1);
  EXPECT_TRUE(PauseMenu::IsPaused);
  EXPECT_EQ(engine::Time::timeScale(), 0);
  EXPECT_TRUE(messages->_canvas->enabled());
  EXPECT_EQ(messages->_messageText->text, MessagePanel::GetLabel_Message(MessagePanel::MessageType::NotEnoughFuel).second);
  EXPECT_EQ(store.getInt("fuel_amount", -1), 0);
}

TEST_F(PauseMenuTest, LeavingGoesToTheEditorOrTheMenuByWhereTheRunCameFrom) {
  const struct {
    MenuCaller from;
    const char* scene;
  } cases[] = {{MenuCaller::Editor, "LevelEditor"}, {MenuCaller::Carrier, "MenuScene"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scene);
    Build(TrackLoaderCaller::Menu, c.from);
    menu->Pause();
    menu->ExitTrack();
    EXPECT_FALSE(PauseMenu::IsPaused);
    EXPECT_EQ(engine::Time::timeScale(), 1);
    // Read before another frame runs, so a fade of any length would still show here; ExitTrack
    // passes 0.
    EXPECT_FLOAT_EQ(LowpassController::Instance().GetCuttoff(), LowpassController::kOpenCutoff) << "the mix opens at once";
    // The scene change need not be done when ExitTrack returns, so the active scene is polled,
    // with a null check for the time when there is none.
    ASSERT_TRUE(RunUntil([&] {
      auto* s = engine_.scenes().activeScene();
      return s && s->name() == c.scene;
    }, 5));
  }
}

TEST_F(PauseMenuTest, ARunSceneGoneWhilePausedHoldsNoLaterRewind) {
  Build(TrackLoaderCaller::Menu);
  menu->Pause();
  // Destroys the menu while paused, without Unpause or ExitTrack, so onDestroy alone has to clear
  // the flag. The frame after it lets the destruction go through.
  engine::GameObject::destroy(&menu->gameObject());
  engine_.runFrame();
  EXPECT_FALSE(PauseMenu::IsPaused) << "the rewind countdown waits while this is set";
  EXPECT_EQ(PauseMenu::Instance.get(), nullptr);
}

}  // namespace
