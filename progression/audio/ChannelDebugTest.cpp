/*
 * Draws the overlay on a pretend 1000 x 600 screen and compares its controls, then drives it by
 * clicks and slider moves and feeds one spectrum bin by hand to check the pulse. The expected
 * positions all follow from that screen size, and the easing figures from frames of 0.02 s.
 */
#include "progression/audio/ChannelDebug.h"

#include <gtest/gtest.h>

#include "engine/device/Device.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

using engine::GameObject;
using engine::GuiControl;

namespace {

class ChannelDebugTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The device info is shared by the whole process, so it is saved here and put back in
    // TearDown.
    saved = engine::Device::info();
    engine::DeviceInfo info = saved;
    info.screenWidth = 1000;  // 25 px per button
    info.screenHeight = 600;
    engine::Device::setInfo(info);
    // Switched off so that the bins keep the values a test writes into them.
    kernel.setEnabled(false);
    debug.theObject = &debug.gameObject();
  }
  void TearDown() override { engine::Device::setInfo(saved); }
  engine::DeviceInfo saved;
  // Members are built in the order they are declared, so the engine has to stand before the
  // objects created below it.
  engine::Engine engine;
  SpectrumKernel& kernel = GameObject::create("SpectrumKernel").addComponent<SpectrumKernel>();
  ChannelDebug& debug = GameObject::create("ChannelDebug").addComponent<ChannelDebug>();
  engine::Gui& gui = engine::Gui::current();
};

TEST_F(ChannelDebugTest, TheOverlayAtTheScreensSize) {
  engine.runFrame();
  const auto& drawn = gui.drawn();
  // The title, forty buttons, the slider, the marker, the read-out.
  ASSERT_EQ(drawn.size(), 44u);
  EXPECT_EQ(drawn[0].control, GuiControl::Box);
  EXPECT_EQ(drawn[0].rect, (engine::Rect{10, 10, 980, 25}));
  EXPECT_EQ(drawn[0].text.rfind("USE THIS TOOL TO SETUP THE COMPONENTS VARS", 0), 0u);
  for (int i = 0; i < 40; ++i) {
    SCOPED_TRACE(i);
    const engine::GuiItem& b = drawn[1 + i];
    EXPECT_EQ(b.control, GuiControl::Button);
    EXPECT_EQ(b.text, std::to_string(i));
    EXPECT_EQ(b.rect, (engine::Rect{i * 25.0f + 12, 500, 25, 25}));
    EXPECT_EQ(b.color, i == 4 ? engine::Color(1, 0, 0, 1) : engine::Color::white()) << "the current channel is red";
  }
  const engine::GuiItem& slider = drawn[41];
  EXPECT_EQ(slider.control, GuiControl::HorizontalSlider);
  EXPECT_EQ(slider.rect, (engine::Rect{15, 540, 970, 40}));
  EXPECT_EQ(slider.color, engine::Color::black());
  EXPECT_FLOAT_EQ(slider.value, 0.15f);
  const engine::GuiItem& marker = drawn[42];
  EXPECT_EQ(marker.control, GuiControl::Button);
  EXPECT_TRUE(marker.text.empty());
  // 456 - 0.15 x 600 / 1.1 is about 374.2; a higher sensitivity moves the marker up.
  EXPECT_NEAR(marker.rect.y, 600 - 150 + 6 - 0.15f * 600 / 1.1f, 1e-3f);
  EXPECT_EQ(marker.rect.height, 0);
  EXPECT_EQ(drawn[43].rect, (engine::Rect{10, 570, 980, 25}));
  EXPECT_EQ(drawn[43].text, "AUDIO CHANNEL = 4 /  AROUND AUDIO SENSIBILITY VALUE = 0.15");
}

TEST_F(ChannelDebugTest, AClickChoosesTheChannelAndTheSliderTheSensitivity) {
  // The controls must have been drawn once before they can be clicked by their text.
  engine.runFrame();
  ASSERT_TRUE(gui.click("17"));
  ASSERT_TRUE(gui.setSlider(0, 0.5f));
  engine.runFrame();
  EXPECT_EQ(debug.currentChannel, 17);
  EXPECT_EQ(debug.audioChannel, 17);
  EXPECT_FLOAT_EQ(debug.audioSensibility, 0.5f);
  // Each button takes its colour before its own click is handled, so in the frame of the click 4
  // is still red and 17 still white. One more frame shows the new choice.
  engine.runFrame();
  EXPECT_EQ(gui.find(GuiControl::Button, "17")->color, engine::Color(1, 0, 0, 1));
  EXPECT_EQ(gui.find(GuiControl::Button, "4")->color, engine::Color::white());
  EXPECT_EQ(gui.drawn().back().text, "AUDIO CHANNEL = 17 /  AROUND AUDIO SENSIBILITY VALUE = 0.5");
}

TEST_F(ChannelDebugTest, ABeatPulsesItsObjectWhichEasesBack) {
  engine.runFrame();
  kernel.spects[4] = 0.06f;  // 0.18: a beat at 0.15
  engine.runFrame();
  // Set to 2, then 0.1 of the way back to 1 in the same frame.
  EXPECT_NEAR(debug.transform().localScale().y, 2 - 0.1f, 1e-5f);
  // On the same scale this is 0.12, under the 0.15 threshold, so no new pulse interrupts the
  // easing.
  kernel.spects[4] = 0.04f;
  // Each frame leaves nine tenths of the distance, so after 200 frames practically nothing
  // remains.
  engine.runFrames(200);
  EXPECT_NEAR(debug.transform().localScale().y, 1.0f, 1e-4f);
}

}  // namespace
