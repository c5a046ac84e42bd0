/*
 * Polls the touchscreen, mouse and keyboard once per frame and turns what they report into calls
 * on the input handler each device was given. Touch and mouse remember the last pointer position,
 * so a camera turn is the difference between two frames; both keep moving the cursor but stop
 * turning while BlockedRotation is set or a palette object is dragged. Whether a press belongs to
 * the interface is decided where it began and kept until it ends. Keys and on-screen hold buttons
 * meet in MoveCam, which keeps one shared acceleration for them.
 */
#include "editor/kit/LE_InputDevices.h"

#include "core/config/ConfigContainer.h"
#include "core/config/MiscConfig.h"
#include "core/input/CommonNewInput.h"
#include "editor/game/InputUIButtons.h"
#include "editor/game/LevelEditorControlsManager.h"
#include "editor/kit/LE_GUIInterface.h"
#include "editor/kit/TG_TouchGestures.h"
#include "engine/input/InputSystem.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Scene.h"
#include "engine/ui/EventSystem.h"

using engine::Vector2;
using engine::Vector3;

namespace {
// A missing interface or an unset delegate counts as no drag, so the camera may turn.
bool paletteDragged() {
  LE_GUIInterface* ui = LE_GUIInterface::Instance.get();
  return ui && ui->delegates.IsObjectDragged && ui->delegates.IsObjectDragged();
}
constexpr float kPanMetresPerPixel = 0.1f;  // the middle button drags the level under the pointer
engine::InputSystem* input() { return engine::Engine::current().findModule<engine::InputSystem>(); }
}  // namespace

// ---- touchscreen ----

void LE_InputDeviceTouchscreen::awake() {
  TG_TouchGestures& gestures = TG_TouchGestures::Instance();
  gestures.EnableGesture(TG_ETouchGestureType::PRESS_1_FINGER);
  gestures.EnableGesture(TG_ETouchGestureType::PRESS_2_FINGER);
  gestures.EnableGesture(TG_ETouchGestureType::PRESS_3_FINGER);
  gestures.EnableGesture(TG_ETouchGestureType::ZOOM);
  m_gestureListener = gestures.OnGestureDetected.subscribe(
      *this, [this](TG_TouchGestureBase& g, TG_TouchGestureEventArgs& e) { onGesture(g, e); });
}

void LE_InputDeviceTouchscreen::onDestroy() {
  // At shutdown the detector may be gone already; none is made for this.
  if (TG_TouchGestures::IsInstanceSet()) TG_TouchGestures::Instance().OnGestureDetected.unsubscribe(m_gestureListener);
}

void LE_InputDeviceTouchscreen::update() {
  CommonNewInput* touches = CommonNewInput::Instance.get();
  const int count = touches ? touches->TouchCount() : 0;
  _prevTouchCount = count;
  if (count == 0) {
    _touchedUI = _touchedUI2 = _firstTouch = false;
    return;
  }
  // No cursor call is made here either, so the frame stamp in ConvertTouchToRotation grows old and
  // the drag starts afresh when the extra finger lifts.
  if (count > 2) {
    _touchedUI = _touchedUI2 = _firstTouch = false;
    return;
  }
  // Which fingers landed on the interface, decided once per touch where it began.
  engine::TouchControl* followed = nullptr;
  bool followedOnUI = false;
  for (int slot = 0; slot < static_cast<int>(m_touchIds.size()); ++slot) {
    engine::TouchControl* t = touches->GetTouch(slot);
    if (!t || !t->isInProgress()) continue;
    const auto i = static_cast<std::size_t>(slot);
    // A new id in the slot means a new touch. The test uses the start position, so a finger that
    // slides from the level onto a panel still counts as on the level.
    if (m_touchIds[i] != t->touchId()) {
      m_touchIds[i] = t->touchId();
      m_onUI[i] = engine::EventSystem::isPointerOverUi(t->startPosition());
    }
    // The first active finger is taken provisionally and gives way only if it is on the interface
    // and a later one is not: with slot 0 on a button and slot 1 on the level, slot 1 is followed.
    if (!followed || (followedOnUI && !m_onUI[i])) {
      followed = t;
      followedOnUI = m_onUI[i];
    }
  }
  // Touches can be counted while no slot is in progress; the flags then keep their last values.
  if (!followed) return;
  _firstTouch = true;
  _touchedUI = followedOnUI;
  if (!followedOnUI) {
    ConvertTouchToRotation(followed->position(), !paletteDragged());
  } else if (paletteDragged() && m_inputHandler) {
    // The finger that drags a palette object carries the cursor, without acting on what is under it.
    const Vector2 p = followed->position();
    m_inputHandler->SetCursorPosition({p.x, p.y, 0});
  }
}

