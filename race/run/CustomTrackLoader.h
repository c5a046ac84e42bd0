#pragma once
// The run scene's track loader, carried by every biome scene: builds the level of the run record when the
// scene starts, then enables the car set-up and, after it, the start timer, which "ManagerScene" holds
// disabled (the car needs the level's spawn point, the start timer the car set-up). A level that cannot be
// read, or has no start object, gets no car and no countdown: the run goes back to the menu (to the editor
// for a test drive). The loading screen removes this component from a biome scene it adds under the editor.
#include <optional>

#include "editor/levels/LE_ExtensionInterface.h"
#include "editor/levels/LE_TerrainTextureConfig.h"
#include "engine/scene/Component.h"

class CustomTrackLoader : public engine::Component {
 public:
  int TERRAIN_LAYER = 28;
  LE_TerrainTextureConfig TERRAIN_TEXTURE_CONFIG;

  // Set once the level is built and the run systems are enabled.
  bool LevelBuilt() const { return _built; }

  void start() override;

  // Builds the level from its data block and starts the run, or gives up on it.
  void BuildLevel(const engine::Bytes* data);

 private:
  void OnLevelLoaded(LevelBytes blocks);
  void GiveUp(const std::string& why);
  bool _built = false;
  bool _done = false;  // built or given up: a level arrives once
};
