/*
 * Drives the panel through its buttons, as a player would, and watches the time scale, the stored
 * fuel and the restart counter. The fixture builds the panel by hand with its blur and two child
 * buttons, and hides it the way a scene would before the first Open. A message panel is created as
 * well, because the refusal for lack of fuel is shown there.
 */
#include "progression/fuel/NoCheckpointsPanel.h"

#include "core/startup/GameTestFixture.h"
#include "core/ui/MessagePanel.h"
#include "engine/render/BackgroundBlur.h"
#include "engine/runtime/Time.h"
#include "engine/ui/Selectable.h"
#include "progression/menu/SettingsMenu.h"
#include "race/screens/PauseMenu.h"

namespace {

class NoCheckpointsPanelTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // The panel's fields are filled in after addComponent, so the objects are built inside one
    // construction scope.
    engine::ConstructionScope scope;
    makeClient();
    makeLoadingScreen();
    messages = &MessagePanel::Create(engine::GameObject::create("MessagePanel"));
    auto& go = engine::GameObject::create("NoCheckpointsPanel");
    panel = &go.addComponent<NoCheckpointsPanel>();
    panel->_tis = &go.addComponent<engine::BackgroundBlur>();
    panel->_restartBtn = &engine::GameObject::createChild(go, "Restart").addComponent<engine::Button>();
    panel->_toMenuBtn = &engine::GameObject::createChild(go, "Menu").addComponent<engine::Button>();
    go.setActive(false);
  }
  void TearDown() override {
    // The time scale is global, and a test that ends with the panel open leaves it at 0, which
    // would freeze whatever runs next.
    engine::Time::setTimeScale(1);
    GameTest::TearDown();
  }
  MessagePanel* messages = nullptr;
  NoCheckpointsPanel* panel = nullptr;
  int restarts = 0;
};

TEST_F(NoCheckpointsPanelTest, ARestartSpendsOneFuelRestartsAndCloses) {
  engine.runFrame();
  // One unit is the edge case: the restart is still allowed and takes the store to exactly 0,
  // which is also the amount sent.
  store().setInt("fuel_amount", 1);  // the last unit
  panel->Open([this] { ++restarts; });
  EXPECT_EQ(engine::Time::timeScale(), 0);
  EXPECT_TRUE(panel->gameObject().activeSelf());
  EXPECT_TRUE(panel->_tis->enabled());
  panel->_restartBtn->onClick().invoke();
  EXPECT_EQ(restarts, 1);
  EXPECT_EQ(store().getInt("fuel_amount", -1), 0);
  EXPECT_FALSE(panel->IsOpen());
  EXPECT_FALSE(panel->gameObject().activeSelf());
  EXPECT_FALSE(panel->_tis->enabled());
  EXPECT_EQ(engine::Time::timeScale(), 1);
  // Close cleared the click handlers, so this second press must neither restart again nor spend
  // more fuel.
  panel->_restartBtn->onClick().invoke();
  EXPECT_EQ(restarts, 1) << "a closed panel's buttons are unbound";
  flush();
  EXPECT_EQ(sent(700), (std::vector<Fields>{{{"fuel", "0"}}}));
}

TEST_F(NoCheckpointsPanelTest, WithoutFuelTheDialogOpensAndThePanelStays) {
  engine.runFrame();
  store().setInt("fuel_amount", 0);
  panel->Open([this] { ++restarts; });
  panel->_restartBtn->onClick().invoke();
  EXPECT_EQ(restarts, 0);
  EXPECT_TRUE(panel->IsOpen());
  // A refused restart returns before Close, so the run stays frozen behind the dialog.
  EXPECT_EQ(engine::Time::timeScale(), 0);
  EXPECT_TRUE(messages->_canvas->enabled());
  EXPECT_EQ(store().getInt("fuel_amount", -1), 0);
}

TEST_F(NoCheckpointsPanelTest, TheMenuButtonLeavesThroughThePauseMenu) {
  engine.scenes().registerScene("MenuScene", [](engine::Scene&) {});
  TrackDataBus::Instance().Data.TrackMenuCaller = MenuCaller::Carrier;
  {
    engine::ConstructionScope scope;
    // ToMainMenu looks the pause menu up through its Instance and only logs an error without one,
    // so the test needs a real one.
    engine::GameObject::create("PauseMenu").addComponent<PauseMenu>();
  }
  engine.runFrame();
  panel->Open([this] { ++restarts; });
  panel->_toMenuBtn->onClick().invoke();
  EXPECT_FALSE(panel->IsOpen());
  EXPECT_EQ(engine::Time::timeScale(), 1);
  // Leaving the track changes scene over several frames, so the test waits for the menu scene by
  // name, up to a limit of 200.
  EXPECT_TRUE(engine.runUntil([this] { return engine.scenes().activeScene() && engine.scenes().activeScene()->name() == "MenuScene"; }, 200));
  EXPECT_EQ(restarts, 0);
}

}  // namespace
