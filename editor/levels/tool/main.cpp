// tracktool: writes the shipped tracks' level and medal files from their descriptions (assets/tracks/).
#include <string>
#include <vector>

#include "editor/levels/TrackTool.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/runtime/Engine.h"
#include "race/run/TrackPieces.h"
#include "vehicle/GameLayers.h"

int main(int argc, char** argv) {
  engine::Engine engine;
  GameLayers::Apply(engine::PhysicsWorld::current());
  TrackPieces::Register();
  return TrackTool::Main(std::vector<std::string>(argv + 1, argv + argc));
}
