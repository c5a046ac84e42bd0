#pragma once
// The engine instance and its frame loop. One Engine is current at a time (the app makes one; each test
// makes its own). Main thread only.
#include <functional>
#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/runtime/Clock.h"
#include "engine/runtime/Time.h"

namespace engine {

class Component;
class GameObject;
class SceneManager;
class RoutineScheduler;

// The order modules run each hook in, whatever order they were made in: a run must not depend on which
// module some code happened to touch first. Modules of one phase run in the order of their type names.
enum class ModulePhase : int {
  Platform = 50,   // the window's events, fed to the devices just before they are read
  Input = 100,     // devices and actions
  Audio = 200,
  Web = 300,       // transfers complete
  Services = 400,  // the phone services answer
  Tweens = 500,
  Physics = 600,
  Camera = 700,
  Ui = 800,
  Game = 1000,
};

// A part of the engine driven by the frame loop (physics, input, web, tweens...). Made on first use
// through Engine::module<T>(), destroyed after every scene object when the engine goes.
class EngineModule {
 public:
  virtual ~EngineModule() = default;
  virtual ModulePhase phase() const { return ModulePhase::Game; }
  virtual void onFixedStep(float dt) {}   // after the components' fixed-step callbacks
  virtual void onInput() {}               // before the frame callbacks
  virtual void onBeforeRoutines() {}      // after the frame callbacks (web completions land here)
  virtual void onLateUpdate() {}          // after the components' late-frame callbacks
  virtual void onEndOfFrame() {}          // before deferred destruction
  virtual void onRender() {}
};

class Engine {
 public:
  explicit Engine(std::unique_ptr<Clock> clock = std::make_unique<FixedStepClock>());
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& current();
  static Engine* tryCurrent();

  void runFrame();
  void runFrames(int n);
  // Runs frames until the condition holds (checked after each frame) or maxFrames ran; true if it held.
  bool runUntil(const std::function<bool()>& condition, int maxFrames);

  TimeState& time() { return time_; }
  Clock& clock() { return *clock_; }
  SceneManager& scenes() { return *scenes_; }
  RoutineScheduler& routines() { return *routines_; }

  template <class T>
  T& module() {
    for (auto& [type, m] : modules_)
      if (type == std::type_index(typeid(T))) return static_cast<T&>(*m);
    auto owned = std::make_unique<T>();
    T& ref = *owned;
    modules_.emplace_back(std::type_index(typeid(T)), std::move(owned));
    placeInOrder(modules_.back().first, ref);
    return ref;
  }
  template <class T>
  T* findModule() {
    for (auto& [type, m] : modules_)
      if (type == std::type_index(typeid(T))) return static_cast<T*>(m.get());
    return nullptr;
  }

  int maxFixedStepsPerFrame = 8;  // catch-up cap; the rest of a long frame is dropped

  void quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  // Application events from the platform (or tests).
  void setApplicationFocus(bool focused);
  void setApplicationPause(bool paused);
  bool applicationFocused() const { return focused_; }

  // Components in creation order (null slots are removed ones, compacted at the end of the frame).
  const std::vector<Component*>& components() const { return components_; }

  // While a batch is open, new components are woken (awake, enable) only when the outermost batch closes,
  // so a scene builder's or template's components see each other in awake.
  void beginConstruction() { ++constructionDepth_; }
  void endConstruction();
  bool constructing() const { return constructionDepth_ > 0; }

 private:
  friend class Component;
  friend class GameObject;
  void registerComponent(Component* c);
  void unregisterComponent(Component* c);
  void runStarts();
  void runFixedSteps();
  template <class F>
  void forEachLiveComponent(F&& f);
  void placeInOrder(std::type_index type, EngineModule& m);
  template <class F>
  void forEachModule(F&& f);

  std::unique_ptr<Clock> clock_;
  TimeState time_;
  std::unique_ptr<SceneManager> scenes_;
  std::unique_ptr<RoutineScheduler> routines_;
  std::vector<std::pair<std::type_index, std::unique_ptr<EngineModule>>> modules_;  // in creation order
  struct Ordered {
    ModulePhase phase;
    const char* typeName;
    EngineModule* module;
  };
  std::vector<Ordered> ordered_;  // in hook order
  std::size_t moduleGeneration_ = 0;
  std::vector<Component*> components_;
  std::vector<Component*> pendingWake_;
  std::vector<Component*> pendingStart_;
  std::vector<Component*> startingNow_;  // the batch runStarts walks; a component removed meanwhile is nulled
  size_t removedSlots_ = 0;
  int constructionDepth_ = 0;
  bool quitRequested_ = false;
  bool focused_ = true;
  Engine* previous_ = nullptr;
};

// Opens a construction batch for its lifetime.
class ConstructionScope {
 public:
  ConstructionScope() { Engine::current().beginConstruction(); }
  ~ConstructionScope() { Engine::current().endConstruction(); }
  ConstructionScope(const ConstructionScope&) = delete;
  ConstructionScope& operator=(const ConstructionScope&) = delete;
};

}  // namespace engine
