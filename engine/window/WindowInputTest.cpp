/*
 * Pushes synthetic SDL events into a test window, runs frames and checks what reaches the devices,
 * the widgets and the immediate-mode GUI. Events take effect only when frame() handles them, so
 * the tests alternate between pushing and running frames. A frame usually comes before the first
 * click as well, since hit tests need the scene laid out and the GUI's controls recorded.
 * Positions are drawable pixels from the lower left, whereas the GUI's rects count from the top
 * left.
 */
#include "engine/window/WindowInput.h"

#include <gtest/gtest.h>

#include "engine/input/InputAction.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Gui.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/window/WindowTestSupport.h"

using namespace engine;
using engine::testing::WindowTest;

namespace {

// The binding path names no particular device, so the gamepad can match it although it is added
// after the asset is enabled.
constexpr const char* kSubmitAsset = R"J({
  "name": "Menus",
  "maps": [{
    "name": "UI", "id": "m1",
    "actions": [{"name": "Submit", "type": "Button", "id": "a1", "expectedControlType": "Button", "processors": "",
                 "interactions": "", "initialStateCheck": false}],
    "bindings": [{"name": "", "id": "b1", "path": "*/{Submit}", "interactions": "", "processors": "", "groups": "",
                  "action": "Submit", "isComposite": false, "isPartOfComposite": false}]
  }],
  "controlSchemes": []
})J";

// `last` starts at -1, which tells "never notified" apart from losing (0) and gaining (1) the
// focus.
class Focus : public Component {
 public:
  void onApplicationFocus(bool focused) override { last = focused ? 1 : 0; }
  void onApplicationPause(bool paused) override { pausedNow = paused; }
  int last = -1;
  bool pausedNow = false;
};

// The button covers the top left 300x200 of the window, the area the overlapping widget is placed
// in later.
class Console : public Component, public GuiDrawer {
 public:
  void onGui(Gui& gui) override {
    if (gui.button({0, 0, 300, 200}, "Close")) ++closes;
  }
  int closes = 0;
};

class WindowInputTest : public WindowTest {
 protected:
  Keyboard& keyboard() { return *InputSystem::current().device<Keyboard>(); }
  // Returns the child, not the canvas, so that callers can add the widget under test to it. The
  // Image gives the raycaster a graphic to hit.
  GameObject& canvasWith(const char* child, Vector2 at, Vector2 size) {
    GameObject& c = GameObject::create("Canvas");
    c.addComponent<Canvas>();
    c.addComponent<GraphicRaycaster>();
    c.addComponent<RectTransform>();
    GameObject& o = placed(c, child, at, size);
    o.addComponent<Image>();
    return o;
  }
  // Press and release fall in different frames, so code that looks at the state once per frame
  // sees the button held.
  void click(Vector2 at) {
    push(mouseEvent(SDL_MOUSEMOTION, at));
    push(mouseEvent(SDL_MOUSEBUTTONDOWN, at));
    frame();
    push(mouseEvent(SDL_MOUSEBUTTONUP, at));
    frame();
  }
};

}  // namespace

TEST_F(WindowInputTest, AClickOnAButtonsPixelClicksItOnceAndTheMouseCountsFromTheLowerLeft) {
  Button& b = canvasWith("Play", {100, 50}, {120, 60}).addComponent<Button>();
  int clicks = 0;
  b.onClick().subscribe([&] { ++clicks; });
  frame();
  click({130, 70});
  EXPECT_EQ(clicks, 1);
  const Vector2 p = (*InputSystem::current().device<Mouse>())["position"].readVector2();
  // The extra half comes from WindowInput aiming at the middle of the point: 130 becomes 130.5.
  EXPECT_NEAR(p.x, 130.5f, 0.01f);
  EXPECT_NEAR(p.y, 70.5f, 0.01f);
  click({400, 300});  // beside it
  EXPECT_EQ(clicks, 1);
}

