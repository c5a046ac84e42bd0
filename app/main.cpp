// The game executable: reads the command line and runs the game.
#include <cstdlib>
#include <iostream>
#include <string>

#include "app/GameApp.h"
#include "app/HeadlessPlayer.h"

namespace {

bool parse(int argc, char** argv, GameOptions& o) {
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

}  // namespace

int main(int argc, char** argv) {
  GameOptions options;
  options.garageTour = true;
  if (!parse(argc, argv, options)) {
    std::cerr << "usage: game [--headless] [--config FILE] [--data DIR] [--frames N] [--link URL]\n";
    return 2;
  }
  GameApp app(options);
  long frames = app.Run();
  for (const std::string& line : app.player().Story()) std::cout << "game: " << line << "\n";
  std::cout << "game: ended after " << frames << " frames\n";
  return app.player().GaveUp() ? 1 : 0;
}
