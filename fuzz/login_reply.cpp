// The login reply is outside data: any text must either apply or be refused as one unreadable reply,
// without a crash, and whatever it applied must leave the slot lists and records consistent.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>

#include "core/config/ConfigContainer.h"
#include "core/config/ConfigTypes.h"
#include "core/platform/LoadingScreenGameParams.h"
#include "core/server/ServerScript.h"
#include "core/startup/LoadingScreen.h"
#include "core/startup/ProcessState.h"
#include "engine/base/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/web/FakeTransport.h"
#include "engine/web/WebModule.h"

namespace {
struct World {
  engine::Engine engine;
  LoadingScreen* screen = nullptr;
  World() {
    engine::Log::setEcho(false);
    engine::KeyValueStore::setGlobal(std::make_unique<engine::MemoryKeyValueStore>());
    engine::WebModule::current().setTransport(std::make_shared<engine::FakeTransport>());
    RegisterConfigAssetTypes();
    engine::ConstructionScope scope;
    // Requests are dropped: the reply's own effects are what is looked at.
    engine::GameObject::create("ServerScript").addComponent<ServerScript>().workWithoutInternet = true;
    engine::GameObject::create("ConfigContainer").addComponent<ConfigContainer>();
    screen = &engine::GameObject::create("LoadingScreen").addComponent<LoadingScreen>();
  }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static World world;
  ProcessState::Reset();
  LoadingScreenGameParams::OnBeforeSceneLoadRuntimeMethod();
  engine::KeyValueStore::global().deleteAll();
  std::string reply(reinterpret_cast<const char*>(data), size);
  try {
    world.screen->Login39(reply);
  } catch (const std::exception& e) {
    (void)LoadingScreen::LoginFailureText(reply, e.what());
  }
  ServerTracksManager* slots = ProcessState::Slots();
  if (slots && slots->_filledSlots.size() != slots->_sharedTracksNames.size()) __builtin_trap();
  world.engine.runFrame();
  return 0;
}
