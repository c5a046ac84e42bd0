#include "progression/menu/SettingsMenu.h"

#include <gtest/gtest.h>

#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"

namespace {

TEST(SettingsMenuTest, EveryInitSetsUpAndOnlyTheFirstBuildsTheMainView) {
  engine::Engine engine;
  auto& go = engine::GameObject::create("Settings");
  auto& menu = go.addComponent<SettingsMenu>();
  auto& main = engine::GameObject::createChild(go, "Main");
  auto& other = engine::GameObject::createChild(go, "Other");
  menu._windows = {&main, &other};
  auto& pause = engine::GameObject::create("Pause").addComponent<SettingsMenu>();
  menu.Init(pause);
  EXPECT_TRUE(main.activeSelf());
  EXPECT_FALSE(other.activeSelf());
  EXPECT_EQ(menu.Sender(), &pause);
  // The player turns a page; a second set-up keeps it.
  main.setActive(false);
  other.setActive(true);
  auto& starter = engine::GameObject::create("Starter").addComponent<SettingsMenu>();
  menu.Init(starter);
  EXPECT_TRUE(other.activeSelf());
  EXPECT_EQ(menu.Sender(), &starter);
}

}  // namespace
