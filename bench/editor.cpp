// The track editor: an editing session of 2,000 objects through the undoable commands (place, move, undo
// all, redo all, save) beside making and destroying the same templates directly; and a DATA block with
// 80,000 snap links read whole beside the bare Base64 decode of its text.
#include <benchmark/benchmark.h>

#include <memory>

#include "editor/kit/LE_Commands.h"
#include "editor/kit/LE_GUI3dObject.h"
#include "editor/kit/LE_LogicObjects.h"
#include "editor/kit/LE_ObjectMap.h"
#include "editor/kit/UR_CommandMgr.h"
#include "editor/levels/LE_SaveLoad.h"
#include "editor/levels/LevelBlocks.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/codecs/Base64.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace {
constexpr int kObjects = 2000;
constexpr const char* kPiece = "Bench/Piece";

void registerPiece() {
  engine::Templates::registerTemplate(kPiece, [](engine::GameObject& root) { root.addComponent<LE_Object>(); });
}

engine::Vector3 at(int i) { return {static_cast<float>(i % 50) * 10, 0, static_cast<float>(i / 50) * 10}; }

void BM_EditingSession(benchmark::State& state) {
  engine::Log::setEcho(false);
  engine::Engine engine;
  registerPiece();
  auto& gui = engine::GameObject::create("LE_GUI3dObject").addComponent<LE_GUI3dObject>();
  LE_LogicObjects logic(gui);
  LE_Object* prefab = LE_ObjectMap::Prefab(kPiece);
  static const TerrainTextures none;
  UR_CommandMgr& undo = UR_CommandMgr::Instance();
  for (auto _ : state) {
    engine::Random::seedGlobal(3);
    undo.Reset();
    for (int i = 0; i < kObjects; ++i) {
      auto place = std::make_unique<LE_CmdPlaceObject>(&gui, prefab, at(i), engine::Quaternion::identity(),
                                                       engine::Vector3(1, 1, 1), kPiece);
      LE_CmdPlaceObject* cmd = place.get();
      undo.Execute(std::move(place));
      if (LE_Object* o = cmd->Obj())
        undo.Execute(std::make_unique<LE_CmdTransformObject>(*o, engine::Vector3(0, 0, 1), engine::Quaternion::identity(),
                                                             engine::Vector3()));
    }
    while (undo.Undo()) {}
    engine.runFrame();
    while (undo.Redo()) {}
    benchmark::DoNotOptimize(LE_SaveLoad::SaveCurrentLevelDataToByteArray(none, true));
    state.PauseTiming();
    gui.RemoveSelection();
    for (LE_Object* o : engine::findObjectsOfType<LE_Object>()) engine::GameObject::destroy(o->gameObject());
    engine.runFrame();
    state.ResumeTiming();
  }
  undo.Reset();
  state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_EditingSession)->Unit(benchmark::kMillisecond);

// The same templates made and destroyed with no editor around them.
void BM_TemplatesDirect(benchmark::State& state) {
  engine::Log::setEcho(false);
  engine::Engine engine;
  registerPiece();
  for (auto _ : state) {
    std::vector<engine::GameObject*> made;
    made.reserve(kObjects);
    for (int i = 0; i < kObjects; ++i) made.push_back(engine::Templates::instantiate(kPiece, at(i), engine::Quaternion::identity()));
    for (engine::GameObject* go : made) engine::GameObject::destroy(go);
    engine.runFrame();
  }
  state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_TemplatesDirect)->Unit(benchmark::kMillisecond);

const std::string& linksText() {
  static const std::string text = [] {
    LevelBlocks::DataBlock b;
    b.customData = R"({"BiomeType":1,"TrackType":0})";
    for (int i = 0; i < 80000; ++i) b.snapLinks.emplace_back(LE_GUI3dObject::SnapPointKey(i / 2 + 1, i % 2), i / 2 + 2);
    return engine::base64Encode(LevelBlocks::writeData(b));
  }();
  return text;
}

void BM_ReadSnapLinks80000(benchmark::State& state) {
  const std::string& text = linksText();
  for (auto _ : state) {
    auto bytes = engine::base64Decode(text);
    LevelBlocks::DataRead read = LevelBlocks::readData(*bytes);
    benchmark::DoNotOptimize(read.block.snapLinks.size());
  }
}
BENCHMARK(BM_ReadSnapLinks80000)->Unit(benchmark::kMillisecond);

void BM_Base64DecodeOfSnapLinks80000(benchmark::State& state) {
  const std::string& text = linksText();
  for (auto _ : state) benchmark::DoNotOptimize(engine::base64Decode(text));
}
BENCHMARK(BM_Base64DecodeOfSnapLinks80000)->Unit(benchmark::kMillisecond);

}  // namespace
