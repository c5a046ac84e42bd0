#include "engine/runtime/Engine.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <stdexcept>
#include <string>

#include "engine/base/Guard.h"
#include "engine/base/Log.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {
Engine* g_current = nullptr;
}  // namespace

Engine::Engine(std::unique_ptr<Clock> clock) : clock_(std::move(clock)) {
  previous_ = g_current;
  g_current = this;
  scenes_ = std::make_unique<SceneManager>();
  routines_ = std::make_unique<RoutineScheduler>();
}

Engine::~Engine() {
  Engine* outer = g_current;
  g_current = this;  // destruction callbacks still see this engine
  scenes_->destroyAll();
  routines_->stopEverything();
  ordered_.clear();
  while (!modules_.empty()) modules_.pop_back();
  routines_.reset();
  scenes_.reset();
  g_current = outer == this ? previous_ : outer;
}

Engine& Engine::current() {
  if (!g_current) throw std::logic_error("no engine: make an engine::Engine first");
  return *g_current;
}

Engine* Engine::tryCurrent() { return g_current; }

void Engine::registerComponent(Component* c) {
  c->registryIndex_ = components_.size();
  components_.push_back(c);
}

void Engine::unregisterComponent(Component* c) {
  if (c->registryIndex_ < components_.size() && components_[c->registryIndex_] == c) {
    components_[c->registryIndex_] = nullptr;
    ++removedSlots_;
  }
  c->registryIndex_ = static_cast<size_t>(-1);
  std::erase(pendingWake_, c);
  std::erase(pendingStart_, c);
  std::replace(startingNow_.begin(), startingNow_.end(), c, static_cast<Component*>(nullptr));
}

void Engine::endConstruction() {
  if (constructionDepth_ == 0 || --constructionDepth_ > 0) return;
  while (!pendingWake_.empty()) {
    std::vector<Component*> wake;
    wake.swap(pendingWake_);
    for (Component* c : wake) {
      c->queuedWake_ = false;
      c->refreshLive();
    }
  }
}

template <class F>
void Engine::forEachLiveComponent(F&& f) {
  size_t n = components_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = components_[i];
    if (c && c->live_ && c->started_) f(c);
  }
}

void Engine::placeInOrder(std::type_index type, EngineModule& m) {
  Ordered entry{m.phase(), type.name(), &m};
  auto before = [](const Ordered& a, const Ordered& b) {
    return a.phase != b.phase ? a.phase < b.phase : std::strcmp(a.typeName, b.typeName) < 0;
  };
  ordered_.insert(std::upper_bound(ordered_.begin(), ordered_.end(), entry, before), entry);
  ++moduleGeneration_;
}

// A module made by a hook joins the order at once; the walk goes on after the module that made it.
template <class F>
void Engine::forEachModule(F&& f) {
  std::size_t generation = moduleGeneration_;
  for (std::size_t i = 0; i < ordered_.size(); ++i) {
    EngineModule* m = ordered_[i].module;
    f(*m);
    if (generation != moduleGeneration_) {
      generation = moduleGeneration_;
      while (ordered_[i].module != m) ++i;
    }
  }
}

void Engine::runStarts() {
  while (!pendingStart_.empty()) {
    startingNow_.swap(pendingStart_);
    pendingStart_.clear();
    for (size_t i = 0; i < startingNow_.size(); ++i) {
      Component* c = startingNow_[i];
      if (!c || !c->live_ || c->started_) continue;
      c->started_ = true;
      guarded("start", [&] { c->start(); });
    }
    startingNow_.clear();
  }
}

void Engine::runFixedSteps() {
  TimeState& t = time_;
  if (t.timeScale <= 0.0f) return;
  t.fixedAccumulator += t.deltaTime;
  constexpr double step = Time::kFixedDeltaTime;
  int n = 0;
  while (t.fixedAccumulator + 1e-7 >= step) {
    if (n == maxFixedStepsPerFrame) {
      t.fixedAccumulator = std::fmod(t.fixedAccumulator, step);
      break;
    }
    t.fixedAccumulator -= step;
    t.fixedTime += step;
    t.inFixedStep = true;
    forEachLiveComponent([](Component* c) { guarded("fixedUpdate", [&] { c->fixedUpdate(); }); });
    forEachModule([](EngineModule& m) { m.onFixedStep(Time::kFixedDeltaTime); });
    t.inFixedStep = false;
    ++n;
  }
}

void Engine::runFrame() {
  g_current = this;
  double raw = std::max(0.0, clock_->nextFrameDelta());
  TimeState& t = time_;
  ++t.frameCount;
  t.unscaledDeltaTime = static_cast<float>(raw);
  t.unscaledTime += raw;
  t.realtime += raw;
  float capped = std::min(static_cast<float>(raw), t.maximumDeltaTime);
  t.deltaTime = capped * t.timeScale;
  t.time += t.deltaTime;

  runStarts();
  runFixedSteps();
  forEachModule([](EngineModule& m) { m.onInput(); });
  runStarts();
  forEachLiveComponent([](Component* c) { guarded("update", [&] { c->update(); }); });
  forEachModule([](EngineModule& m) { m.onBeforeRoutines(); });
  routines_->resumeReady();
  forEachLiveComponent([](Component* c) { guarded("lateUpdate", [&] { c->lateUpdate(); }); });
  forEachModule([](EngineModule& m) { m.onLateUpdate(); });

  routines_->resumeEndOfFrame();
  forEachModule([](EngineModule& m) { m.onEndOfFrame(); });
  scenes_->processPendingDestroys();
  scenes_->processPendingLoads();
  if (removedSlots_ > 0) {
    std::erase(components_, nullptr);
    for (size_t i = 0; i < components_.size(); ++i) components_[i]->registryIndex_ = i;
    removedSlots_ = 0;
  }
  forEachModule([](EngineModule& m) { m.onRender(); });
}

void Engine::runFrames(int n) {
  for (int i = 0; i < n; ++i) runFrame();
}

bool Engine::runUntil(const std::function<bool()>& condition, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    runFrame();
    if (condition()) return true;
  }
  return false;
}

void Engine::setApplicationFocus(bool focused) {
  focused_ = focused;
  std::vector<Ptr<Component>> live;
  for (Component* c : components_)
    if (c && c->live_) live.emplace_back(c);
  for (auto& p : live)
    if (Component* c = p.get()) guarded("onApplicationFocus", [&] { c->onApplicationFocus(focused); });
}

void Engine::setApplicationPause(bool paused) {
  std::vector<Ptr<Component>> live;
  for (Component* c : components_)
    if (c && c->live_) live.emplace_back(c);
  for (auto& p : live)
    if (Component* c = p.get()) guarded("onApplicationPause", [&] { c->onApplicationPause(paused); });
}

}  // namespace engine
