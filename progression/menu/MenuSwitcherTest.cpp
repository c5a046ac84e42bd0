#include "progression/menu/MenuSwitcher.h"

#include <gtest/gtest.h>

#include "core/startup/GameTestFixture.h"
#include "engine/ui/Selectable.h"
#include "race/run/TrackDataBus.h"

namespace {

class MenuSwitcherTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    engine::ConstructionScope scope;
    auto& go = engine::GameObject::create("MenuSwitcher");
    switcher = &go.addComponent<MenuSwitcher>();
    engine::GameObject::createChild(go, "Bar");  // child 0 is no tab
    for (int k = 1; k <= 5; ++k) {
      auto& tab = engine::GameObject::createChild(go, "Tab" + std::to_string(k));
      tabs.push_back(&tab.addComponent<engine::Button>());
      engine::GameObject::createChild(tab, "Selected");
      engine::GameObject::createChild(tab, "Unselected");
      sections.push_back(&engine::GameObject::create("Section" + std::to_string(k)));
      switcher->_sections.push_back(sections.back());
    }
  }
  MenuSwitcher* switcher = nullptr;
  std::vector<engine::Button*> tabs;
  std::vector<engine::GameObject*> sections;
};

TEST_F(MenuSwitcherTest, ASectionShowsAloneWithItsTabAndTellsRunsWhereTheyCameFrom) {
  struct Case {
    int section;
    MenuCaller caller;
  };
  TrackData& run = TrackDataBus::Instance().Data;
  for (Case c : {Case{3, MenuCaller::Carrier}, Case{5, MenuCaller::Editor}, Case{1, MenuCaller::Editor}}) {
    switcher->SwitchSection(c.section);
    for (int k = 1; k <= 5; ++k) {
      const bool shown = k == c.section;
      EXPECT_EQ(sections[static_cast<std::size_t>(k - 1)]->activeSelf(), shown) << c.section << " " << k;
      EXPECT_EQ(tabs[static_cast<std::size_t>(k - 1)]->interactable(), !shown) << c.section << " " << k;
      EXPECT_EQ(tabs[static_cast<std::size_t>(k - 1)]->transform().child(0)->gameObject().activeSelf(), shown);
    }
    EXPECT_EQ(run.TrackMenuCaller, c.caller) << c.section;
  }
  // A section the menu does not have hides every one and runs no step.
  run.TrackMenuCaller = MenuCaller::Carrier;
  switcher->SwitchSection(9);
  for (auto* s : sections) EXPECT_FALSE(s->activeSelf());
  EXPECT_EQ(run.TrackMenuCaller, MenuCaller::Carrier);
}

}  // namespace