void LE_InputDeviceTouchscreen::ConvertTouchToRotation(Vector2 p, bool rotate) {
  const int now = engine::Time::frameCount();
  // With the last call at frame 40, frame 41 continues the drag (1 < 2) and frame 42 restarts it.
  // The initial stamp of -10 makes the very first call a restart too.
  if (now - m_lastCursorActivationFrame >= 2) _lastTouch = p;  // a new drag starts without a jump
  const Vector2 prev = _lastTouch;
  // Recorded before the checks below, so a finger that moves while turning is blocked causes no
  // jump once it is allowed again.
  m_lastCursorActivationFrame = now;
  _lastTouch = p;
  if (!m_inputHandler) return;
  m_inputHandler->SetCursorPosition({p.x, p.y, 0});
  m_inputHandler->SetIsCursorAction(true);
  if (BlockedRotation || !rotate) return;
  // The turn starts at the current point and repeats the finger's last step from there. From (100,
  // 100) to (110, 100), d is (-10, 0) and the target is (120, 100); with InversedX it is (100,
  // 100), which turns the other way.
  Vector2 d = prev - p;
  if (LevelEditorControlsManager::InversedY) d.y = -d.y;
  if (LevelEditorControlsManager::InversedX) d.x = -d.x;
  m_inputHandler->RotateCamera({p.x, p.y, 0}, {p.x - d.x, p.y - d.y, 0});
}

// ---- mouse ----

void LE_InputDeviceMouse::update() {
  engine::InputSystem* sys = input();
  engine::Mouse* mouse = sys ? sys->device<engine::Mouse>() : nullptr;
  if (!mouse || !m_inputHandler) return;
  const Vector2 p = (*mouse)["position"].readVector2();
  const bool left = (*mouse)["leftButton"].isPressed();
  const bool right = (*mouse)["rightButton"].isPressed();
  const bool middle = (*mouse)["middleButton"].isPressed();
  // Tested only in the frame the button goes down, so a drag that began on the level goes on when
  // the pointer crosses a panel.
  if (left && !m_leftWasDown) m_leftOnUI = engine::EventSystem::isPointerOverUi(p);
  const Vector3 from{m_last.x, m_last.y, 0}, to{p.x, p.y, 0};
  m_inputHandler->SetCursorPosition(to);
  if (left && !m_leftOnUI) {
    m_inputHandler->SetIsCursorAction(true);
    // In the press frame the step still comes from hovering, so turning waits for the next frame.
    if (m_leftWasDown && !LE_InputDeviceTouchscreen::BlockedRotation && !paletteDragged())
      m_inputHandler->RotateCamera(from, to);
  }
  if (right && m_rightWasDown) m_inputHandler->RotateCameraAroundPivot(from, to);
  // The step is reversed: 10 pixels to the right move the camera 1 unit to the left, and the level
  // appears to follow the pointer.
  if (middle && m_middleWasDown) m_inputHandler->MoveCamera({0, 0, 0}, (from - to) * kPanMetresPerPixel);
  const Vector2 wheel = (*mouse)["scroll"].readVector2();
  // Camera z is forward; for an orthographic camera MoveCamera turns this part into a change of
  // view size.
  if (wheel.y != 0) m_inputHandler->MoveCamera({0, 0, 0}, {0, 0, wheel.y * m_wheelSensitivity});
  // Stored last, because the comparisons above need the previous frame's values.
  m_leftWasDown = left;
  m_rightWasDown = right;
  m_middleWasDown = middle;
  m_last = p;
}

