/*
 * Checks the speed sliders, the hold buttons and the inversion toggles against the stored values
 * and the camera settings. The helpers build the controls without running a frame, so a test can
 * still alter a slider or toggle before the first frame starts the components and applies the
 * stored state. The flight test goes one step further and follows held buttons through the
 * keyboard device to a recording handler.
 */
#include "editor/game/InputUIButtons.h"

#include <gtest/gtest.h>

#include "editor/game/LevelEditorControlsManager.h"
#include "editor/kit/EditorControlsFixture.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

using engine::GameObject;
using engine::Vector3;

namespace {
class InputUIButtonsTest : public EditorControlsTest {
 protected:
  // The two sliders with their labels, as the scene has them.
  InputUIButtons& make() {
    engine::ConstructionScope scope;
    auto& go = GameObject::create("Speeds");
    auto& b = go.addComponent<InputUIButtons>();
    b._slider = &GameObject::createChild(go, "Move").addComponent<engine::Slider>();
    b._rotSlider = &GameObject::createChild(go, "Turn").addComponent<engine::Slider>();
    b._movSpeedValueLabel = &GameObject::createChild(go, "MoveLabel").addComponent<engine::Text>();
    b._rotSpeedValueLabel = &GameObject::createChild(go, "TurnLabel").addComponent<engine::Text>();
    return b;
  }
};
}  // namespace

TEST_F(InputUIButtonsTest, StoredSpeedsApplyWithTheirLabels) {
  settings->MovementSpeed = 20;
  // The stored values must be in place before the first frame, because the sliders read them once
  // at their start.
  engine::KeyValueStore::global().setFloat("mov_speed", 0.75f);
  engine::KeyValueStore::global().setFloat("rot_speed", 0.333f);
  InputUIButtons& b = make();
  engine_.runFrame();
  // 2 * 0.75 * 20 gives 30, and the label doubles that to 60.
  EXPECT_FLOAT_EQ(settings->MovementSpeed, 30);
  EXPECT_EQ(b._movSpeedValueLabel->text, "60");
  EXPECT_FLOAT_EQ(settings->RotationSpeed, 0.333f);
  EXPECT_EQ(b._rotSpeedValueLabel->text, "33");
  // setValue notifies, so this takes the route of a player's drag: new speed, new label and new
  // stored value.
  b._slider->setValue(0.5f);
  EXPECT_FLOAT_EQ(settings->MovementSpeed, 20) << "the middle is the designer's speed";
  EXPECT_FLOAT_EQ(engine::KeyValueStore::global().getFloat("mov_speed"), 0.5f);
  GameObject::destroyImmediate(&b.gameObject());
  EXPECT_FLOAT_EQ(settings->MovementSpeed, 20) << "restored when the scene ends";
  EXPECT_FLOAT_EQ(settings->RotationSpeed, 0.333f) << "the rotation speed is not";
}

TEST_F(InputUIButtonsTest, WithoutStoredSpeedsTheSlidersStartInTheMiddle) {
  settings->MovementSpeed = 25;
  InputUIButtons& b = make();
  // Had 0.9 applied, the speed would be 2 * 0.9 * 25 = 45 and not the 25 expected below.
  b._slider->setValueWithoutNotify(0.9f);  // what the scene showed does not apply
  engine_.runFrame();
  EXPECT_FLOAT_EQ(b._slider->value(), 0.5f);
  EXPECT_FLOAT_EQ(settings->MovementSpeed, 25);
  // Both labels read 50 for different reasons: movement is twice the speed of 25, rotation is 0.5
  // as a percentage.
  EXPECT_EQ(b._movSpeedValueLabel->text, "50");
  EXPECT_EQ(b._rotSpeedValueLabel->text, "50");
}

