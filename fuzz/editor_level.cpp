// A DATA block loaded into the editor: the objects built with the object GUI present (UIDs checked, snap
// links taken over), each given its snapping so its used points are marked, then saved again.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "editor/kit/LE_GUI3dObject.h"
#include "editor/kit/LE_LogicObjects.h"
#include "editor/levels/LE_SaveLoad.h"
#include "engine/base/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/storage/Files.h"
#include "race/run/TrackPieces.h"
#include "vehicle/GameLayers.h"

namespace {
struct EditorScene {
  EditorScene() {
    engine::Log::setEcho(false);
    engine::TextResources::setRoot(std::string(GAME_SOURCE_DIR) + "/assets");
    GameLayers::Apply(engine::PhysicsWorld::current());
    TrackPieces::Register();
    gui = &engine::GameObject::create("LE_GUI3dObject").addComponent<LE_GUI3dObject>();
    engine.runFrame();
  }
  engine::Engine engine;
  LE_GUI3dObject* gui = nullptr;
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static EditorScene scene;
  for (LE_Object* o : engine::findObjectsOfType<LE_Object>()) engine::GameObject::destroyImmediate(&o->gameObject());
  LE_Object::ResetUIDs();
  const engine::Bytes bytes(data, data + size);
  static const TerrainTextures textures;
  static const std::vector<engine::Vector2> none;
  auto result = LE_SaveLoad::LoadLevelDataFromByteArray(&bytes, GameLayers::Terrain, &textures, &none, &none);
  if (!result) return 0;
  for (ObjectData& od : result->m_levelObjects)
    if (LE_Object* o = od.m_instance.get()) LE_LogicObjects::AddSnappingScripts(scene.gui, *o);
  // Every loaded UID is its own, so a delete of each releases only its links.
  for (ObjectData& od : result->m_levelObjects)
    if (LE_Object* o = od.m_instance.get())
      scene.gui->ReactivateSnapPoints(o->m_UID, static_cast<std::int32_t>(o->m_objectSnapPoints.size()));
  LE_SaveLoad::SaveCurrentLevelDataToByteArray(textures, true);
  return 0;
}
