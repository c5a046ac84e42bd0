/*
 * Checks the steering sliders against a store and scene objects: the defaults and their texts, the
 * joint save, and which rows show. The fixture builds a settings object with three rows, each with
 * its own slider and text, and leaves Init to the test, so a test can fill the store first.
 */
#include "progression/menu/PlayerControlsSettings.h"

#include <gtest/gtest.h>

#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

namespace {

using engine::GameObject;
engine::KeyValueStore& store() { return engine::KeyValueStore::global(); }

class PlayerControlsSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The store is global, so values left by an earlier test would pass for the player's settings.
    store().deleteAll();
    auto& go = GameObject::create("Settings");
    pcs = &go.addComponent<PlayerControlsSettings>();
    for (SliderParentPair* row : {&pcs->_accelSliders[0], &pcs->_accelSliders[1], &pcs->_sliderSlider}) {
      auto& parent = GameObject::createChild(go, "Row");
      row->Parent = &parent;
      row->Slider = &GameObject::createChild(parent, "Slider").addComponent<engine::Slider>();
      row->Percent = &GameObject::createChild(parent, "Percent").addComponent<engine::Text>();
    }
  }
  const std::string& text(const SliderParentPair& row) const { return row.Percent.get()->text; }
  // As a member it is built before SetUp runs, which creates game objects.
  engine::Engine engine;
  PlayerControlsSettings* pcs = nullptr;
};

TEST_F(PlayerControlsSettingsTest, DefaultsShownWithTheirSigns) {
  pcs->Init();
  EXPECT_EQ(text(pcs->_accelSliders[0]), "25\u00B0");
  EXPECT_EQ(text(pcs->_accelSliders[1]), "5\u00B0");
  EXPECT_EQ(text(pcs->_sliderSlider), "10%");
  // Init stores what it shows, so the default is in the store though no slider was moved.
  EXPECT_FLOAT_EQ(store().getFloat("slider_deadzone"), 0.1f);
}

TEST_F(PlayerControlsSettingsTest, AnySliderStoresAllThree) {
  store().setFloat("accel_deadzone", 0.2f);
  store().setFloat("slider_deadzone", std::nanf(""));  // not a number: the default
  pcs->Init();
  pcs->Init();  // a page reset sets up again: still one listener per slider
  // Unlike the silent set in Init, this notifies the listener, which saves all three values: 0.375
  // for this one, 0.2 and the default 0.1 for the others.
  pcs->_accelSliders[0].Slider.get()->setValue(0.375f);
  EXPECT_EQ(text(pcs->_accelSliders[0]), "38\u00B0") << "37.5 to the even 38";
  EXPECT_FLOAT_EQ(store().getFloat("accel_sens"), 0.375f);
  EXPECT_FLOAT_EQ(store().getFloat("accel_deadzone"), 0.2f);
  EXPECT_FLOAT_EQ(store().getFloat("slider_deadzone"), 0.1f);
}

TEST_F(PlayerControlsSettingsTest, OnlyTheRowsOfTheSteeringShow) {
  struct Case { VisibleSliders which; bool accel; bool slide; };
  const Case cases[] = {
      {VisibleSliders::None, false, false},
      {VisibleSliders::Accelerometer, true, false},
      {VisibleSliders::Slider, false, true},
  };
  // The cases share one set of rows, so the last one also shows that the accelerometer rows are
  // hidden again.
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.which));
    pcs->ShowSliders(c.which);
    EXPECT_EQ(pcs->_accelSliders[0].Parent.get()->activeSelf(), c.accel);
    EXPECT_EQ(pcs->_accelSliders[1].Parent.get()->activeSelf(), c.accel);
    EXPECT_EQ(pcs->_sliderSlider.Parent.get()->activeSelf(), c.slide);
  }
}

}  // namespace
