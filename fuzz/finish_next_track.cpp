// A request-204 reply the finish screen gets for its next shared track is the server's (and, through
// "data", another player's) text: a readable reply shows the button, an unreadable one leaves it hidden,
// and a press of the button either loads the track whole or changes no record.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "editor/sharing/ServerTrackLoader.h"
#include "engine/base/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Selectable.h"
#include "engine/web/FakeTransport.h"
#include "engine/web/WebModule.h"
#include "race/run/TrackDataBus.h"
#include "race/screens/FinishScreen.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static bool quiet = (engine::Log::setEcho(false), true);
  (void)quiet;
  static engine::Engine engine;
  static bool configured = [] {
    engine::KeyValueStore::setGlobal(std::make_unique<engine::MemoryKeyValueStore>());
    engine::WebModule::current().setTransport(std::make_shared<engine::FakeTransport>());
    return true;
  }();
  (void)configured;
  FinishScreen* screen = nullptr;
  {
    engine::ConstructionScope scope;
    auto& go = engine::GameObject::create("FinishScreen");
    screen = &go.addComponent<FinishScreen>();
    auto& next = engine::GameObject::createChild(go, "Next");
    screen->_nextTrackButton = &next.addComponent<engine::Button>();
    next.setActive(false);
  }
  engine.runFrame();
  std::string reply(reinterpret_cast<const char*>(data), size);
  TrackDataBus::Instance().Clear();
  ServerTrackLoader::ResetForTests();
  screen->OnNextSharedTrack(reply, size % 2 == 0);
  engine::GameObject& button = screen->_nextTrackButton->gameObject();
  if (button.activeSelf()) {
    const int before = TrackDataBus::Instance().Data.TrackID;
    screen->_nextTrackButton->onClick().invoke();
    // A track that did not load leaves the record as it was.
    if (ServerTrackLoader::GetLastSTD().Owner.empty() && TrackDataBus::Instance().Data.TrackID != before) std::abort();
  } else if (TrackDataBus::Instance().Data.TrackID != -1) {
    std::abort();
  }
  engine::GameObject::destroy(screen->gameObject());
  engine.runFrame();
  return 0;
}
