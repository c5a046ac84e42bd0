#pragma once
// SDL's events onto the engine's devices, right before each input update: the keyboard (by its own key
// names), the mouse in drawable pixels from the lower left (its left button is also touch slot 0),
// gamepads by SDL's controller layout as they come and go, and an accelerometer whose x the arrow keys
// tilt. Typing into a focused text field (the GUI's or a widget's) reaches only that field; a press on a
// GUI control reaches only the GUI. Internal to engine/window.
#include <map>
#include <string_view>

#include "engine/base/Math.h"

union SDL_Event;
struct _SDL_GameController;

namespace engine {

class Accelerometer;
class Engine;
class Gamepad;
class ImGuiGui;
class ImGuiLayer;
class Keyboard;
class Mouse;
class Touchscreen;
class Window;

class WindowInput {
 public:
  static constexpr float kTilt = 0.5f;  // g, while an arrow key is held

  WindowInput(Window& window, ImGuiLayer& imgui, ImGuiGui& gui) : window_(window), imgui_(imgui), gui_(gui) {}
  ~WindowInput();

  // The engine's devices (made when missing): keyboard, mouse, touchscreen, accelerometer; the gamepads
  // already plugged in.
  void attach(Engine& engine);
  void detach();

  void handle(const SDL_Event& event);
  // Every key, button and touch up (the window lost the focus).
  void releaseAll();
  // The mouse as ImGui reads it, once the frame's events are in.
  void afterEvents();

  // SDL's name of a key to the keyboard's control name; empty for keys the keyboard does not have.
  static std::string_view keyName(int scancode);

 private:
  Vector2 toDrawable(int x, int y) const;  // window points (top left) to drawable pixels (bottom left)
  Vector2 toTopLeft(Vector2 drawable) const;
  void key(const SDL_Event& e, bool down);
  bool typeIntoWidget(const SDL_Event& e);
  void mouseButton(const SDL_Event& e, bool down);
  void addPad(int deviceIndex);
  void removePad(int instanceId);
  void padButton(const SDL_Event& e, bool down);
  void padAxis(const SDL_Event& e);
  void updateTilt();

  Window& window_;
  ImGuiLayer& imgui_;
  ImGuiGui& gui_;
  Engine* engine_ = nullptr;
  Keyboard* keyboard_ = nullptr;
  Mouse* mouse_ = nullptr;
  Touchscreen* touch_ = nullptr;
  Accelerometer* accelerometer_ = nullptr;
  struct Pad {
    _SDL_GameController* controller = nullptr;
    Gamepad* device = nullptr;
  };
  std::map<int, Pad> pads_;  // by SDL's joystick instance id
  Vector2 mouseAt_;          // drawable pixels from the lower left
  bool gameButton_ = false;  // the left button is down for the game (mouse and touch slot 0)
  bool guiDown_[3] = {false, false, false};
  bool guiPressedSince_[3] = {false, false, false};
  bool tiltLeft_ = false, tiltRight_ = false;
};

}  // namespace engine
