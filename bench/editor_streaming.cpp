// Level streaming: a frame of an editor level with 4,000 streamed objects (each a managed object whose
// distance trigger checks every 16th frame) beside a frame of the same level with the objects placed and
// not streamed. The ratio is what streaming costs per frame; the camera sweeps over the level, so objects
// come and go.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "editor/kit/LS_LevelStreaming.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/camera/Camera.h"
#include "engine/physics/Collider.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace {
constexpr int kObjects = 4000;
constexpr const char* kProp = "Bench/Prop";

engine::Vector3 at(int i) { return {static_cast<float>(i % 80) * 12, 0, static_cast<float>(i / 80) * 12}; }

struct Level {
  engine::Engine engine;
  engine::GameObject* camera = nullptr;
  Level() {
    engine::Log::setEcho(false);
    engine::Random::seedGlobal(11);
    // A prop as the palette's are: a shape the cars meet.
    engine::Templates::registerTemplate(kProp, [](engine::GameObject& root) { root.addComponent<engine::BoxCollider>(); });
    camera = &engine::GameObject::create("Camera");
    camera->setTag("MainCamera");
    camera->addComponent<engine::Camera>();
  }
  // Over the level and back, 960 m in 200 frames.
  void sweep(int frame) {
    const float t = static_cast<float>(frame % 200) / 200.0f;
    camera->transform().setPosition({(t < 0.5f ? t : 1 - t) * 2 * 960, 60, 300});
  }
};

void BM_FrameStreamed(benchmark::State& state) {
  Level level;
  auto& manager = LS_LevelStreamingSceneManager::Instance();
  for (int i = 0; i < kObjects; ++i)
    manager.AddManagedObject(std::make_unique<LS_ManagedObjectInstantiateDestroy>(
        kProp, at(i), engine::Quaternion::identity(), engine::Vector3(1, 1, 1),
        std::make_unique<LS_DistanceUpdatedTrigger>(15, &level.camera->transform(), 250.0f, 300.0f), nullptr, nullptr));
  int frame = 0;
  for (auto _ : state) {
    level.sweep(frame++);
    level.engine.runFrame();
  }
  state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_FrameStreamed)->Unit(benchmark::kMicrosecond);

void BM_FrameNotStreamed(benchmark::State& state) {
  Level level;
  for (int i = 0; i < kObjects; ++i) engine::Templates::instantiate(kProp, at(i), engine::Quaternion::identity());
  int frame = 0;
  for (auto _ : state) {
    level.sweep(frame++);
    level.engine.runFrame();
  }
  state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_FrameNotStreamed)->Unit(benchmark::kMicrosecond);
}  // namespace