TEST_F(InputUIButtonsTest, HeldButtonsFlyTheCameraOneRequestEach) {
  const struct {
    const char* dir;
    Vector3 v;
  } table[] = {{"A", {-1, 0, 0}}, {"D", {1, 0, 0}}, {"S", {0, 0, -1}}, {"W", {0, 0, 1}},
               {"Q", {0, -1, 0}}, {"E", {0, 1, 0}}, {"Empty", {0, 0, 0}}, {"w", {0, 0, 0}}};
  // Letters are case-sensitive, so "w" gives no move, just like the "Empty" that a released button
  // sends.
  for (const auto& c : table) EXPECT_EQ(InputUIButtons::Direction(c.dir), c.v) << c.dir;

  settings->MovementSpeed = 10;
  RecordingHandler handler;
  auto& keyboard = GameObject::create("Keys").addComponent<LE_InputDeviceKeyboard>();
  keyboard.m_inputHandler = &handler;
  // The buttons reach the keyboard through InputUIButtons::Instance, so without this object their
  // requests would go nowhere.
  make();
  std::vector<ClickAndHoldButton*> buttons;
  // The order fixes the indices used below: 0 is W and 5 is E.
  for (const char* letter : {"W", "A", "S", "D", "Q", "E"}) {
    auto& b = GameObject::create(letter).addComponent<ClickAndHoldButton>();
    b.eventName = letter;
    buttons.push_back(&b);
  }
  engine_.runFrame();  // the device collects the buttons at its start
  // Drops whatever the starting frame recorded, so the count below covers a single frame.
  handler.moves.clear();
  buttons[0]->OnPointerDown();  // W
  buttons[5]->OnPointerDown();  // E
  engine_.runFrame();
  ASSERT_EQ(handler.moves.size(), 2u) << "the four buttons not held ask for nothing to move";
  // A move is the direction times the speed of 10 times the frame time of 0.02, that is 0.2.
  EXPECT_EQ(handler.moves[0].second, Vector3(0, 0, 10 * 0.02f));
  EXPECT_EQ(handler.moves[1].second, Vector3(0, 10 * 0.02f, 0));
  // Two buttons held for one frame count as 0.04 of moving time, not 0.02.
  EXPECT_NEAR(keyboard.m_movingTime, 2 * 0.02f, 1e-6f) << "each request counts";
  buttons[0]->OnPointerUp();
  buttons[5]->OnPointerUp();
  engine_.runFrame();
  EXPECT_EQ(keyboard.m_movingTime, 0) << "nothing held: the flight ends";
}

TEST_F(InputUIButtonsTest, InversionTogglesFollowTheStoredStatesOnByDefault) {
  auto make = [] {
    engine::ConstructionScope scope;
    auto& go = GameObject::create("Controls");
    auto& m = go.addComponent<LevelEditorControlsManager>();
    m._Y = &GameObject::createChild(go, "Y").addComponent<engine::Toggle>();
    m._X = &GameObject::createChild(go, "X").addComponent<engine::Toggle>();
    m._settingsWindow = &GameObject::createChild(go, "Window");
    m._openBtn = &GameObject::createChild(go, "Open").addComponent<engine::Button>();
    m._closeBtn = &GameObject::createChild(go, "Close").addComponent<engine::Button>();
    return &m;
  };
  LevelEditorControlsManager* m = make();
  engine_.runFrame();
  EXPECT_TRUE(m->_Y->isOn());
  EXPECT_TRUE(m->_X->isOn());
  EXPECT_TRUE(LevelEditorControlsManager::InversedY);
  EXPECT_TRUE(LevelEditorControlsManager::InversedX);
  // setIsOn notifies, so one call must reach both the static flag and the store.
  m->_X->setIsOn(false);
  EXPECT_FALSE(LevelEditorControlsManager::InversedX);
  // The fallback is 1, so reading 0 proves that the off state was really written.
  EXPECT_EQ(engine::KeyValueStore::global().getInt("inv_x", 1), 0);
  m->_closeBtn->click();
  EXPECT_FALSE(m->_settingsWindow->activeSelf());
  m->_openBtn->click();
  EXPECT_TRUE(m->_settingsWindow->activeSelf());

  // The first manager goes before the second is built, so the new toggles have to take their state
  // from what was stored.
  GameObject::destroyImmediate(&m->gameObject());
  m = make();
  // The toggle now shows on while the store holds 0, a conflict that the start must settle in
  // favour of the store.
  m->_X->setIsOnWithoutNotify(true);  // the scene's state gives way to the stored one
  engine_.runFrame();
  EXPECT_FALSE(m->_X->isOn());
  EXPECT_FALSE(LevelEditorControlsManager::InversedX);
}
