/*
 * Translates SDL events into changes on the engine's input devices and decides who receives each
 * press: ImGui, a focused text field or the game. handle() feeds ImGui first, then dispatches by
 * event type; until attach() has supplied an engine it stops after the feed. Presses can be
 * withheld from the game, but key releases go through, so nothing stays held. Motion and button
 * handling share mouseAt_ and gameButton_, which keep the mouse and touch slot 0 in step.
 * afterEvents() has to follow the frame's last event, because it condenses the button history into
 * what ImGui sees.
 */
#include "engine/window/WindowInput.h"

#include <SDL.h>

#include "engine/base/Log.h"
#include "engine/input/Devices.h"
#include "engine/input/InputSystem.h"
#include "engine/scene/Scene.h"
#include "engine/ui/InputField.h"
#include "engine/window/ImGuiLayer.h"
#include "engine/window/Window.h"

namespace engine {

namespace {
// Reuses a device the input system already has, so attaching again does not add a second keyboard
// or mouse.
template <class T>
T& deviceOf(InputSystem& input) {
  if (T* d = input.device<T>()) return *d;
  return input.addDevice<T>();
}

// A field that is focused but disabled or inactive is passed over, so it cannot swallow keys. Null
// means that the keys belong to the game.
InputField* focusedField() {
  for (InputField* f : findObjectsOfType<InputField>())
    if (f->isFocused() && f->isActiveAndEnabled()) return f;
  return nullptr;
}

// Works on key codes, which follow the keyboard layout, unlike keyName(), which uses physical
// scancodes. None tells handle() to queue nothing.
GuiKey guiKey(SDL_Keycode k) {
  switch (k) {
    case SDLK_RETURN: return GuiKey::Return;
    case SDLK_KP_ENTER: return GuiKey::KeypadEnter;
    case SDLK_ESCAPE: return GuiKey::Escape;
    case SDLK_TAB: return GuiKey::Tab;
    case SDLK_BACKSPACE: return GuiKey::Backspace;
    default: return GuiKey::None;
  }
}

float stickAxis(Sint16 v, bool flip) {
  // Sint16 reaches -32768, which divided by 32767 falls just below -1, hence the clamp. Clamping
  // before the flip keeps the result within -1 to 1 in both directions.
  const float f = std::max(-1.0f, static_cast<float>(v) / 32767.0f);
  return flip ? -f : f;
}
}  // namespace

WindowInput::~WindowInput() { detach(); }

// Maps physical key positions, so "w" names the same place on every layout. The views point at
// string literals and stay valid.
std::string_view WindowInput::keyName(int scancode) {
  static const char* letters[] = {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m",
                                  "n", "o", "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z"};
  // SDL numbers the digit keys 1 to 9 and then 0, so "0" comes last: SDL_SCANCODE_0 -
  // SDL_SCANCODE_1 is 9.
  static const char* digits[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0"};
  if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) return letters[scancode - SDL_SCANCODE_A];
  if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_0) return digits[scancode - SDL_SCANCODE_1];
  switch (scancode) {
    case SDL_SCANCODE_SPACE: return "space";
    case SDL_SCANCODE_RETURN: return "enter";
    case SDL_SCANCODE_KP_ENTER: return "numpadEnter";
    case SDL_SCANCODE_ESCAPE: return "escape";
    case SDL_SCANCODE_TAB: return "tab";
    case SDL_SCANCODE_BACKSPACE: return "backspace";
    case SDL_SCANCODE_DELETE: return "delete";
    case SDL_SCANCODE_HOME: return "home";
    case SDL_SCANCODE_END: return "end";
    case SDL_SCANCODE_UP: return "upArrow";
    case SDL_SCANCODE_DOWN: return "downArrow";
    case SDL_SCANCODE_LEFT: return "leftArrow";
    case SDL_SCANCODE_RIGHT: return "rightArrow";
    case SDL_SCANCODE_LSHIFT: return "leftShift";
    case SDL_SCANCODE_RSHIFT: return "rightShift";
    case SDL_SCANCODE_LCTRL: return "leftCtrl";
    case SDL_SCANCODE_RCTRL: return "rightCtrl";
    case SDL_SCANCODE_LALT: return "leftAlt";
    case SDL_SCANCODE_RALT: return "rightAlt";
    default: return {};
  }
}

