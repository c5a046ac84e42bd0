#pragma once
// Device controls: a tree of named controls per device, each holding a value of up to four floats.
// Stored controls are set by the platform (or a test, or the autoplay driver); derived controls (a
// stick's "up", a keyboard's "shift") read their sources. Every change takes a fresh serial, so an
// action can tell which of its controls moved last.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Math.h"

namespace engine {

enum class ControlKind { Button, Axis, Integer, Vector2, Vector3, Quaternion, Touch };

struct InputValue {
  float x = 0, y = 0, z = 0, w = 0;

  static InputValue of(float v) { return {v, 0, 0, 0}; }
  static InputValue of(Vector2 v) { return {v.x, v.y, 0, 0}; }
  static InputValue of(Vector3 v) { return {v.x, v.y, v.z, 0}; }
  static InputValue of(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
  Vector2 vector2() const { return {x, y}; }
  Vector3 vector3() const { return {x, y, z}; }
  Quaternion quaternion() const { return {x, y, z, w}; }
  // How far the control is actuated: |x| for buttons and axes, the length of vectors, 0 for rotations.
  float magnitude(ControlKind kind) const;
  bool operator==(const InputValue&) const = default;
};

class InputDevice;

class InputControl {
 public:
  InputControl(InputDevice& device, InputControl* parent, std::string name, ControlKind kind);
  virtual ~InputControl() = default;
  InputControl(const InputControl&) = delete;
  InputControl& operator=(const InputControl&) = delete;

  const std::string& name() const { return name_; }
  ControlKind kind() const { return kind_; }
  InputDevice& device() const { return *device_; }
  InputControl* parent() const { return parent_; }
  // "/Keyboard/a", "/Touchscreen/touch3/position"
  std::string path() const;

  const std::vector<std::unique_ptr<InputControl>>& children() const { return children_; }
  InputControl* child(std::string_view name) const;  // case-insensitive, nullptr when absent
  const std::vector<std::string>& usages() const { return usages_; }
  bool hasUsage(std::string_view usage) const;  // case-insensitive
  // Controls that are derived from others cannot be set.
  bool derived() const { return static_cast<bool>(source_); }

  InputValue value() const;
  float readFloat() const { return value().x; }
  Vector2 readVector2() const { return value().vector2(); }
  Vector3 readVector3() const { return value().vector3(); }
  Quaternion readQuaternion() const { return value().quaternion(); }
  float magnitude() const { return value().magnitude(kind_); }
  bool isPressed(float pressPoint = 0.5f) const { return magnitude() >= pressPoint; }

  // Stored controls only (a derived control logs an error and stays as it is).
  void setValue(InputValue v);
  void setFloat(float v) { setValue(InputValue::of(v)); }
  void setVector2(Vector2 v) { setValue(InputValue::of(v)); }
  void setVector3(Vector3 v) { setValue(InputValue::of(v)); }
  void setQuaternion(Quaternion q) { setValue(InputValue::of(q)); }
  void setPressed(bool down) { setFloat(down ? 1.0f : 0.0f); }

  // The serial of the last change of the value (derived: the latest of their sources); of the last write.
  std::uint64_t changeSerial() const;
  std::uint64_t writeSerial() const { return writeSerial_; }
  // Deltas go back to zero at the input update after the one that saw them.
  bool resetsEachUpdate() const { return resetsEachUpdate_; }

  // Building a device layout.
  InputControl& add(std::string name, ControlKind kind);
  template <class T, class... Args>
  T& addOwned(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    children_.push_back(std::move(c));
    return ref;
  }
  InputControl& withUsage(std::string usage);
  InputControl& resettingEachUpdate();
  InputControl& derivedFrom(std::vector<const InputControl*> sources, std::function<InputValue()> read);
  // x, y (and z) children, and for 2D vectors up, down, left and right.
  InputControl& withAxes();

  static std::uint64_t nextSerial();
  static std::uint64_t currentSerial();

 private:
  InputDevice* device_;
  InputControl* parent_;
  std::string name_;
  ControlKind kind_;
  std::vector<std::unique_ptr<InputControl>> children_;
  std::vector<std::string> usages_;
  InputValue value_;
  std::uint64_t changeSerial_ = 0;
  std::uint64_t writeSerial_ = 0;
  bool resetsEachUpdate_ = false;
  std::function<InputValue()> source_;
  std::vector<const InputControl*> sources_;
};

// A device: a layout name (and the layouts it counts as, "Pointer" for a mouse) with its control tree.
// Devices start enabled except the motion sensors, which the game switches on when it needs them.
class InputDevice {
 public:
  InputDevice(std::string layout, std::vector<std::string> baseLayouts = {});
  virtual ~InputDevice() = default;
  InputDevice(const InputDevice&) = delete;
  InputDevice& operator=(const InputDevice&) = delete;

  const std::string& layout() const { return layout_; }
  // The layout itself or one it derives from (case-insensitive).
  bool isLayout(std::string_view layout) const;
  InputControl& root() { return *root_; }
  const InputControl& root() const { return *root_; }
  // A control by its path below the device ("leftStick/up"); nullptr when absent.
  InputControl* control(std::string_view path) const;
  // Same, but a missing control is a GameError (for code and tests that name controls).
  InputControl& operator[](std::string_view path) const;

  bool enabled() const { return enabled_; }
  void setEnabled(bool on);
  int deviceId() const { return id_; }
  // Bumped whenever a device is enabled or disabled, so bindings are resolved again.
  static std::uint64_t configurationSerial();

  // Called by the input system at the start of each update (deltas, touch phases).
  virtual void beginUpdate(std::uint64_t previousUpdateSerial, double now);
  // Every control of the device, depth first.
  void forEachControl(const std::function<void(InputControl&)>& fn);

 protected:
  std::string layout_;
  std::vector<std::string> baseLayouts_;
  std::unique_ptr<InputControl> root_;
  bool enabled_ = true;
  int id_;
};

bool equalsIgnoreCase(std::string_view a, std::string_view b);

}  // namespace engine
