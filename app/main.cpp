// The game executable: boots the engine, registers every subsystem's scenes and templates, runs the loop.
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/base/Log.h"

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0) {
      std::puts("game [--headless] [--config FILE] [--data DIR] [--frames N] [--link URL]");
      return 0;
    }
  }
  engine::Log::info("game: started");
  return 0;
}
