#pragma once
// The editor's input devices: they turn touches, the mouse and keys into the operations of the input
// handler (the editor's main component), which moves the cursor and the camera.
#include <array>
#include <vector>

#include "engine/base/Math.h"
#include "engine/scene/Component.h"

class ClickAndHoldButton;
struct TG_TouchGestureEventArgs;
class TG_TouchGestureBase;

// What the devices call, in slot order; screen points are pixels with depth 0.
class LE_IInputHandler {
 public:
  virtual ~LE_IInputHandler() = default;
  virtual void SetCursorPosition(engine::Vector3 screen) = 0;
  virtual void SetIsCursorAction(bool action) = 0;
  virtual void MoveCamera(engine::Vector3 from, engine::Vector3 to) = 0;
  virtual void RotateCamera(engine::Vector3 from, engine::Vector3 to) = 0;
  virtual void RotateCameraAroundPivot(engine::Vector3 from, engine::Vector3 to) = 0;
};

// Touches (through CommonNewInput): the first finger that did not land on the interface sets the cursor
// and turns the camera; with more than two fingers nothing turns. A finger that lands on the interface
// never turns the camera, but while a palette object is dragged it carries the cursor, so the object
// follows it over the level.
class LE_InputDeviceTouchscreen : public engine::Component {
 public:
  static inline bool BlockedRotation = false;
  static void SetBlocked(bool blocked) { BlockedRotation = blocked; }

  LE_IInputHandler* m_inputHandler = nullptr;
  engine::Vector2 _lastTouch;
  int m_lastCursorActivationFrame = -10;
  int _prevTouchCount = 0;
  bool _touchedUI = false;
  bool _firstTouch = false;
  bool _touchedUI2 = false;

  // The rotation of a touch at p: a drag resumed after a pause of 2 or more frames starts afresh.
  void ConvertTouchToRotation(engine::Vector2 p, bool rotate = true);

  void awake() override;
  void update() override;
  void onDestroy() override;

 private:
  void onGesture(TG_TouchGestureBase&, TG_TouchGestureEventArgs&) {}  // the camera works from raw touches
  std::array<int, 10> m_touchIds{};
  std::array<bool, 10> m_onUI{};
  int m_gestureListener = 0;
};

// The mouse: the left button turns the camera about itself, the right one about the pivot, the middle one
// pans; the wheel flies along the view. The cursor follows the pointer; a left press that did not land on
// the interface is the cursor action.
class LE_InputDeviceMouse : public engine::Component {
 public:
  LE_IInputHandler* m_inputHandler = nullptr;
  float m_wheelSensitivity = 1;

  void update() override;

 private:
  engine::Vector2 m_last;
  bool m_leftOnUI = false;
  bool m_leftWasDown = false, m_rightWasDown = false, m_middleWasDown = false;
};

// Keys and the on-screen hold buttons fly the camera (MoveCam).
class LE_InputDeviceKeyboard : public engine::Component {
 public:
  static LE_InputDeviceKeyboard* Instance() { return s_instance.get(); }

  LE_IInputHandler* m_inputHandler = nullptr;
  std::vector<engine::Ptr<ClickAndHoldButton>> m_holdButtons;  // collected when the device is made
  float m_movingTime = 0;     // seconds
  float m_acceleration = 0;   // units per second

  // One frame's flight in camera axes; the hold buttons call it once each per frame.
  void MoveCam(engine::Vector3 direction);

  void awake() override;
  void start() override;
  void update() override;
  void onDestroy() override;

 private:
  bool anyHoldButtonDown() const;
  static inline engine::Ptr<LE_InputDeviceKeyboard> s_instance;
};