void WindowInput::attach(Engine& engine) {
  // Set first, because addPad() does nothing without an engine.
  engine_ = &engine;
  InputSystem& input = engine.module<InputSystem>();
  keyboard_ = &deviceOf<Keyboard>(input);
  mouse_ = &deviceOf<Mouse>(input);
  touch_ = &deviceOf<Touchscreen>(input);
  accelerometer_ = &deviceOf<Accelerometer>(input);
  // Gives the accelerometer its resting value before any arrow key is touched.
  updateTilt();
  // SDL may also queue an added event for these same pads; addPad() recognises them by instance
  // id.
  for (int i = 0; i < SDL_NumJoysticks(); ++i)
    if (SDL_IsGameController(i)) addPad(i);
}

// Closes the controllers opened here and drops the device pointers without calling into the
// engine. A second call finds nothing left to do, so the destructor can follow an explicit detach.
void WindowInput::detach() {
  for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad.controller);
  pads_.clear();
  keyboard_ = nullptr;
  mouse_ = nullptr;
  touch_ = nullptr;
  accelerometer_ = nullptr;
  engine_ = nullptr;
}

// Scales from window points to pixels, aims at the middle of the point and flips y. With a 640x360
// window drawn at 1280x720, (10, 20) becomes x = 10.5 * 2 = 21 and y = 720 - 20.5 * 2 = 679.
Vector2 WindowInput::toDrawable(int x, int y) const {
  int ww = 1, wh = 1;
  SDL_GetWindowSize(static_cast<SDL_Window*>(window_.sdlWindow()), &ww, &wh);
  const float sx = static_cast<float>(window_.drawableWidth()) / std::max(ww, 1);
  const float sy = static_cast<float>(window_.drawableHeight()) / std::max(wh, 1);
  return {(static_cast<float>(x) + 0.5f) * sx, static_cast<float>(window_.drawableHeight()) - (static_cast<float>(y) + 0.5f) * sy};
}

Vector2 WindowInput::toTopLeft(Vector2 d) const { return {d.x, static_cast<float>(window_.drawableHeight()) - d.y}; }

void WindowInput::updateTilt() {
  if (!accelerometer_) return;
  // Both arrows held cancel out: 0.5 - 0.5 = 0.
  const float x = (tiltRight_ ? kTilt : 0.0f) - (tiltLeft_ ? kTilt : 0.0f);
  accelerometer_->setAcceleration({x, 0, -1});  // lying flat, tilted sideways
}

// The result says whether a field has the focus, not whether the event changed it. A letter's
// key-down therefore counts as consumed although its character only arrives with the text event.
bool WindowInput::typeIntoWidget(const SDL_Event& e) {
  InputField* field = focusedField();
  if (!field) return false;
  if (e.type == SDL_TEXTINPUT) {
    field->type(e.text.text);
  } else if (e.type == SDL_KEYDOWN) {
    switch (e.key.keysym.sym) {
      case SDLK_BACKSPACE: field->backspace(); break;
      case SDLK_RETURN:
      case SDLK_KP_ENTER: field->submit(); break;
      case SDLK_ESCAPE: field->deactivate(); break;
      default: break;
    }
  }
  return true;
}

void WindowInput::key(const SDL_Event& e, bool down) {
  if (!keyboard_) return;
  const std::string_view name = keyName(e.key.keysym.scancode);
  // A release always reaches the keyboard, so no key stays held behind a field that took the focus.
  if (down) {
    // ImGui has already had this event from handle(), so returning here only keeps it from the
    // widgets and the game.
    if (imgui_.editingText()) return;
    if (typeIntoWidget(e)) return;
  }
  if (e.key.keysym.scancode == SDL_SCANCODE_LEFT) tiltLeft_ = down;
  if (e.key.keysym.scancode == SDL_SCANCODE_RIGHT) tiltRight_ = down;
  updateTilt();
  // Skips calls that change nothing, such as the release of a key whose press went to a text
  // field.
  if (!name.empty() && keyboard_->isDown(name) != down) keyboard_->setKey(name, down);
}

