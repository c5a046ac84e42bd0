/*
 * Builds three tabs with their containers and clicks them in turn, checking the whole set after
 * each click. The first child of a tab is its chosen look and the second its unchosen one, the
 * order the switcher relies on. Analytics is read from the reports gathered by AppMetrics.
 */
#include "progression/menu/GameModesSwitcher.h"

#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/services/Services.h"

namespace {

class GameModesSwitcherTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::setEcho(false);
    // Holds back awake until the scope ends; otherwise the switcher would bind its buttons while
    // `_pairs` is still empty.
    engine::ConstructionScope scope;
    auto& go = engine::GameObject::create("GameModes");
    switcher = &go.addComponent<GameModesSwitcher>();
    for (const char* name : {"Career", "FastRaces", "Shared"}) {
      auto& tab = engine::GameObject::createChild(go, std::string(name) + "Tab");
      engine::GameObject::createChild(tab, "Selected");
      engine::GameObject::createChild(tab, "Unselected");
      buttons.push_back(&tab.addComponent<engine::Button>());
      containers.push_back(&engine::GameObject::create(name));
      switcher->_pairs.push_back({buttons.back(), containers.back()});
    }
  }
  void TearDown() override { engine::Log::setEcho(true); }
  int multiplayerReports() const {
    int n = 0;
    for (const auto& r : engine::AppMetrics::get().reports)
      n += r.name == "button_pressed" && r.parameters == R"({"button_type":"multiplayer"})";
    return n;
  }
  engine::Engine engine;
  GameModesSwitcher* switcher = nullptr;
  std::vector<engine::Button*> buttons;
  std::vector<engine::GameObject*> containers;
};

TEST_F(GameModesSwitcherTest, ThePressedTabShowsItsModeAndOnlyTheSharedTracksAreReported) {
  struct Case {
    int pressed;
    int reports;  // multiplayer presses reported so far
  };
  // The report count is a running total: tab 0 leaves it at 0, tab 2 makes it 1, tab 1 keeps it,
  // and a return to tab 2 makes it 2.
  for (Case c : {Case{0, 0}, Case{2, 1}, Case{1, 1}, Case{2, 2}}) {
    ASSERT_TRUE(buttons[static_cast<std::size_t>(c.pressed)]->click()) << c.pressed;
    for (int i = 0; i < 3; ++i) {
      const bool sel = i == c.pressed;
      const auto& tab = buttons[static_cast<std::size_t>(i)]->transform();
      EXPECT_EQ(buttons[static_cast<std::size_t>(i)]->interactable(), !sel) << c.pressed << " " << i;
      EXPECT_EQ(tab.child(0)->gameObject().activeSelf(), sel) << c.pressed << " " << i;
      EXPECT_EQ(tab.child(1)->gameObject().activeSelf(), !sel) << c.pressed << " " << i;
      EXPECT_EQ(containers[static_cast<std::size_t>(i)]->activeSelf(), sel) << c.pressed << " " << i;
    }
    EXPECT_EQ(multiplayerReports(), c.reports) << c.pressed;
  }
  // A chosen tab takes no second press.
  EXPECT_FALSE(buttons[2]->click());
  EXPECT_EQ(multiplayerReports(), 2);
}

}  // namespace
