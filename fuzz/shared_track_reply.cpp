// A 202 or 204 reply is the server's (and, through "data", another player's) text: any reply either
// starts the track whole or is refused, and a refused one changes no record.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "core/config/CarsContainer.h"
#include "core/config/ConfigContainer.h"
#include "editor/sharing/SharedTrackTestData.h"
#include "editor/sharing/SharedTracksContainer.h"
#include "engine/base/Error.h"
#include "engine/base/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/web/FakeTransport.h"
#include "engine/web/WebModule.h"
#include "race/run/TrackDataBus.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static bool quiet = (engine::Log::setEcho(false), true);
  (void)quiet;
  static engine::Engine engine;
  static bool configured = [] {
    engine::KeyValueStore::setGlobal(std::make_unique<engine::MemoryKeyValueStore>());
    engine::WebModule::current().setTransport(std::make_shared<engine::FakeTransport>());
    {
      engine::ConstructionScope scope;
      auto& holder = engine::GameObject::create("config").addComponent<ConfigContainer>();
      holder._configFiles = {SharedTrackTestCars()};
    }
    engine.runFrame();
    return true;
  }();
  (void)configured;
  std::string reply(reinterpret_cast<const char*>(data), size);
  TrackDataBus::Instance().Clear();
  const int before = TrackDataBus::Instance().Data.TrackID;
  bool started = false;
  try {
    started = SharedTracksContainer::ParseSharedTrackData(reply, ServerTrackLoader::LoadCause::FindTrack);
  } catch (const engine::GameError&) {
  }
  if (!started && TrackDataBus::Instance().Data.TrackID != before) std::abort();
  return 0;
}
