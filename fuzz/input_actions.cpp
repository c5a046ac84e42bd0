// The action-asset reader on arbitrary text: it either builds an asset or throws GameError; a built
// asset must also resolve and update against every device kind without fault.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/base/Error.h"
#include "engine/base/Log.h"
#include "engine/input/InputSystem.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static bool quiet = (engine::Log::setEcho(false), true);
  (void)quiet;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::unique_ptr<engine::InputActionAsset> asset;
  try {
    asset = engine::InputActionAsset::fromJson(text);
  } catch (const engine::GameError&) {
    return 0;
  }
  engine::Engine engine;
  auto& sys = engine::InputSystem::current();
  auto& kb = sys.addDevice<engine::Keyboard>();
  sys.addDevice<engine::Mouse>();
  auto& ts = sys.addDevice<engine::Touchscreen>();
  sys.addDevice<engine::Gamepad>();
  sys.addDevice<engine::Joystick>();
  sys.addDevice<engine::XRController>();
  sys.addDevice<engine::Accelerometer>().setEnabled(true);
  asset->enable();
  kb.setKey("w", true);
  ts.beginTouch(0, {1, 2});
  engine.runFrame();
  for (auto& m : asset->actionMaps())
    for (auto& a : m->actions()) (void)a->readVector3();
  return 0;
}
