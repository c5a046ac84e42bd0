#pragma once
// The devices the game's action assets bind: keyboard, mouse, pen, touchscreen, gamepad, joystick, XR
// controller and the motion sensors. Their state is set by the platform, by tests or by the autoplay
// driver through the helpers below (or any control's setValue).
#include <array>
#include <string_view>

#include "engine/input/InputControl.h"

namespace engine {

class Keyboard : public InputDevice {
 public:
  Keyboard();
  // Keys by control name: "a".."z", "0".."9", "space", "enter", "numpadEnter", "escape", "tab",
  // "backspace", arrows ("upArrow"...), "leftShift", "rightShift", "leftCtrl", "rightCtrl", "leftAlt",
  // "rightAlt"; "shift", "ctrl" and "alt" read either side. An unknown key is a GameError.
  InputControl& key(std::string_view name) const { return (*this)[name]; }
  void setKey(std::string_view name, bool down) { key(name).setPressed(down); }
  bool isDown(std::string_view name) const { return key(name).isPressed(); }
};

// Mouse, pen and touchscreen: "position", "delta" and "press".
class Pointer : public InputDevice {
 public:
  using InputDevice::InputDevice;
};

class Mouse : public Pointer {
 public:
  Mouse();
  void setPosition(Vector2 p) { (*this)["position"].setVector2(p); }
  // Movement this frame; it goes back to zero after the next input update.
  void moveBy(Vector2 d);
  void setButton(std::string_view button, bool down) { (*this)[button].setPressed(down); }  // "leftButton"...
  void scroll(Vector2 d) { (*this)["scroll"].setVector2(d); }
};

class Pen : public Pointer {
 public:
  Pen();
  void setPosition(Vector2 p) { (*this)["position"].setVector2(p); }
  void setTip(float pressure) { (*this)["tip"].setFloat(pressure); }  // 0..1
};

enum class TouchPhase { None = 0, Began = 1, Moved = 2, Ended = 3, Canceled = 4, Stationary = 5 };

// One touch slot: "position", "delta", "press", "phase", "tap", "startPosition", "touchId".
class TouchControl : public InputControl {
 public:
  TouchControl(InputDevice& device, InputControl* parent, std::string name);
  TouchPhase phase() const { return static_cast<TouchPhase>(static_cast<int>((*phase_).readFloat())); }
  bool isInProgress() const;
  Vector2 position() const { return position_->readVector2(); }
  Vector2 delta() const { return delta_->readVector2(); }
  Vector2 startPosition() const { return start_->readVector2(); }
  int touchId() const { return static_cast<int>(id_->readFloat()); }
  double startTime() const { return startTime_; }

 private:
  friend class Touchscreen;
  InputControl* position_;
  InputControl* delta_;
  InputControl* press_;
  InputControl* phase_;
  InputControl* tap_;
  InputControl* start_;
  InputControl* id_;
  double startTime_ = 0;
};

class Touchscreen : public Pointer {
 public:
  static constexpr int kTouchSlots = 10;
  static constexpr double kTapTime = 0.2;  // seconds: a shorter touch is a tap

  Touchscreen();
  int touchSlotCount() const { return kTouchSlots; }
  // A GameError when the slot is not below touchSlotCount().
  TouchControl& touch(int slot) const;
  // The first touch in progress (slot 0 when none is).
  TouchControl& primaryTouch() const;

  // Driving a touch: began, then moved, then ended or canceled. A touch left alone for an update
  // turns stationary.
  void beginTouch(int slot, Vector2 position);
  void moveTouch(int slot, Vector2 position);
  void endTouch(int slot);
  void cancelTouch(int slot);

  void beginUpdate(std::uint64_t previousUpdateSerial, double now) override;

 private:
  void setPhase(TouchControl& t, TouchPhase p);
  std::array<TouchControl*, kTouchSlots> slots_{};
  int nextTouchId_ = 1;
  std::uint64_t lastUpdateSerial_ = 0;
};

class Gamepad : public InputDevice {
 public:
  // "leftStick", "rightStick", "dpad" (2D with x, y, up, down, left, right), "buttonSouth" (Submit,
  // PrimaryAction), "buttonEast" (Cancel, Back), "buttonWest", "buttonNorth", "leftTrigger",
  // "rightTrigger", "leftShoulder", "rightShoulder", "start", "select".
  Gamepad();
};

class Joystick : public InputDevice {
 public:
  // "stick" (2D), "trigger" (PrimaryTrigger), "hat" (2D, usage Hatswitch).
  Joystick();
};

class XRController : public InputDevice {
 public:
  // "devicePosition" (3D), "deviceRotation", "trigger", "grip", "primaryButton" (PrimaryAction).
  XRController();
};

// Motion sensors start disabled; the car controller enables them.
class Accelerometer : public InputDevice {
 public:
  Accelerometer();  // "acceleration" (3D, in g)
  void setAcceleration(Vector3 a) { (*this)["acceleration"].setVector3(a); }
};

class Gyroscope : public InputDevice {
 public:
  Gyroscope();  // "angularVelocity" (3D, radians per second)
  void setAngularVelocity(Vector3 v) { (*this)["angularVelocity"].setVector3(v); }
};

class AttitudeSensor : public InputDevice {
 public:
  AttitudeSensor();  // "attitude"
  void setAttitude(Quaternion q) { (*this)["attitude"].setQuaternion(q); }
};

}  // namespace engine
