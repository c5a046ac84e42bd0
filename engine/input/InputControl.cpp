#include "engine/input/InputControl.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/base/Error.h"
#include "engine/base/Log.h"

namespace engine {

namespace {
std::uint64_t g_serial = 0;
std::uint64_t g_configSerial = 1;
int g_nextDeviceId = 1;
}  // namespace

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

float InputValue::magnitude(ControlKind kind) const {
  switch (kind) {
    case ControlKind::Button:
    case ControlKind::Axis:
    case ControlKind::Integer:
      return std::fabs(x);
    case ControlKind::Vector2:
    case ControlKind::Touch:
      return std::sqrt(x * x + y * y);
    case ControlKind::Vector3:
      return std::sqrt(x * x + y * y + z * z);
    case ControlKind::Quaternion:
      return 0;
  }
  return 0;
}

std::uint64_t InputControl::nextSerial() { return ++g_serial; }
std::uint64_t InputControl::currentSerial() { return g_serial; }

InputControl::InputControl(InputDevice& device, InputControl* parent, std::string name, ControlKind kind)
    : device_(&device), parent_(parent), name_(std::move(name)), kind_(kind) {
  if (kind == ControlKind::Quaternion) value_.w = 1;
}

std::string InputControl::path() const {
  if (!parent_) return "/" + device_->layout();
  return parent_->path() + "/" + name_;
}

InputControl* InputControl::child(std::string_view name) const {
  for (auto& c : children_)
    if (equalsIgnoreCase(c->name(), name)) return c.get();
  return nullptr;
}

bool InputControl::hasUsage(std::string_view usage) const {
  return std::any_of(usages_.begin(), usages_.end(), [&](const std::string& u) { return equalsIgnoreCase(u, usage); });
}

InputValue InputControl::value() const { return source_ ? source_() : value_; }

void InputControl::setValue(InputValue v) {
  if (source_) {
    Log::error("Input control " + path() + " is derived and cannot be set");
    return;
  }
  writeSerial_ = nextSerial();
  if (!(v == value_)) {
    value_ = v;
    changeSerial_ = writeSerial_;
  }
}

std::uint64_t InputControl::changeSerial() const {
  std::uint64_t s = changeSerial_;
  for (const InputControl* src : sources_) s = std::max(s, src->changeSerial());
  return s;
}

InputControl& InputControl::add(std::string name, ControlKind kind) {
  return addOwned<InputControl>(*device_, this, std::move(name), kind);
}

InputControl& InputControl::withUsage(std::string usage) {
  usages_.push_back(std::move(usage));
  return *this;
}

InputControl& InputControl::resettingEachUpdate() {
  resetsEachUpdate_ = true;
  return *this;
}

InputControl& InputControl::derivedFrom(std::vector<const InputControl*> sources, std::function<InputValue()> read) {
  sources_ = std::move(sources);
  source_ = std::move(read);
  return *this;
}

InputControl& InputControl::withAxes() {
  const InputControl* self = this;
  auto axis = [&](const char* n, auto fn) {
    add(n, ControlKind::Axis).derivedFrom({self}, [self, fn] { return InputValue::of(fn(self->value())); });
  };
  axis("x", [](InputValue v) { return v.x; });
  axis("y", [](InputValue v) { return v.y; });
  if (kind_ == ControlKind::Vector3) axis("z", [](InputValue v) { return v.z; });
  if (kind_ == ControlKind::Vector2) {
    // Directions read as buttons from 0 to 1.
    auto dir = [&](const char* n, auto fn) {
      add(n, ControlKind::Button).derivedFrom({self}, [self, fn] {
        return InputValue::of(std::clamp(fn(self->value()), 0.0f, 1.0f));
      });
    };
    dir("up", [](InputValue v) { return v.y; });
    dir("down", [](InputValue v) { return -v.y; });
    dir("left", [](InputValue v) { return -v.x; });
    dir("right", [](InputValue v) { return v.x; });
  }
  return *this;
}

InputDevice::InputDevice(std::string layout, std::vector<std::string> baseLayouts)
    : layout_(std::move(layout)), baseLayouts_(std::move(baseLayouts)), id_(g_nextDeviceId++) {
  root_ = std::make_unique<InputControl>(*this, nullptr, layout_, ControlKind::Button);
}

bool InputDevice::isLayout(std::string_view layout) const {
  if (equalsIgnoreCase(layout_, layout)) return true;
  return std::any_of(baseLayouts_.begin(), baseLayouts_.end(),
                     [&](const std::string& b) { return equalsIgnoreCase(b, layout); });
}

InputControl* InputDevice::control(std::string_view path) const {
  InputControl* c = root_.get();
  while (c && !path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    if (!part.empty()) c = c->child(part);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return c;
}

InputControl& InputDevice::operator[](std::string_view path) const {
  InputControl* c = control(path);
  if (!c) throw GameError("no control \"" + std::string(path) + "\" on " + layout_);
  return *c;
}

void InputDevice::setEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  ++g_configSerial;
}

std::uint64_t InputDevice::configurationSerial() { return g_configSerial; }

void InputDevice::forEachControl(const std::function<void(InputControl&)>& fn) {
  std::function<void(InputControl&)> walk = [&](InputControl& c) {
    fn(c);
    for (auto& ch : c.children()) walk(*ch);
  };
  walk(*root_);
}

void InputDevice::beginUpdate(std::uint64_t previousUpdateSerial, double) {
  forEachControl([&](InputControl& c) {
    if (c.resetsEachUpdate() && !c.derived() && c.writeSerial() <= previousUpdateSerial) {
      InputValue zero;
      if (c.kind() == ControlKind::Quaternion) zero.w = 1;
      if (!(c.value() == zero)) c.setValue(zero);
    }
  });
}

}  // namespace engine