void WindowInput::mouseButton(const SDL_Event& e, bool down) {
  if (!mouse_) return;
  // Index 0 is left, 1 is right, and every other button shares 2 with the middle one.
  const int b = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1 : 2;
  mouseAt_ = toDrawable(e.button.x, e.button.y);
  // The position is updated even when the press turns out to belong to the GUI.
  mouse_->setPosition(mouseAt_);
  if (down) {
    // A press on a control of the GUI belongs to the GUI alone.
    if (gui_.controlAt(toTopLeft(mouseAt_))) {
      guiDown_[b] = guiPressedSince_[b] = true;
      return;
    }
    guiDown_[b] = true;
    // A press outside the controls is still recorded for ImGui, while the game gets it below.
    guiPressedSince_[b] = true;
  } else {
    // Only the held flag is cleared. guiPressedSince_ stays set, so a press and release within one
    // batch of events is not lost to ImGui.
    guiDown_[b] = false;
  }
  const char* names[] = {"leftButton", "rightButton", "middleButton"};
  // The left button drives the mouse and touch slot 0 together. gameButton_ is true only for a
  // press the game received, so releasing after a press on a GUI control does not end a touch that
  // never began.
  if (b == 0) {
    if (down && !gameButton_) {
      gameButton_ = true;
      mouse_->setButton(names[0], true);
      touch_->beginTouch(0, mouseAt_);
    } else if (!down && gameButton_) {
      gameButton_ = false;
      mouse_->setButton(names[0], false);
      touch_->endTouch(0);
    }
    return;
  }
  mouse_->setButton(names[b], down);
}

// Takes SDL's device index, which shifts as devices come and go, so the pad is stored under its
// lasting instance id.
void WindowInput::addPad(int deviceIndex) {
  if (!engine_) return;
  SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
  if (!c) {
    Log::warning(std::string("Window: a gamepad could not be opened: ") + SDL_GetError());
    return;
  }
  const int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
  if (pads_.count(id)) {
    // Opening a controller that is already open raises SDL's reference count; this close takes
    // back the extra one.
    SDL_GameControllerClose(c);
    return;
  }
  Pad pad;
  pad.controller = c;
  pad.device = &engine_->module<InputSystem>().addDevice<Gamepad>();
  pads_[id] = pad;
  const char* name = SDL_GameControllerName(c);
  Log::info(std::string("Window: gamepad connected: ") + (name ? name : "unnamed"));
}

void WindowInput::removePad(int instanceId) {
  auto it = pads_.find(instanceId);
  if (it == pads_.end()) return;
  // The device leaves the engine while the map entry still holds its pointer; the erase comes
  // last.
  if (engine_) engine_->module<InputSystem>().removeDevice(*it->second.device);
  SDL_GameControllerClose(it->second.controller);
  pads_.erase(it);
}

void WindowInput::padButton(const SDL_Event& e, bool down) {
  auto it = pads_.find(e.cbutton.which);
  if (it == pads_.end()) return;
  Gamepad& g = *it->second.device;
  // Rebuilds the whole direction from the four buttons' current state, since an event reports only
  // one. Up and right held give (1, 1), and opposite buttons cancel to 0.
  auto dpad = [&] {
    SDL_GameController* c = it->second.controller;
    const float x = SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_RIGHT) -
                    SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    const float y = SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_UP) -
                    SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    g["dpad"].setVector2({x, y});
  };
  switch (e.cbutton.button) {
    case SDL_CONTROLLER_BUTTON_A: g["buttonSouth"].setPressed(down); break;
    case SDL_CONTROLLER_BUTTON_B: g["buttonEast"].setPressed(down); break;
    case SDL_CONTROLLER_BUTTON_X: g["buttonWest"].setPressed(down); break;
    case SDL_CONTROLLER_BUTTON_Y: g["buttonNorth"].setPressed(down); break;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: g["leftShoulder"].setPressed(down); break;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: g["rightShoulder"].setPressed(down); break;
    case SDL_CONTROLLER_BUTTON_START: g["start"].setPressed(down); break;
    case SDL_CONTROLLER_BUTTON_BACK: g["select"].setPressed(down); break;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: dpad(); break;
    default: break;
  }
}

