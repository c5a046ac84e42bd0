/*
 * Wires a switcher to a tab bar, five plain section objects and the systems its steps act on, then
 * reads the results from those objects. The first test walks a table of section numbers and puts
 * the systems into a contrasting state before each call, so a step that did nothing shows up. The
 * second covers the ways in other than a plain SwitchSection call. Camera flight and ad pacing
 * depend on engine time, so frames run before the calls and before the results are read.
 */
#include "progression/menu/MenuSwitcher.h"

#include <gtest/gtest.h>

#include "core/services/AdsCaller.h"
#include "core/services/ServicesTestFixture.h"
#include "editor/sharing/EditorLevelsLoader.h"
#include "engine/runtime/Time.h"
#include "engine/ui/Selectable.h"
#include "garage/CarsGarageLoader.h"
#include "garage/RotatePreview.h"
#include "progression/career/CareerLevelsContainer.h"
#include "progression/menu/GarageOpener.h"
#include "progression/menu/MenuSystemsStarter.h"
#include "race/run/TrackDataBus.h"

namespace {

// The switcher with five tabs and sections, and the systems its enter and leave steps reach: the
// career menu, the own-track list, the garage and its camera rig, and the ads for the interstitial.
class MenuSwitcherTest : public ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    AdsCaller::ResetForTests();
    makeAdsManager();
    // The scope holds back the components' awake until SetUp ends, so the fields set after
    // addComponent are filled in by the time it runs.
    engine::ConstructionScope scope;
    auto& go = engine::GameObject::create("MenuSwitcher");
    switcher = &go.addComponent<MenuSwitcher>();
    engine::GameObject::createChild(go, "Bar");  // child 0 is no tab
    // Tab k ends up as child k because Bar took index 0, while its section goes to entry k-1: tab
    // 4 is child 4 and its section is _sections[3].
    for (int k = 1; k <= 5; ++k) {
      auto& tab = engine::GameObject::createChild(go, "Tab" + std::to_string(k));
      tabs.push_back(&tab.addComponent<engine::Button>());
      // Selected has to be made before Unselected: the checks find the two looks by child index, 0
      // and 1, not by name.
      engine::GameObject::createChild(tab, "Selected");
      engine::GameObject::createChild(tab, "Unselected");
      sections.push_back(&engine::GameObject::create("Section" + std::to_string(k)));
      switcher->_sections.push_back(sections.back());
    }
    starter = &engine::GameObject::create("Starter").addComponent<MenuSystemsStarter>();
    careerMenu = &engine::GameObject::create("CareerLevels");
    starter->_careerMenu = careerMenu;
    lists = &engine::GameObject::create("CareerLists").addComponent<CareerLevelsContainer>();
    lists->_tracksIconsContainer = &engine::GameObject::create("Tiles");
    lists->_rewardsContainer = &engine::GameObject::create("Rewards");
    starter->_careerLevelsContainer = lists;
    switcher->_menuManager = starter;

    list = &engine::GameObject::create("EditorList").addComponent<EditorLevelsLoader>();
    list->_levelsContainer = &engine::GameObject::create("Entries");

    auto& garageGo = engine::GameObject::create("Garage");
    garage = &garageGo.addComponent<CarsGarageLoader>();
    // The starter's _cgl stays empty, so its awake does not set up the garage; the static Instance
    // is filled by hand here and cleared in TearDown.
    CarsGarageLoader::Instance = garage;
    auto& rig = garageGo.addComponent<RotatePreview>();
    rig._camPoint = camPoint = &engine::GameObject::create("CamPoint");
    rig._menuPos = &engine::GameObject::create("MenuPos");
    rig._menuPos->transform().setPosition({0, 0, kMenuZ});
    rig._garagePos = &engine::GameObject::create("GaragePos");
    rig._garagePos->transform().setPosition({0, 0, kGarageZ});
  }
  void TearDown() override {
    CarsGarageLoader::Instance = nullptr;
    ServicesTest::TearDown();
  }

  // Three different z values, so the camera's final z alone tells which station it went to; -5
  // belongs to neither and means it was not moved.
  static constexpr float kMenuZ = 10, kGarageZ = 20, kElsewhereZ = -5;  // m
  MenuSwitcher* switcher = nullptr;
  MenuSystemsStarter* starter = nullptr;
  std::vector<engine::Button*> tabs;
  std::vector<engine::GameObject*> sections;
  engine::GameObject* careerMenu = nullptr;
  CareerLevelsContainer* lists = nullptr;
  EditorLevelsLoader* list = nullptr;
  CarsGarageLoader* garage = nullptr;
  engine::GameObject* camPoint = nullptr;
};

