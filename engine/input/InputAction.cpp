#include "engine/input/InputAction.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Error.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "engine/input/InputSystem.h"

namespace engine {

namespace {

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

std::vector<std::string_view> split(std::string_view s, char sep) {
  std::vector<std::string_view> out;
  size_t start = 0;
  for (;;) {
    size_t p = s.find(sep, start);
    out.push_back(s.substr(start, p == std::string_view::npos ? std::string_view::npos : p - start));
    if (p == std::string_view::npos) break;
    start = p + 1;
  }
  return out;
}

constexpr float kDefaultPressPoint = 0.5f;

}  // namespace

std::vector<InputInteraction> parseInteractions(std::string_view text) {
  std::vector<InputInteraction> out;
  for (std::string_view item : split(text, ';')) {
    item = trim(item);
    if (item.empty()) continue;
    std::string_view name = item, params;
    size_t open = item.find('(');
    if (open != std::string_view::npos) {
      if (item.back() != ')') throw GameError("interaction \"" + std::string(item) + "\" lacks its closing bracket");
      name = trim(item.substr(0, open));
      params = item.substr(open + 1, item.size() - open - 2);
    }
    if (name.empty()) throw GameError("interaction without a name in \"" + std::string(text) + "\"");
    if (!equalsIgnoreCase(name, "Tap")) {
      Log::warning("Input interaction \"" + std::string(name) + "\" is not supported and is ignored");
      continue;
    }
    InputInteraction tap;
    tap.name = "Tap";
    for (std::string_view p : split(params, ',')) {
      p = trim(p);
      if (p.empty()) continue;
      size_t eq = p.find('=');
      if (eq == std::string_view::npos) throw GameError("interaction parameter \"" + std::string(p) + "\" lacks a value");
      std::string_view key = trim(p.substr(0, eq));
      float v = 0;
      if (!text::tryParse(trim(p.substr(eq + 1)), v) || !(v >= 0) || v > 1e6f)
        throw GameError("interaction parameter \"" + std::string(p) + "\" is not a number");
      if (equalsIgnoreCase(key, "duration"))
        tap.duration = v;
      else if (equalsIgnoreCase(key, "pressPoint"))
        tap.pressPoint = v;
      else
        Log::warning("Tap parameter \"" + std::string(key) + "\" is not supported and is ignored");
    }
    out.push_back(tap);
  }
  return out;
}

bool InputBinding::inGroup(std::string_view group) const {
  for (std::string_view g : split(groups, ';'))
    if (!g.empty() && g == group) return true;
  return false;
}

// ---- actions

bool InputAction::enabled() const { return map_->enabled(); }

std::vector<InputControl*> InputAction::controls() const {
  std::vector<InputControl*> out;
  for (const Entry& e : entries_) {
    out.insert(out.end(), e.controls.begin(), e.controls.end());
    for (auto& [part, cs] : e.parts) out.insert(out.end(), cs.begin(), cs.end());
  }
  return out;
}

std::vector<const InputBinding*> InputAction::bindings() const {
  std::vector<const InputBinding*> out;
  for (const InputBinding& b : map_->bindings())
    if (b.action == name_ || (!id_.empty() && b.action == id_)) out.push_back(&b);
  return out;
}

float InputAction::partValue(const std::vector<InputControl*>& controls, std::uint64_t enableSerial,
                             std::uint64_t& serial) const {
  float best = 0;
  for (InputControl* c : controls) {
    std::uint64_t s = c->changeSerial();
    if (!initialStateCheck_ && s <= enableSerial) continue;  // held since before the enable
    serial = std::max(serial, s);
    best = std::max(best, c->magnitude());
  }
  return best;
}

void InputAction::compute(double now, std::uint64_t enableSerial, bool edges) {
  // Candidates: each control of a plain binding, each composite as a whole.
  bool have = false;
  InputValue bestValue;
  float bestMag = 0;
  std::uint64_t bestSerial = 0;
  auto offer = [&](InputValue v, float mag, std::uint64_t serial) {
    bool better;
    if (!have)
      better = true;
    else if (type_ == InputActionType::PassThrough)
      better = serial > bestSerial;
    else
      better = mag > bestMag;
    if (better) {
      have = true;
      bestValue = v;
      bestMag = mag;
      bestSerial = serial;
    }
  };
  for (const Entry& e : entries_) {
    if (e.kind == Entry::Kind::Plain) {
      for (InputControl* c : e.controls) {
        std::uint64_t s = c->changeSerial();
        if (!initialStateCheck_ && s <= enableSerial && c->magnitude() > 0) continue;
        offer(c->value(), c->magnitude(), s);
      }
      continue;
    }
    auto part = [&](std::string_view name, std::uint64_t& serial) {
      float v = 0;
      for (auto& [n, cs] : e.parts)
        if (equalsIgnoreCase(n, name)) v = std::max(v, partValue(cs, enableSerial, serial));
      return v;
    };
    std::uint64_t serial = 0;
    if (e.kind == Entry::Kind::Axis1D) {
      // Both sides held cancel out.
      float v = std::clamp(part("positive", serial), 0.0f, 1.0f) - std::clamp(part("negative", serial), 0.0f, 1.0f);
      offer(InputValue::of(v), std::fabs(v), serial);
    } else {
      auto digital = [](float v) { return v >= kDefaultPressPoint ? 1.0f : 0.0f; };
      Vector2 v{digital(part("right", serial)) - digital(part("left", serial)),
                digital(part("up", serial)) - digital(part("down", serial))};
      if (v.magnitude() > 0) v = v.normalized();
      offer(InputValue::of(v), v.magnitude(), serial);
    }
  }
  InputValue v = have ? bestValue : InputValue{};
  float mag = have ? bestMag : 0;
  if (!have && expectedControlType_ == "Quaternion") v.w = 1;

  bool before = pressed_;
  bool triggered = false;
  const InputInteraction* tap = nullptr;
  for (const InputInteraction& i : interactions_)
    if (i.name == "Tap") tap = &i;
  if (tap) {
    bool down = mag >= tap->pressPoint;
    if (down && !tapDown_) tapStart_ = now;
    bool within = down && now - tapStart_ < tap->duration;
    // Released in time: the tap is performed.
    if (!down && tapDown_ && now - tapStart_ < tap->duration) triggered = true;
    tapDown_ = down;
    if (!within) {
      v = InputValue{};
      mag = 0;
    }
    pressed_ = within;
  } else {
    pressed_ = mag >= kDefaultPressPoint;
    if (type_ == InputActionType::Button)
      triggered = pressed_ && !before;
    else
      triggered = mag > 0 && !(v == value_);
  }
  wasPressed_ = edges ? before : pressed_;
  triggered_ = edges && triggered;
  value_ = v;
  magnitude_ = mag;
}

// ---- maps

InputActionMap::~InputActionMap() { disable(); }

InputAction* InputActionMap::findAction(std::string_view nameOrId) const {
  for (auto& a : actions_)
    if (a->name() == nameOrId) return a.get();
  for (auto& a : actions_)
    if (equalsIgnoreCase(a->name(), nameOrId) || (!a->id().empty() && a->id() == nameOrId)) return a.get();
  return nullptr;
}

InputAction& InputActionMap::action(std::string_view name) const {
  InputAction* a = findAction(name);
  if (!a) throw GameError("input map \"" + name_ + "\" has no action \"" + std::string(name) + "\"");
  return *a;
}

void InputActionMap::enable() {
  if (system_) return;
  system_ = &InputSystem::current();
  system_->addMap(*this);
  resolve();
  enableSerial_ = InputControl::currentSerial();
  double now = system_->now();
  for (auto& a : actions_) {
    a->tapDown_ = false;
    a->compute(now, enableSerial_, false);
  }
}

void InputActionMap::disable() {
  if (!system_) return;
  system_->removeMap(*this);
  detach();
}

void InputActionMap::detach() {
  system_ = nullptr;
  for (auto& a : actions_) {
    for (auto& e : a->entries_) {
      e.controls.clear();
      for (auto& p : e.parts) p.second.clear();
    }
    a->value_ = InputValue{};
    a->magnitude_ = 0;
    a->pressed_ = a->wasPressed_ = a->triggered_ = a->tapDown_ = false;
  }
}

void InputActionMap::resolve() {
  if (!system_) return;
  resolvedDevices_ = system_->devicesSerial();
  resolvedConfig_ = InputDevice::configurationSerial();
  const std::optional<std::string>& mask = asset_->bindingMask();
  for (auto& a : actions_) a->entries_.clear();
  auto controlsOf = [&](const InputBinding& b) {
    std::vector<InputControl*> out;
    if (mask && !b.inGroup(*mask)) return out;
    InputPath path = InputPath::parse(b.path);
    for (auto& d : system_->devices())
      if (d->enabled()) path.match(*d, out);
    return out;
  };
  InputAction::Entry* composite = nullptr;
  for (const InputBinding& b : bindings_) {
    if (b.isPartOfComposite) {
      if (composite) composite->parts.emplace_back(b.name, controlsOf(b));
      continue;
    }
    composite = nullptr;
    InputAction* a = findAction(b.action);
    if (!a) continue;
    InputAction::Entry e;
    e.binding = &b;
    if (b.isComposite) {
      std::string_view type = b.path;
      e.kind = (equalsIgnoreCase(type, "1DAxis") || equalsIgnoreCase(type, "Axis")) ? InputAction::Entry::Kind::Axis1D
                                                                                     : InputAction::Entry::Kind::Vector2D;
      a->entries_.push_back(std::move(e));
      composite = &a->entries_.back();
    } else {
      e.controls = controlsOf(b);
      a->entries_.push_back(std::move(e));
    }
  }
}

void InputActionMap::update(double now) {
  if (!system_) return;
  if (resolvedDevices_ != system_->devicesSerial() || resolvedConfig_ != InputDevice::configurationSerial()) resolve();
  for (auto& a : actions_) a->compute(now, enableSerial_, true);
}

// ---- assets

InputActionMap* InputActionAsset::findActionMap(std::string_view name) const {
  for (auto& m : maps_)
    if (m->name() == name) return m.get();
  for (auto& m : maps_)
    if (equalsIgnoreCase(m->name(), name) || (!m->id().empty() && m->id() == name)) return m.get();
  return nullptr;
}

InputActionMap& InputActionAsset::actionMap(std::string_view name) const {
  InputActionMap* m = findActionMap(name);
  if (!m) throw GameError("input asset \"" + name_ + "\" has no map \"" + std::string(name) + "\"");
  return *m;
}

InputAction* InputActionAsset::findAction(std::string_view path) const {
  size_t slash = path.find('/');
  if (slash != std::string_view::npos) {
    InputActionMap* m = findActionMap(path.substr(0, slash));
    return m ? m->findAction(path.substr(slash + 1)) : nullptr;
  }
  for (auto& m : maps_)
    if (InputAction* a = m->findAction(path)) return a;
  return nullptr;
}

void InputActionAsset::enable() {
  for (auto& m : maps_) m->enable();
}

void InputActionAsset::disable() {
  for (auto& m : maps_) m->disable();
}

bool InputActionAsset::enabled() const {
  return !maps_.empty() && std::all_of(maps_.begin(), maps_.end(), [](auto& m) { return m->enabled(); });
}

void InputActionAsset::setBindingMask(std::optional<std::string> group) {
  mask_ = std::move(group);
  for (auto& m : maps_) m->resolve();
}

}  // namespace engine