void WindowInput::padAxis(const SDL_Event& e) {
  auto it = pads_.find(e.caxis.which);
  if (it == pads_.end()) return;
  Gamepad& g = *it->second.device;
  SDL_GameController* c = it->second.controller;
  // An axis event carries one value, so both are read from the controller to set the stick as a
  // pair.
  auto stick = [&](const char* name, SDL_GameControllerAxis x, SDL_GameControllerAxis y) {
    // SDL's sticks point down for positive y; the engine's up.
    g[name].setVector2({stickAxis(SDL_GameControllerGetAxis(c, x), false), stickAxis(SDL_GameControllerGetAxis(c, y), true)});
  };
  switch (e.caxis.axis) {
    case SDL_CONTROLLER_AXIS_LEFTX:
    case SDL_CONTROLLER_AXIS_LEFTY: stick("leftStick", SDL_CONTROLLER_AXIS_LEFTX, SDL_CONTROLLER_AXIS_LEFTY); break;
    case SDL_CONTROLLER_AXIS_RIGHTX:
    case SDL_CONTROLLER_AXIS_RIGHTY: stick("rightStick", SDL_CONTROLLER_AXIS_RIGHTX, SDL_CONTROLLER_AXIS_RIGHTY); break;
    // Triggers run from 0 to 32767, which becomes 0 to 1, and a negative value is cut to 0.
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT: g["leftTrigger"].setFloat(std::max(0.0f, e.caxis.value / 32767.0f)); break;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: g["rightTrigger"].setFloat(std::max(0.0f, e.caxis.value / 32767.0f)); break;
    default: break;
  }
}

void WindowInput::handle(const SDL_Event& e) {
  imgui_.feed(e);
  if (!engine_) return;
  switch (e.type) {
    case SDL_KEYDOWN: {
      const GuiKey k = guiKey(e.key.keysym.sym);
      // Auto-repeat is kept out of the queue, so a held key reaches the GUI as one press.
      if (k != GuiKey::None && !e.key.repeat) gui_.queueKey(k);
      if (!e.key.repeat) key(e, true);
      else if (!imgui_.editingText()) typeIntoWidget(e);  // a held backspace keeps erasing
      break;
    }
    case SDL_KEYUP: key(e, false); break;
    case SDL_TEXTINPUT:
      if (!imgui_.editingText()) typeIntoWidget(e);
      break;
    case SDL_MOUSEMOTION: {
      if (!mouse_) break;
      const Vector2 at = toDrawable(e.motion.x, e.motion.y);
      // The movement is measured against the previous position, so mouseAt_ may only be
      // overwritten afterwards.
      mouse_->moveBy(at - mouseAt_);
      mouse_->setPosition(at);
      mouseAt_ = at;
      // A drag reaches the touchscreen only if its press went to the game.
      if (gameButton_) touch_->moveTouch(0, at);
      break;
    }
    case SDL_MOUSEBUTTONDOWN: mouseButton(e, true); break;
    case SDL_MOUSEBUTTONUP: mouseButton(e, false); break;
    case SDL_MOUSEWHEEL:
      if (mouse_) mouse_->scroll({static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y)});
      break;
    // SDL fills `which` with a device index when a controller is added, but with an instance id
    // when one is removed.
    case SDL_CONTROLLERDEVICEADDED: addPad(e.cdevice.which); break;
    case SDL_CONTROLLERDEVICEREMOVED: removePad(e.cdevice.which); break;
    case SDL_CONTROLLERBUTTONDOWN: padButton(e, true); break;
    case SDL_CONTROLLERBUTTONUP: padButton(e, false); break;
    case SDL_CONTROLLERAXISMOTION: padAxis(e); break;
    default: break;
  }
}

// No release events are needed: the devices are cleared directly, and our own flags follow so that
// they agree with them.
void WindowInput::releaseAll() {
  if (keyboard_)
    for (const auto& c : keyboard_->root().children())
      if (!c->derived() && c->isPressed()) c->setPressed(false);
  if (mouse_)
    for (const char* b : {"leftButton", "rightButton", "middleButton"}) mouse_->setButton(b, false);
  if (touch_)
    for (int s = 0; s < touch_->touchSlotCount(); ++s) touch_->endTouch(s);
  // Only controls of kind Button are released on a gamepad; the others keep their last value.
  for (auto& [id, pad] : pads_)
    for (const auto& c : pad.device->root().children())
      if (!c->derived() && c->kind() == ControlKind::Button && c->isPressed()) c->setPressed(false);
  // With this cleared, a late release of the left button is ignored and the next press starts a
  // new touch.
  gameButton_ = false;
  for (int i = 0; i < 3; ++i) guiDown_[i] = false;
  tiltLeft_ = tiltRight_ = false;
  updateTilt();
}

void WindowInput::afterEvents() {
  bool down[3];
  for (int i = 0; i < 3; ++i) {
    // A button counts as down if it is held now or was pressed since the last call. After a press
    // and release in one batch, ImGui sees it down this frame and up in the next.
    down[i] = guiDown_[i] || guiPressedSince_[i];
    guiPressedSince_[i] = false;
  }
  imgui_.setMouse(toTopLeft(mouseAt_), down);
}

}  // namespace engine
