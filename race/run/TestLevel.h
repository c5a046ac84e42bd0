#pragma once
// Level pieces made in code, and level texts of them, for tests of runs that the track loader builds.
#include <string>
#include <vector>

#include "editor/kit/LE_Object.h"
#include "editor/levels/ExampleGame_LoadSave.h"
#include "editor/levels/LevelBlocks.h"
#include "engine/codecs/Fields.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Graphic.h"
#include "race/run/Finish.h"
#include "race/run/SpawnpointInjecter.h"
#include "race/run/StartRace.h"
#include "race/run/TrackDataBus.h"
#include "vehicle/GameLayers.h"

namespace TestLevel {

// Registers "test/Ground" (a wide flat box), "test/Start" (the spawn point 0.7 m up and the countdown label)
// and "test/Finish" (a finish gate across the track), each an editable level object.
inline void RegisterPieces() {
  using engine::GameObject;
  engine::Templates::registerTemplate("test/Ground", [](GameObject& root) {
    root.addComponent<LE_Object>();
    auto& box = GameObject::createChild(root, "Box");
    box.transform().setLocalPosition({0, -0.5f, 0});
    box.addComponent<engine::BoxCollider>().setSize({200, 1, 600});
  });
  engine::Templates::registerTemplate("test/Start", [](GameObject& root) {
    root.addComponent<LE_Object>();
    root.addComponent<StartRace>().Timer = &GameObject::createChild(root, "Timer").addComponent<engine::Text>();
    auto& spawn = GameObject::createChild(root, "Spawnpoint");
    spawn.transform().setLocalPosition({0, 0.7f, 0});
    spawn.addComponent<SpawnpointInjecter>();
  });
  engine::Templates::registerTemplate("test/Finish", [](GameObject& root) {
    root.addComponent<LE_Object>();
    auto& trigger = GameObject::createChild(root, "Trigger");
    trigger.setLayer(GameLayers::Checkpoints);
    trigger.transform().setLocalPosition({0, 3, 0});
    auto& box = trigger.addComponent<engine::BoxCollider>();
    box.setSize({30, 6, 1});
    box.setTrigger(true);
    auto& finish = trigger.addComponent<Finish>();
    finish._trigger = &trigger;
    finish._timerText = &GameObject::createChild(root, "Label").addComponent<engine::Text>();
  });
}

struct Piece {
  const char* path;
  engine::Vector3 position;
};

// The level text of the pieces at `base` + ".txt"; false when it could not be written.
inline bool Write(const std::string& base, const std::vector<Piece>& pieces, TrackCustomData custom = {BiomeType::Day, TrackType::Race}) {
  LevelBlocks::DataBlock data;
  data.customData = engine::jsonDump(engine::toJson(custom));
  for (const Piece& piece : pieces) {
    LevelBlocks::ObjectRecord object;
    object.resourcePath = piece.path;
    object.position = piece.position;
    data.objects.push_back(object);
  }
  return !ExampleGame_LoadSave::SaveByFilePath(base, LevelBlocks::writeData(data), LevelBlocks::writeMeta({})).empty();
}

}  // namespace TestLevel

