/*
 * Checks the panel from the outside: a test sets the stored tank, activates the panel and reads
 * the text and the shown cells. SetUp leaves the panel inactive because activation is what credits
 * free fuel and refreshes the display, so the store has to be filled beforehand. The fuel window
 * is a real one, which lets its change event travel from AddFuel to the panel.
 */
#include "progression/fuel/DailyTracksContainer.h"

#include "core/startup/GameTestFixture.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "progression/fuel/DailyTrackPopup.h"
#include "progression/fuel/FuelRechargeWindow.h"

namespace {

// The panel (hidden, as the career's fast-race tab starts) with its 20 cells, the fuel window and a
// popup.
class DailyTracksContainerTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // Holds back awake until the references below are set, since the panel's awake skips buttons
    // and a window that are null.
    engine::ConstructionScope scope;
    auto& windowGo = engine::GameObject::create("FuelRechargeWindow");
    window = &windowGo.addComponent<FuelRechargeWindow>();
    window->_window = &engine::GameObject::createChild(windowGo, "Window");
    window->_window->setActive(false);
    auto& popupGo = engine::GameObject::create("FastRacePopup");
    popup = &popupGo.addComponent<DailyTrackPopup>();
    popup->_window = &engine::GameObject::createChild(popupGo, "Window");
    popup->_window->setActive(false);
    auto& go = engine::GameObject::create("FastRaces");
    panel = &go.addComponent<DailyTracksContainer>();
    panel->_fuelRechargeWindow = window;
    panel->_dailyTrackPopup = popup;
    panel->_fuelAmountText = &engine::GameObject::createChild(go, "FuelAmount").addComponent<engine::Text>();
    cells = &engine::GameObject::createChild(go, "FuelCells");
    for (int i = 0; i < 20; ++i) engine::GameObject::createChild(*cells, "Cell" + std::to_string(i));
    panel->_fuelCellsContainer = cells;
    panel->_addFuelButton = &engine::GameObject::createChild(go, "AddFuel").addComponent<engine::Button>();
    panel->_openDailyTrackButton = &engine::GameObject::createChild(go, "OpenFastRace").addComponent<engine::Button>();
    go.setActive(false);
  }

  // Returns indexes rather than a count, so a test can see that the cells fill from the first one
  // on.
  std::vector<int> shownCells() const {
    std::vector<int> out;
    for (int i = 0; i < 20; ++i)
      if (cells->transform().children()[static_cast<std::size_t>(i)]->gameObject().activeSelf()) out.push_back(i);
    return out;
  }

  FuelRechargeWindow* window = nullptr;
  DailyTrackPopup* popup = nullptr;
  DailyTracksContainer* panel = nullptr;
  engine::GameObject* cells = nullptr;
};

TEST_F(DailyTracksContainerTest, ThePanelShowsTheTankAsTextAndCells) {
  store().setInt("fuel_amount", 7);
  panel->gameObject().setActive(true);
  EXPECT_EQ(panel->_fuelAmountText->text, "7/20");
  EXPECT_EQ(shownCells(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
}

TEST_F(DailyTracksContainerTest, OpeningThePanelCreditsTheFreeFuelEarnedSince) {
  store().setInt("fuel_amount", 3);
  // 650 seconds hold two whole intervals of 300, so 3 becomes 5 and the saved timer moves to kNow
  // - 50.
  store().setString("fuel_free_saved_timer", std::to_string(kNow - 650));
  panel->gameObject().setActive(true);
  EXPECT_EQ(panel->_fuelAmountText->text, "5/20");
  EXPECT_EQ(shownCells().size(), 5u);
  panel->gameObject().setActive(false);
  // With the 50 seconds kept from before, 350 have now run: one more unit, and 6 in the tank.
  engine::WallClock::advance(300);
  panel->gameObject().setActive(true);
  EXPECT_EQ(panel->_fuelAmountText->text, "6/20") << "again at every opening";
}

TEST_F(DailyTracksContainerTest, TheButtonsOpenThePopupAndTheWindowAndFuelAddedIsShown) {
  store().setInt("fuel_amount", 1);
  panel->gameObject().setActive(true);
  panel->_openDailyTrackButton->onClick().invoke();
  EXPECT_TRUE(popup->_window->activeSelf());
  panel->_addFuelButton->onClick().invoke();
  EXPECT_TRUE(window->IsOpen());
  // The panel is not reopened here, so the new amount reaches it through OnFuelAmountChanged. The
  // -1 leaves the window's interval start as it is.
  window->AddFuel(4, -1, RechargeReason::none);
  EXPECT_EQ(panel->_fuelAmountText->text, "5/20");
  EXPECT_EQ(shownCells().size(), 5u);
}

}  // namespace