// ---- keyboard and hold buttons ----

void LE_InputDeviceKeyboard::awake() { s_instance = this; }

void LE_InputDeviceKeyboard::onDestroy() {
  // A device made later may have taken the instance over; it must stay registered.
  if (s_instance.raw() == this) s_instance.reset();
}

void LE_InputDeviceKeyboard::start() {
  // Gathered once here; a button created later is not asked by anyHoldButtonDown unless it is
  // added to the list.
  for (ClickAndHoldButton* b : engine::findObjectsOfType<ClickAndHoldButton>(true)) m_holdButtons.emplace_back(b);
}

bool LE_InputDeviceKeyboard::anyHoldButtonDown() const {
  for (const auto& b : m_holdButtons)
    if (ClickAndHoldButton* button = b.get(); button && button->IsHeldDown()) return true;
  return false;
}

namespace {
// The flight keys in camera axes.
Vector3 keyDirection(const engine::Keyboard& k) {
  Vector3 d;
  // Opposite keys cancel to zero. The sum is not normalised: w with d gives a length of about
  // 1.41, so a diagonal flies faster than a single key.
  if (k.isDown("a") || k.isDown("leftArrow")) d.x -= 1;
  if (k.isDown("d") || k.isDown("rightArrow")) d.x += 1;
  if (k.isDown("s") || k.isDown("downArrow")) d.z -= 1;
  if (k.isDown("w") || k.isDown("upArrow")) d.z += 1;
  if (k.isDown("q")) d.y -= 1;
  if (k.isDown("e")) d.y += 1;
  return d;
}
}  // namespace

void LE_InputDeviceKeyboard::update() {
  engine::InputSystem* sys = input();
  // Called with a zero direction too, since that call is what ends the acceleration after the keys
  // are let go.
  if (engine::Keyboard* k = sys ? sys->device<engine::Keyboard>() : nullptr) MoveCam(keyDirection(*k));
}

void LE_InputDeviceKeyboard::MoveCam(Vector3 direction) {
  const auto* settings = ConfigContainer::GetConfigFile<EditorControlsSettings>();
  if (!settings) return;
  const float dt = engine::Time::deltaTime();
  engine::InputSystem* sys = input();
  const engine::Keyboard* k = sys ? sys->device<engine::Keyboard>() : nullptr;
  // Speed 10 with acceleration 5 at a frame time of 0.02 s gives 0.3 units for a direction of
  // length 1. The acceleration gained below counts from the next call.
  Vector3 move = direction * ((settings->MovementSpeed + m_acceleration) * dt);
  if (move.sqrMagnitude() > 0) {
    m_movingTime += dt;
    // The factor is scaled by dt, so it works per second: a factor of 20 adds 10 in half a second.
    // The clamp limits the added speed, not the total: MovementSpeed 10 with a limit of 50 reaches
    // 60.
    if (m_movingTime > settings->TimeBeforeAcceleration)
      m_acceleration = engine::math::clamp(m_acceleration + dt * settings->AccelerationFactorPerFrame, 0.0f,
                                           settings->MaxSpeedAllowed);
  } else if (!anyHoldButtonDown() && !(k && keyDirection(*k).sqrMagnitude() > 0)) {
    // A key held is a button held: the other buttons' zero requests do not end its acceleration.
    m_movingTime = 0;
    m_acceleration = 0;
  }
  // Shift is read here rather than in keyDirection, so it speeds up the hold buttons as well.
  if (k && k->isDown("shift")) move = move * settings->MovementAdditionalSpeed;
  if (m_inputHandler && move.sqrMagnitude() > 0) m_inputHandler->MoveCamera({0, 0, 0}, move);
}