TEST_F(MenuSwitcherTest, EachSectionRunsItsStepsAndEveryCallAsksForOneInterstitial) {
  enum Career { Opened, Closed, CareerUntouched };
  enum Caller { ToCarrier, ToEditor, CallerUntouched };
  enum Rig { AtGarage, AtMenu, RigUntouched };
  struct Case {
    int n;
    Career career;
    Caller caller;
    Rig rig;  // entering the garage flies to its station, leaving it back to the menu's
    bool garageLeft;  // the garage's picking for a level ended
    bool listCleaned;
  };
  // Section 4 is the one valid row that keeps the garage's picking and sends the camera to the
  // garage. 0 and 9 name no section: no step runs, the five sections end up hidden with their tabs
  // pressable, and the interstitial is still requested.
  const Case cases[] = {
      {1, Closed, CallerUntouched, AtMenu, true, true},
      {2, Closed, CallerUntouched, AtMenu, true, true},
      {3, Opened, ToCarrier, AtMenu, true, true},
      {3, Opened, ToCarrier, AtMenu, true, true},  // again: the same steps and another request
      {4, Closed, CallerUntouched, AtGarage, false, true},
      {5, Closed, ToEditor, AtMenu, true, true},
      {0, CareerUntouched, CallerUntouched, RigUntouched, false, false},
      {9, CareerUntouched, CallerUntouched, RigUntouched, false, false},
  };
  TrackData& run = TrackDataBus::Instance().Data;
  for (const Case& c : cases) {
    SCOPED_TRACE("section " + std::to_string(c.n));
    // Starts opposite to the result the row expects: off for Opened, on for Closed. An untouched
    // menu starts on and has to stay on.
    careerMenu->setActive(c.career != Opened);
    // A row whose step must write Carrier starts at Editor. The others start at Carrier, which
    // ToEditor has to change and an untouched row has to keep.
    run.TrackMenuCaller = c.caller == ToCarrier ? MenuCaller::Editor : MenuCaller::Carrier;
    camPoint->transform().setPosition({0, 0, kElsewhereZ});
    garage->SelectingCarForEnum = SelectingCarFor::Career;
    engine::GameObject::create("Entry").transform().setParent(&list->_levelsContainer->transform(), false);
    for (engine::GameObject* row : {lists->_tracksIconsContainer.get(), lists->_rewardsContainer.get()})
      engine::GameObject::create("Shown").transform().setParent(&row->transform(), false);
    // Each call a minute after the last, past the pacing of menu interstitials.
    const float next = engine::Time::time() + 61;
    while (engine::Time::time() < next) engine.runFrame();
    // Drops what was shown before this call, so the last check counts this call's request alone.
    engine::AdsMediation::get().shown.clear();

    switcher->SwitchSection(c.n);
    // Leaves the camera flight time to finish, since its z is compared to within a thousandth.
    engine.runFrames(60);

    for (int k = 1; k <= 5; ++k) {
      const bool shown = k == c.n;
      EXPECT_EQ(sections[static_cast<std::size_t>(k - 1)]->activeSelf(), shown) << k;
      EXPECT_EQ(tabs[static_cast<std::size_t>(k - 1)]->interactable(), !shown) << k;
      EXPECT_EQ(tabs[static_cast<std::size_t>(k - 1)]->transform().child(0)->gameObject().activeSelf(), shown) << k;
      EXPECT_EQ(tabs[static_cast<std::size_t>(k - 1)]->transform().child(1)->gameObject().activeSelf(), !shown) << k;
    }
    EXPECT_EQ(careerMenu->activeSelf(), c.career != Closed);
    // Leaving the career takes the shown cup's tiles and rewards away.
    EXPECT_EQ(lists->_tracksIconsContainer->transform().children().empty(), c.career == Closed);
    EXPECT_EQ(lists->_rewardsContainer->transform().children().empty(), c.career == Closed);
    EXPECT_EQ(run.TrackMenuCaller, c.caller == ToEditor ? MenuCaller::Editor : MenuCaller::Carrier);
    const float z = c.rig == AtGarage ? kGarageZ : c.rig == AtMenu ? kMenuZ : kElsewhereZ;
    EXPECT_NEAR(camPoint->transform().position().z, z, 1e-3f);
    EXPECT_EQ(garage->SelectingCarForEnum == SelectingCarFor::None, c.garageLeft);
    EXPECT_EQ(list->_levelsContainer->transform().children().empty(), c.listCleaned);
    EXPECT_EQ(engine::AdsMediation::get().shown, (std::vector<std::string>{"inter:menu"}));
  }
}

TEST_F(MenuSwitcherTest, BackToExitShowsTheSwitcherAndHomeAndAGarageButtonOpensTheGarage) {
  // Hidden first, so that the check after BackToExit proves the call turns the switcher's own
  // object on again.
  switcher->gameObject().setActive(false);
  switcher->BackToExit();
  EXPECT_TRUE(switcher->gameObject().activeSelf());
  EXPECT_TRUE(sections[0]->activeSelf());

  // The index is 0-based, so 2 is the career, section 3. Its menu stays closed, as going home left
  // it, because the enter step that would open it is not run.
  switcher->Show_HideSection(2, true);
  EXPECT_TRUE(sections[2]->activeSelf()) << "shown, with no step";
  EXPECT_FALSE(careerMenu->activeSelf());
  switcher->Show_HideSection(7, true);  // no such section: nothing

  engine::Button* button = nullptr;
  {
    engine::ConstructionScope scope;
    auto& go = engine::GameObject::create("GarageButton");
    button = &go.addComponent<engine::Button>();
    go.addComponent<GarageOpener>();
  }
  engine.runFrame();
  ASSERT_TRUE(button->click());
  // Entry 3 is section 4, the garage. Home being hidden as well shows that the button made a full
  // switch and did not merely show one more section.
  EXPECT_TRUE(sections[3]->activeSelf());
  EXPECT_FALSE(sections[0]->activeSelf());
}

}  // namespace
