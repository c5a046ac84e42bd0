// The game executable: boots the engine, registers every subsystem's scenes and templates, runs the loop.
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "engine/base/Log.h"
#include "engine/codecs/Compression.h"
#include "engine/device/Device.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Settings.h"
#include "engine/scene/Scene.h"
#include "engine/storage/Files.h"
#include "engine/storage/KeyValueStore.h"

namespace {

struct Options {
  bool headless = true;  // no window exists yet
  std::string config = "config/game.json";
  std::string data = "var/data";
  long frames = -1;
  std::string link;
};

bool parse(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) return false;
      out = argv[++i];
      return true;
    };
    std::string v;
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--config") {
      if (!value(o.config)) return false;
    } else if (a == "--data") {
      if (!value(o.data)) return false;
    } else if (a == "--link") {
      if (!value(o.link)) return false;
    } else if (a == "--frames") {
      if (!value(v)) return false;
      char* end = nullptr;
      o.frames = std::strtol(v.c_str(), &end, 10);
      if (!end || *end || o.frames < 0) return false;
    } else {
      return false;
    }
  }
  return true;
}

// The entry scene's one job for now: say the game is up, then end the headless run.
class EntryPoint : public engine::Component {
 public:
  void start() override {
    engine::Log::info("Entry scene loaded");
    engine::Engine::current().quit();
  }
};

}  // namespace

int main(int argc, char** argv) {
  Options opt;
  if (!parse(argc, argv, opt)) {
    std::cerr << "usage: game [--headless] [--config FILE] [--data DIR] [--frames N] [--link URL]\n";
    return 2;
  }
  engine::Settings::global().loadFile(opt.config);
  engine::Compression::applySettings(engine::Settings::global());
  engine::Device::setInfo(engine::Device::fromSettings(engine::Settings::global()));
  engine::Device::setLaunchLink(opt.link);
  // Stored settings live in the writable data folder, durable at every write.
  std::error_code ec;
  std::filesystem::create_directories(opt.data, ec);
  engine::DataFolders::setWritable(opt.data);
  engine::KeyValueStore::setGlobal(engine::SqliteKeyValueStore::openOrRecover(opt.data + "/prefs.sqlite"));

  engine::Engine engine(std::make_unique<engine::FixedStepClock>());
  auto& scenes = engine.scenes();
  scenes.registerScene("FirstScene", [](engine::Scene&) {
    engine::GameObject::create("EntryPoint").addComponent<EntryPoint>();
  });
  scenes.loadScene(0);

  long frame = 0;
  while (!engine.quitRequested() && (opt.frames < 0 || frame < opt.frames)) {
    engine.runFrame();
    ++frame;
  }
  engine::Log::info("game: ended after " + std::to_string(frame) + " frames");
  return 0;
}
