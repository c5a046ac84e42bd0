/*
 * Drives the page through opening and closing with three buttons and three panels, checking which
 * objects are active after each step. The fixture starts with the buttons shown and the panels
 * hidden, and keeps raw pointers to both so that a test can also switch one by hand.
 */
#include "progression/menu/TracksSwitcher.h"

#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/runtime/Engine.h"

namespace {

class TracksSwitcherTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::setEcho(false);
    switcher = &engine::GameObject::create("Tracks").addComponent<TracksSwitcher>();
    for (int i = 0; i < 3; ++i) {
      buttons.push_back(&engine::GameObject::create("Button" + std::to_string(i)).addComponent<engine::Button>());
      switcher->_buttons.push_back(buttons.back());
      tracks.push_back(&engine::GameObject::create("Track" + std::to_string(i)));
      tracks.back()->setActive(false);
      switcher->_tracks.push_back(tracks.back());
    }
  }
  void TearDown() override { engine::Log::setEcho(true); }
  // Not the opposite of buttonsHidden: with some buttons shown and some hidden both return false,
  // so each check covers the whole list.
  bool buttonsShown() const {
    for (auto* b : buttons)
      if (!b->gameObject().activeSelf()) return false;
    return true;
  }
  bool buttonsHidden() const {
    for (auto* b : buttons)
      if (b->gameObject().activeSelf()) return false;
    return true;
  }
  engine::Engine engine;
  TracksSwitcher* switcher = nullptr;
  std::vector<engine::Button*> buttons;
  std::vector<engine::GameObject*> tracks;
};

TEST_F(TracksSwitcherTest, APanelOpensInPlaceOfTheButtonsAndClosingBringsThemBack) {
  switcher->OpenTrack(1);
  EXPECT_TRUE(tracks[1]->activeSelf());
  EXPECT_TRUE(buttonsHidden());
  switcher->CloseActiveTrack();
  EXPECT_FALSE(tracks[1]->activeSelf());
  EXPECT_TRUE(buttonsShown());

  // Two panels left open: a close hides the first of them only.
  tracks[0]->setActive(true);
  tracks[2]->setActive(true);
  switcher->CloseActiveTrack();
  EXPECT_FALSE(tracks[0]->activeSelf());
  EXPECT_TRUE(tracks[2]->activeSelf());

  // Nothing open: the buttons only.
  tracks[2]->setActive(false);
  // One button is hidden by hand, since otherwise the check below would hold even if a close with
  // no open panel did nothing.
  buttons[0]->gameObject().setActive(false);
  switcher->CloseActiveTrack();
  EXPECT_TRUE(buttonsShown());

  // A panel that is not there changes nothing.
  switcher->OpenTrack(3);
  switcher->OpenTrack(-1);
  EXPECT_TRUE(buttonsShown());
}

}  // namespace
