// Touch streams are the player's own input: 0 to 10 fingers at any positions, landing, moving and lifting in
// any order and at any pace, through the touchscreen device and the gesture recognisers into the editor
// camera (perspective or orthographic). Nothing may crash, and the camera's pose must stay finite.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "core/config/ConfigContainer.h"
#include "core/config/MiscConfig.h"
#include "core/input/CommonNewInput.h"
#include "editor/kit/LE_LevelEditorMain.h"
#include "editor/kit/TG_TouchGestures.h"
#include "engine/base/Log.h"
#include "engine/camera/Camera.h"
#include "engine/input/InputSystem.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/storage/KeyValueStore.h"

namespace {
struct Reader {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t at = 0;
  bool more() const { return at < size; }
  std::uint8_t byte() { return at < size ? data[at++] : 0; }
  float coordinate(float span) {  // -span/2 .. 1.5 span: off the screen too
    const int v = byte() | (byte() << 8);
    return (static_cast<float>(v) / 65535.0f) * 2 * span - span / 2;
  }
};

bool finite(const engine::Transform& t) {
  const engine::Vector3 p = t.position();
  const engine::Quaternion q = t.rotation();
  return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z) && std::isfinite(q.x) && std::isfinite(q.y) &&
         std::isfinite(q.z) && std::isfinite(q.w);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::Log::setEcho(false);
  engine::KeyValueStore::setGlobal(std::make_unique<engine::MemoryKeyValueStore>());
  engine::Engine engine;
  {
    engine::ConstructionScope scope;
    auto& holder = engine::GameObject::create("config").addComponent<ConfigContainer>();
    holder._configFiles = {std::make_shared<EditorControlsSettings>()};
  }
  engine::Touchscreen& touches = engine::InputSystem::current().addDevice<engine::Touchscreen>();
  engine::GameObject::create("input").addComponent<CommonNewInput>();
  auto& cameraObject = engine::GameObject::create("Camera");
  cameraObject.setTag("MainCamera");
  auto& camera = cameraObject.addComponent<engine::Camera>();
  cameraObject.transform().setPosition({0, 160, -90});
  cameraObject.transform().lookAt(engine::Vector3(0, 0, 70));
  auto& main = engine::GameObject::create("Editor").addComponent<LE_LevelEditorMain>();
  main.SetCam(&camera);
  engine.runFrame();
  // The pinch and presses are listened to here as well, so the recognisers run on every frame.
  TG_TouchGestures::Instance().OnGestureDetected.subscribe([](TG_TouchGestureBase&, TG_TouchGestureEventArgs&) {});

  Reader in{data, size};
  for (int step = 0; step < 400 && in.more(); ++step) {
    const std::uint8_t op = in.byte();
    const int slot = op % engine::Touchscreen::kTouchSlots;
    switch ((op >> 4) % 5) {
      case 0: touches.beginTouch(slot, {in.coordinate(1920), in.coordinate(1080)}); break;
      case 1: touches.moveTouch(slot, {in.coordinate(1920), in.coordinate(1080)}); break;
      case 2: touches.endTouch(slot); break;
      case 3: touches.cancelTouch(slot); break;
      default: camera.orthographic = !camera.orthographic; break;
    }
    engine.runFrames(1 + (op >> 7) * (in.byte() % 4));  // any pace: several frames between changes too
    if (!finite(cameraObject.transform()) || !std::isfinite(camera.orthographicSize)) std::abort();
  }
  return 0;
}
