#include "engine/input/Devices.h"

#include <algorithm>
#include <string>

#include "engine/base/Error.h"

namespace engine {

namespace {

InputControl& button(InputControl& parent, std::string name) { return parent.add(std::move(name), ControlKind::Button); }

InputValue maxOf(const InputControl* a, const InputControl* b) {
  return InputValue::of(std::max(a->readFloat(), b->readFloat()));
}

void pointerControls(InputControl& root) {
  root.add("position", ControlKind::Vector2).withAxes();
  root.add("delta", ControlKind::Vector2).resettingEachUpdate().withAxes();
}

}  // namespace

Keyboard::Keyboard() : InputDevice("Keyboard") {
  InputControl& r = root();
  for (char c = 'a'; c <= 'z'; ++c) button(r, std::string(1, c));
  for (char c = '0'; c <= '9'; ++c) button(r, std::string(1, c));
  button(r, "space");
  button(r, "enter").withUsage("Submit");
  button(r, "numpadEnter");
  button(r, "escape").withUsage("Back").withUsage("Cancel");
  for (const char* k : {"tab", "backspace", "upArrow", "downArrow", "leftArrow", "rightArrow", "leftShift",
                        "rightShift", "leftCtrl", "rightCtrl", "leftAlt", "rightAlt", "delete", "home", "end"})
    button(r, k);
  // The side-less modifiers read either key.
  for (auto [both, left, right] : {std::array<const char*, 3>{"shift", "leftShift", "rightShift"},
                                   std::array<const char*, 3>{"ctrl", "leftCtrl", "rightCtrl"},
                                   std::array<const char*, 3>{"alt", "leftAlt", "rightAlt"}}) {
    const InputControl* l = r.child(left);
    const InputControl* rr = r.child(right);
    button(r, both).derivedFrom({l, rr}, [l, rr] { return maxOf(l, rr); });
  }
}

Mouse::Mouse() : Pointer("Mouse", {"Pointer"}) {
  InputControl& r = root();
  pointerControls(r);
  r.add("scroll", ControlKind::Vector2).resettingEachUpdate().withAxes();
  const InputControl* left = &button(r, "leftButton").withUsage("PrimaryAction");
  button(r, "rightButton");
  button(r, "middleButton");
  button(r, "press").derivedFrom({left}, [left] { return left->value(); });
}

void Mouse::moveBy(Vector2 d) {
  InputControl& delta = (*this)["delta"];
  InputControl& pos = (*this)["position"];
  delta.setVector2(delta.readVector2() + d);
  pos.setVector2(pos.readVector2() + d);
}

Pen::Pen() : Pointer("Pen", {"Pointer"}) {
  InputControl& r = root();
  pointerControls(r);
  const InputControl* tip = &r.add("tip", ControlKind::Button).withUsage("PrimaryAction");
  r.add("pressure", ControlKind::Axis);
  button(r, "press").derivedFrom({tip}, [tip] { return tip->value(); });
}

TouchControl::TouchControl(InputDevice& device, InputControl* parent, std::string name)
    : InputControl(device, parent, std::move(name), ControlKind::Touch) {
  position_ = &add("position", ControlKind::Vector2).withAxes();
  delta_ = &add("delta", ControlKind::Vector2).resettingEachUpdate().withAxes();
  press_ = &add("press", ControlKind::Button);
  phase_ = &add("phase", ControlKind::Integer);
  tap_ = &add("tap", ControlKind::Button).resettingEachUpdate();
  start_ = &add("startPosition", ControlKind::Vector2);
  id_ = &add("touchId", ControlKind::Integer);
}

bool TouchControl::isInProgress() const {
  TouchPhase p = phase();
  return p == TouchPhase::Began || p == TouchPhase::Moved || p == TouchPhase::Stationary;
}

Touchscreen::Touchscreen() : Pointer("Touchscreen", {"Pointer"}) {
  InputControl& r = root();
  // The primary touch and the screen's own pointer controls follow the first touch in progress.
  auto& primary = r.addOwned<InputControl>(*this, &r, "primaryTouch", ControlKind::Touch);
  for (int i = 0; i < kTouchSlots; ++i)
    slots_[static_cast<size_t>(i)] = &r.addOwned<TouchControl>(*this, &r, "touch" + std::to_string(i));
  struct Part {
    const char* name;
    ControlKind kind;
  };
  for (Part part : {Part{"position", ControlKind::Vector2}, Part{"delta", ControlKind::Vector2},
                    Part{"press", ControlKind::Button}, Part{"phase", ControlKind::Integer},
                    Part{"tap", ControlKind::Button}, Part{"startPosition", ControlKind::Vector2},
                    Part{"touchId", ControlKind::Integer}}) {
    std::vector<const InputControl*> sources;
    for (TouchControl* t : slots_) sources.push_back(t->child(part.name));
    sources.push_back(slots_[0]->phase_);
    std::string name = part.name;
    auto read = [this, name] { return primaryTouch().child(name)->value(); };
    primary.add(part.name, part.kind).derivedFrom(sources, read);
    bool topLevel = name == "position" || name == "delta" || name == "press";
    if (topLevel) {
      auto& c = r.add(part.name, part.kind).derivedFrom(sources, read);
      if (part.kind == ControlKind::Vector2) c.withAxes();
    }
  }
}

TouchControl& Touchscreen::touch(int slot) const {
  if (slot < 0 || slot >= kTouchSlots)
    throw GameError("touch index " + std::to_string(slot) + " outside the touchscreen's slots");
  return *slots_[static_cast<size_t>(slot)];
}

TouchControl& Touchscreen::primaryTouch() const {
  for (TouchControl* t : slots_)
    if (t->isInProgress()) return *t;
  return *slots_[0];
}

void Touchscreen::setPhase(TouchControl& t, TouchPhase p) { t.phase_->setFloat(static_cast<float>(p)); }

void Touchscreen::beginTouch(int slot, Vector2 position) {
  TouchControl& t = touch(slot);
  t.id_->setFloat(static_cast<float>(nextTouchId_++));
  t.start_->setVector2(position);
  t.position_->setVector2(position);
  t.delta_->setVector2({0, 0});
  t.press_->setPressed(true);
  setPhase(t, TouchPhase::Began);
}

void Touchscreen::moveTouch(int slot, Vector2 position) {
  TouchControl& t = touch(slot);
  if (!t.isInProgress()) return;
  t.delta_->setVector2(t.delta_->readVector2() + (position - t.position()));
  t.position_->setVector2(position);
  // A touch that began since the last update is still beginning.
  bool beganNow = t.phase() == TouchPhase::Began && t.phase_->writeSerial() > lastUpdateSerial_;
  if (!beganNow) setPhase(t, TouchPhase::Moved);
}

void Touchscreen::endTouch(int slot) {
  TouchControl& t = touch(slot);
  if (!t.isInProgress()) return;
  t.press_->setPressed(false);
  setPhase(t, TouchPhase::Ended);
}

void Touchscreen::cancelTouch(int slot) {
  TouchControl& t = touch(slot);
  if (!t.isInProgress()) return;
  t.press_->setPressed(false);
  setPhase(t, TouchPhase::Canceled);
}

void Touchscreen::beginUpdate(std::uint64_t previousUpdateSerial, double now) {
  InputDevice::beginUpdate(previousUpdateSerial, now);
  lastUpdateSerial_ = InputControl::currentSerial();
  for (TouchControl* t : slots_) {
    bool fresh = t->phase_->writeSerial() > previousUpdateSerial;
    TouchPhase p = t->phase();
    if (fresh && p == TouchPhase::Began) t->startTime_ = now;
    if (!fresh && (p == TouchPhase::Began || p == TouchPhase::Moved)) setPhase(*t, TouchPhase::Stationary);
    if (fresh && p == TouchPhase::Ended && now - t->startTime_ <= kTapTime) t->tap_->setPressed(true);
  }
}

Gamepad::Gamepad() : InputDevice("Gamepad") {
  InputControl& r = root();
  r.add("leftStick", ControlKind::Vector2).withAxes();
  r.add("rightStick", ControlKind::Vector2).withAxes();
  r.add("dpad", ControlKind::Vector2).withAxes();
  button(r, "buttonSouth").withUsage("PrimaryAction").withUsage("Submit");
  button(r, "buttonEast").withUsage("Back").withUsage("Cancel");
  for (const char* b : {"buttonWest", "buttonNorth", "leftShoulder", "rightShoulder", "start", "select"}) button(r, b);
  r.add("leftTrigger", ControlKind::Button);
  r.add("rightTrigger", ControlKind::Button);
}

Joystick::Joystick() : InputDevice("Joystick") {
  InputControl& r = root();
  r.add("stick", ControlKind::Vector2).withAxes();
  button(r, "trigger").withUsage("PrimaryTrigger");
  r.add("hat", ControlKind::Vector2).withUsage("Hatswitch").withAxes();
}

XRController::XRController() : InputDevice("XRController", {"TrackedDevice"}) {
  InputControl& r = root();
  r.add("devicePosition", ControlKind::Vector3).withAxes();
  r.add("deviceRotation", ControlKind::Quaternion);
  r.add("trigger", ControlKind::Axis);
  r.add("grip", ControlKind::Axis);
  button(r, "primaryButton").withUsage("PrimaryAction");
}

Accelerometer::Accelerometer() : InputDevice("Accelerometer", {"Sensor"}) {
  root().add("acceleration", ControlKind::Vector3).withAxes();
  enabled_ = false;
}

Gyroscope::Gyroscope() : InputDevice("Gyroscope", {"Sensor"}) {
  root().add("angularVelocity", ControlKind::Vector3).withAxes();
  enabled_ = false;
}

AttitudeSensor::AttitudeSensor() : InputDevice("AttitudeSensor", {"Sensor"}) {
  root().add("attitude", ControlKind::Quaternion);
  enabled_ = false;
}

}  // namespace engine
