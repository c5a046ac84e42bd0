/*
 * These tests change a setting through a bare `SettingsMenu`, or write it to the store directly,
 * and check that the running race's objects follow. The realiser is added to the scene first,
 * since the menu's changes reach the race through its `Instance`, and each test builds just the
 * race objects it looks at.
 */
#include "progression/menu/SettingsRealiser.h"

#include <gtest/gtest.h>

#include "core/diagnostics/Diagnostics.h"
#include "core/startup/GameTestFixture.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "progression/menu/SettingsMenu.h"
#include "race/ghosts/Trajectory.h"
#include "race/run/TrackDataBus.h"
#include "vehicle/run/PlayerSetup.h"

namespace {

using engine::GameObject;

class SettingsRealiserTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    TrackDataBus::Instance().Data.SteerInputType = Tarvik::SteerInputType::Classic;
  }
  void TearDown() override {
    // A test sets this pointer by hand, so it is cleared by hand before the base fixture tears
    // down.
    PlayerSetup::Instance.reset();
    GameTest::TearDown();
  }
};

TEST_F(SettingsRealiserTest, ExistsOnlyWhileItsSceneObjectDoes) {
  auto& go = GameObject::create("RunSystems");
  go.addComponent<SettingsRealiser>();
  EXPECT_TRUE(SettingsRealiser::Instance.get());
  GameObject::destroy(&go);
  // The destruction is completed by the frame, so the pointer is checked after it.
  engine.runFrame();
  EXPECT_FALSE(SettingsRealiser::Instance.get());
}

// The pause menu's steering change reaches the run's HUD at once.
TEST_F(SettingsRealiserTest, APauseMenuSteeringChangeReachesTheHud) {
  GameObject::create("RunSystems").addComponent<SettingsRealiser>();
  auto& hud = GameObject::create("HUD");
  auto& left = GameObject::createChild(hud, "SteerLeft");
  auto& right = GameObject::createChild(hud, "SteerRight");
  auto& slider = GameObject::createChild(hud, "SteeringSlider").addComponent<engine::Slider>();
  // Hidden at first, with both buttons shown, so that each check after the switch to the slider
  // needs a real change.
  slider.gameObject().setActive(false);
  auto& setupGo = GameObject::create("PlayerSetup");
  setupGo.setActive(false);  // no track here to spawn a car on
  auto& setup = setupGo.addComponent<PlayerSetup>();
  setup._steeringButtons = {&left, &right};
  setup._steeringSlider = &slider;
  // Set here because the object is inactive; `RealiseControls` reaches the HUD through this
  // pointer.
  PlayerSetup::Instance = &setup;

  auto& menu = GameObject::create("Settings").addComponent<SettingsMenu>();
  menu.SwitchControls(1);
  EXPECT_EQ(TrackDataBus::Instance().Data.SteerInputType, Tarvik::SteerInputType::Slider);
  EXPECT_EQ(store().getString("setControls", "none"), "") << "the id is the toggle's; the window set none";
  EXPECT_FALSE(left.activeSelf());
  EXPECT_FALSE(right.activeSelf());
  EXPECT_TRUE(slider.gameObject().activeSelf());
  menu.SwitchControls(0);
  EXPECT_TRUE(left.activeSelf());
  EXPECT_FALSE(slider.gameObject().activeSelf());
}

TEST_F(SettingsRealiserTest, TheFrameCounterFollowsTheStoredSwitch) {
  auto& realiser = GameObject::create("RunSystems").addComponent<SettingsRealiser>();
  auto& counter = GameObject::create("FPS");
  auto& back = GameObject::createChild(counter, "Back");
  GameObject::createChild(counter, "Text");
  counter.addComponent<FPSDisplayer>();
  counter.setActive(false);  // found while inactive too
  auto& menu = GameObject::create("Settings").addComponent<SettingsMenu>();
  menu.SwitchShowFPS();
  EXPECT_EQ(store().getInt("setShowFPS"), 1);
  EXPECT_TRUE(back.activeSelf());
  menu.SwitchShowFPS();
  EXPECT_FALSE(back.activeSelf());
  store().setInt("setShowFPS", 1);
  // The menu still holds "off" while the store says 1, so the counter appears only if the realiser
  // reads the store.
  realiser.RealiseFPS();
  EXPECT_TRUE(back.activeSelf());
}

TEST_F(SettingsRealiserTest, TheRacingLineGoesWithItsSwitch) {
  auto& realiser = GameObject::create("RunSystems").addComponent<SettingsRealiser>();
  auto& line = GameObject::create("Trajectory");
  line.addComponent<Trajectory>();
  GameObject::createChild(line, "Piece0");
  GameObject::createChild(line, "Piece1");
  // The key is stored each time, as a missing one would count as 1 and create the line.
  for (int stored : {0, 5}) {
    store().setInt("setTraj", stored);
    realiser.RealiseTrajectory();
    // Removed children may go only with the frame, so without it an unwanted deletion could pass
    // unnoticed.
    engine.runFrame();
    EXPECT_EQ(line.transform().children().size(), 2u) << "a stored " << stored << " does nothing";
  }
  store().setInt("setTraj", -1);
  realiser.RealiseTrajectory();
  engine.runFrame();
  EXPECT_TRUE(line.transform().children().empty());
}

}  // namespace
