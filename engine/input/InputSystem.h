#pragma once
// The input module: owns the devices, and before each frame's callbacks resets per-frame controls
// (deltas, taps), advances touch phases and updates the actions of every enabled map.
#include <memory>
#include <vector>

#include "engine/input/Devices.h"
#include "engine/input/InputAction.h"
#include "engine/runtime/Engine.h"

namespace engine {

class InputSystem : public EngineModule {
 public:
  ModulePhase phase() const override { return ModulePhase::Input; }
  ~InputSystem() override;
  static InputSystem& current() { return Engine::current().module<InputSystem>(); }

  template <class T>
  T& addDevice() {
    auto owned = std::make_unique<T>();
    T& ref = *owned;
    devices_.push_back(std::move(owned));
    ++devicesSerial_;
    return ref;
  }
  void removeDevice(InputDevice& device);
  // The first device of that type (the "current" one), or nullptr.
  template <class T>
  T* device() const {
    for (auto& d : devices_)
      if (auto* t = dynamic_cast<T*>(d.get())) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<InputDevice>>& devices() const { return devices_; }
  std::uint64_t devicesSerial() const { return devicesSerial_; }

  void onInput() override { update(); }
  void update();
  // Seconds of real time the actions measure interactions with.
  double now() const;

  // Maps register while enabled.
  void addMap(InputActionMap& map);
  void removeMap(InputActionMap& map);

 private:
  std::vector<std::unique_ptr<InputDevice>> devices_;
  std::vector<InputActionMap*> maps_;
  std::uint64_t devicesSerial_ = 1;
  std::uint64_t lastUpdateSerial_ = 0;
};

}  // namespace engine