TEST_F(WindowInputTest, LosingTheFocusReleasesWAndTellsTheGame) {
  Focus& f = GameObject::create("Watcher").addComponent<Focus>();
  // Gains the focus first, so that the later loss is a real change.
  push(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
  push(keyEvent(SDL_SCANCODE_W, true));
  frame();
  EXPECT_TRUE(keyboard().isDown("w"));
  // No key-up for W is pushed, so the release can only come from losing the focus.
  push(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
  frame();
  EXPECT_FALSE(keyboard().isDown("w"));
  EXPECT_EQ(f.last, 0);
  EXPECT_FALSE(engine_->applicationFocused());
  push(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
  frame();
  EXPECT_EQ(f.last, 1);
  push(windowEvent(SDL_WINDOWEVENT_MINIMIZED));
  frame();
  EXPECT_TRUE(f.pausedNow);
  EXPECT_TRUE(window_->minimised());
  push(windowEvent(SDL_WINDOWEVENT_RESTORED));
  frame();
  EXPECT_FALSE(f.pausedNow);
}

TEST_F(WindowInputTest, TheArrowKeysTiltTheAccelerometerWhileHeld) {
  Accelerometer& a = *InputSystem::current().device<Accelerometer>();
  push(keyEvent(SDL_SCANCODE_LEFT, true));
  frame();
  EXPECT_FLOAT_EQ(a["acceleration"].readVector3().x, -WindowInput::kTilt);
  EXPECT_TRUE(keyboard().isDown("leftArrow"));
  push(keyEvent(SDL_SCANCODE_RIGHT, true));
  frame();
  // -0.5 and +0.5 add up to 0. Letting go of the left arrow then leaves +0.5, so each key is
  // tracked separately.
  EXPECT_FLOAT_EQ(a["acceleration"].readVector3().x, 0);  // both held
  push(keyEvent(SDL_SCANCODE_LEFT, false));
  frame();
  EXPECT_FLOAT_EQ(a["acceleration"].readVector3().x, WindowInput::kTilt);
  push(keyEvent(SDL_SCANCODE_RIGHT, false));
  frame();
  EXPECT_FLOAT_EQ(a["acceleration"].readVector3().x, 0);
}

TEST_F(WindowInputTest, KeysTypedIntoAFocusedFieldReachOnlyIt) {
  InputField& field = canvasWith("Nickname", {100, 100}, {300, 60}).addComponent<InputField>();
  frame();
  click({150, 120});
  ASSERT_TRUE(field.isFocused()) << "a tap focuses the field";
  // Typing a letter produces both a key event and a text event. The field should take its
  // characters from the text, and the keyboard should see neither.
  push(keyEvent(SDL_SCANCODE_W, true));
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  text.text.windowID = window_->window().id();
  // "é" takes two bytes in UTF-8, so the later backspace must remove a whole character, not one
  // byte, to leave "w".
  std::snprintf(text.text.text, sizeof(text.text.text), "%s", "wé");
  push(text);
  frame();
  EXPECT_EQ(field.text(), "wé");
  EXPECT_FALSE(keyboard().isDown("w"));
  // The keyboard never saw this key go down, so its release changes nothing there.
  push(keyEvent(SDL_SCANCODE_W, false));
  push(keyEvent(SDL_SCANCODE_BACKSPACE, true));
  push(keyEvent(SDL_SCANCODE_BACKSPACE, false));
  push(keyEvent(SDL_SCANCODE_RETURN, true));
  push(keyEvent(SDL_SCANCODE_RETURN, false));
  frame();
  EXPECT_EQ(field.text(), "w");
  EXPECT_FALSE(field.isFocused()) << "Return ends the edit";
  push(keyEvent(SDL_SCANCODE_W, true));
  frame();
  EXPECT_TRUE(keyboard().isDown("w")) << "with no field focused the keys reach the game";
}

TEST_F(WindowInputTest, APressOnAGuiControlReachesOnlyTheGui) {
  Console& console = GameObject::create("Console").addComponent<Console>();
  // Starting 200 below the top with a height of 200, this widget lies exactly under the GUI's
  // button, and (150, kHeight - 100) is the middle of both.
  Button& under = canvasWith("Under", {0, static_cast<float>(kHeight) - 200}, {300, 200}).addComponent<Button>();
  int clicks = 0;
  under.onClick().subscribe([&] { ++clicks; });
  frame();
  const Vector2 at{150, static_cast<float>(kHeight) - 100};
  click(at);
  frame();
  EXPECT_EQ(console.closes, 1);
  EXPECT_EQ(clicks, 0);
  // A press kept for the GUI must not start a touch either, as the left button normally drives
  // slot 0.
  EXPECT_FALSE(InputSystem::current().device<Touchscreen>()->touch(0).isInProgress());
  console.setEnabled(false);
  // Runs the GUI once without the console, so its button is gone from the record that presses are
  // tested against.
  frame();
  click(at);
  EXPECT_EQ(clicks, 1) << "without the control the press reaches the widget under it";
}

TEST_F(WindowInputTest, AVirtualGamepadsSouthButtonIsSubmit) {
  // The hidden test window never has the focus, and SDL keeps a gamepad quiet for unfocused windows.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  auto asset = InputActionAsset::fromJson(kSubmitAsset);
  asset->enable();
  InputAction& submit = *asset->findAction("UI/Submit");
  const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                              SDL_CONTROLLER_BUTTON_MAX, 0);
  ASSERT_GE(index, 0) << SDL_GetError();
  // Setting virtual buttons needs a joystick handle of the test's own, apart from the one
  // WindowInput opens.
  SDL_Joystick* stick = SDL_JoystickOpen(index);
  ASSERT_NE(stick, nullptr);
  frame();  // the hot-plug event adds the gamepad
  frame();
  ASSERT_NE(InputSystem::current().device<Gamepad>(), nullptr);
  SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
  // Makes SDL turn the changed button state into events for the next frame to handle.
  SDL_JoystickUpdate();
  frame();
  EXPECT_TRUE((*InputSystem::current().device<Gamepad>())["buttonSouth"].isPressed());
  EXPECT_TRUE(submit.isPressed());
  SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, SDL_RELEASED);
  SDL_JoystickUpdate();
  frame();
  EXPECT_FALSE(submit.isPressed());
  // The test's handle is closed before the device is detached; the frames after that deliver the
  // removal event.
  SDL_JoystickClose(stick);
  SDL_JoystickDetachVirtual(index);
  frame();
  frame();
  EXPECT_EQ(InputSystem::current().device<Gamepad>(), nullptr) << "unplugged, the gamepad goes";
  asset->disable();
}

TEST_F(WindowInputTest, AResizeMovesTheRootCanvas) {
  GameObject& c = GameObject::create("Root");
  c.addComponent<Canvas>();
  c.addComponent<RectTransform>();
  frame();
  EXPECT_FLOAT_EQ(ui::screenRect(c).width, static_cast<float>(kWidth));
  window_->window().setSize(800, 500);
  // A window manager may apply the new size late, so this pumps events for up to 20 frames and
  // stops once the width has arrived.
  for (int i = 0; i < 20 && window_->width() != 800; ++i) {
    SDL_PumpEvents();
    frame();
  }
  // One more frame lays out and draws at the new size before the canvas and the last image are
  // checked.
  frame();
  EXPECT_EQ(window_->width(), 800);
  EXPECT_FLOAT_EQ(ui::screenRect(c).width, 800.0f);
  EXPECT_FLOAT_EQ(ui::screenRect(c).height, 500.0f);
  EXPECT_EQ(window_->lastFrame()->width(), 800);
}
