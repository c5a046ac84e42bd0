#include "engine/input/InputSystem.h"

#include <algorithm>

#include "engine/ui/EventSystem.h"

namespace engine {

InputSystem::~InputSystem() {
  // Maps that outlive the engine must not call back into it.
  auto maps = maps_;
  for (InputActionMap* m : maps) m->detach();
}

void InputSystem::removeDevice(InputDevice& device) {
  auto it = std::find_if(devices_.begin(), devices_.end(), [&](auto& d) { return d.get() == &device; });
  if (it == devices_.end()) return;
  std::unique_ptr<InputDevice> gone = std::move(*it);
  devices_.erase(it);
  ++devicesSerial_;
  // Drop every reference to its controls before it goes.
  for (InputActionMap* m : maps_) m->resolve();
}

double InputSystem::now() const {
  Engine* e = Engine::tryCurrent();
  return e ? e->time().unscaledTime : 0.0;
}

void InputSystem::update() {
  double t = now();
  for (auto& d : devices_) d->beginUpdate(lastUpdateSerial_, t);
  if (auto* touchscreen = device<Touchscreen>()) EventSystem::current().readTouches(*touchscreen);
  auto maps = maps_;  // an action read may enable or disable maps only from the next update on
  for (InputActionMap* m : maps)
    if (std::find(maps_.begin(), maps_.end(), m) != maps_.end()) m->update(t);
  lastUpdateSerial_ = InputControl::currentSerial();
}

void InputSystem::addMap(InputActionMap& map) {
  if (std::find(maps_.begin(), maps_.end(), &map) == maps_.end()) maps_.push_back(&map);
}

void InputSystem::removeMap(InputActionMap& map) { std::erase(maps_, &map); }

}  // namespace engine
