/*
 * Builds a small editor for each test and offers helpers that act as the user would. `place` and
 * `snap` go through the command manager and the snap points, while `objects` and `byUID` look the
 * results up in the scene. Much of the editor's state sits in singletons and global registries, so
 * SetUp resets it before creating anything and TearDown empties it again. Log messages are split
 * into `errors` and `infos` for the tests to inspect.
 */
#pragma once
// An editor scene for tests: the track pieces registered, the UI bridge, the object GUI and the object
// logic, a seeded random source, a fresh undo history and UID counter.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "editor/kit/LE_Commands.h"
#include "editor/kit/LE_EventInterface.h"
#include "editor/kit/LE_GUI3dObject.h"
#include "editor/kit/LE_GUIInterface.h"
#include "editor/kit/LE_LogicObjects.h"
#include "editor/kit/LE_ObjectMap.h"
#include "editor/kit/UR_CommandMgr.h"
#include "editor/levels/LE_ExtensionInterface.h"
#include "engine/assets/Assets.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/templates/ComponentTypes.h"
#include "race/run/TrackDataBus.h"
#include "race/run/TrackPieces.h"
#include "vehicle/GameLayers.h"

class EditorTest : public ::testing::Test {
 protected:
  static constexpr const char* kStart = "track/run/Start";
  static constexpr const char* kStraight = "track/road/Straight";
  static constexpr const char* kCone = "track/props/Cone";

  void SetUp() override {
    engine::Log::setEcho(false);
    logId_ = engine::Log::addReceiver([this](const std::string& m, const std::string&, engine::LogLevel level) {
      // Exceptions count as errors here, while warnings go to `infos`, so a test that expects
      // `errors` to be empty still tolerates warnings.
      if (level == engine::LogLevel::Error || level == engine::LogLevel::Exception) errors.push_back(m);
      if (level == engine::LogLevel::Log || level == engine::LogLevel::Warning) infos.push_back(m);
    });
    GameLayers::Apply(engine::PhysicsWorld::current());
    TrackPieces::Register();
    TrackDataBus::Instance().Data = TrackData{};
    engine::Random::seedGlobal(7);
    // Restarts the numbering, so the UIDs in a test do not depend on the tests run before it.
    LE_Object::ResetUIDs();
    LE_EventInterface::Reset();
    LE_ExtensionInterface::Reset();
    mgr().Reset();
    // Set back to the default in case an earlier test changed the limit.
    mgr().SetStoredBytesLimit(UR_CommandMgr::kDefaultStoredBytesLimit);
    ui = &engine::GameObject::create("UI").addComponent<LE_GUIInterface>();
    gui = &engine::GameObject::create("LE_GUI3dObject").addComponent<LE_GUI3dObject>();
    // Holds a reference to the GUI, so it is created after it and has to be released while the GUI
    // still exists.
    logic = std::make_unique<LE_LogicObjects>(*gui);
  }

  void TearDown() override {
    logic.reset();
    // The manager is a singleton that outlives the scene, and its commands were given this scene's
    // GUI, so the history is dropped while the scene is still there.
    mgr().Reset();
    LE_EventInterface::Reset();
    engine::Log::removeReceiver(logId_);
    engine::Templates::clear();
    engine::AssetTable::clear();
    engine::ComponentTypes::resetToEngineTypes();
    engine::PhysicMaterial::clearDefined();
    engine::Log::setEcho(true);
  }

  static UR_CommandMgr& mgr() { return UR_CommandMgr::Instance(); }
  static LE_Object* prefab(const std::string& path) { return LE_ObjectMap::Prefab(path); }

  // Places through the place command, as a drop from the palette does.
  LE_Object* place(const std::string& path, engine::Vector3 at = {0, 0, 0},
                   engine::Quaternion rotation = engine::Quaternion::identity()) {
    auto cmd = std::make_unique<LE_CmdPlaceObject>(gui, prefab(path), at, rotation, engine::Vector3(1, 1, 1), path);
    // Execute takes ownership, so the raw pointer is kept to read the placed object afterwards.
    // This relies on the manager holding on to the executed command.
    LE_CmdPlaceObject* raw = cmd.get();
    mgr().Execute(std::move(cmd));
    return raw->Obj();
  }

  // Attaches `path` at snap point `index` of `source`, as a click on the point's entry does.
  LE_Object* snap(LE_Object& source, int index, const std::string& path) {
    // An index out of range throws from `at`. An empty slot is reported as a failure and returns
    // nullptr, since EXPECT_NE does not stop the function.
    S_SnapToObject* point = source.m_objectSnapPoints.at(static_cast<std::size_t>(index)).get();
    EXPECT_NE(point, nullptr);
    if (!point) return nullptr;
    for (std::size_t i = 0; i < point->m_prefabs.size(); ++i)
      if (point->m_prefabs[i].m_prefabResourcePath == path) {
        point->OnEntryClicked(i);
        // The click itself returns nothing, so the new object is taken from the selection; this
        // counts on an attached object becoming the selected one.
        return gui->SelectedObject();
      }
    ADD_FAILURE() << path << " cannot be attached there";
    return nullptr;
  }

  // The living level objects of that resource path.
  static std::vector<LE_Object*> objects(const std::string& path) {
    std::vector<LE_Object*> out;
    // Objects marked for destruction can still be found until they are removed, so they are
    // skipped; a count taken right after a delete or undo is then correct.
    for (LE_Object* o : engine::findObjectsOfType<LE_Object>())
      if (!o->gameObject().destroyPending() && o->gameObject().name() == path) out.push_back(o);
    return out;
  }
  // Returns nullptr when no living object has that UID, for example after its placement was
  // undone.
  static LE_Object* byUID(std::int32_t uid) {
    for (LE_Object* o : engine::findObjectsOfType<LE_Object>())
      if (!o->gameObject().destroyPending() && o->m_UID == uid) return o;
    return nullptr;
  }

  // Declared first and so destroyed last, after `logic`. The raw pointers below belong to its
  // scene and are not deleted here.
  engine::Engine engine_;
  LE_GUIInterface* ui = nullptr;
  LE_GUI3dObject* gui = nullptr;
  std::unique_ptr<LE_LogicObjects> logic;
  std::vector<std::string> errors, infos;

 private:
  int logId_ = 0;
};
