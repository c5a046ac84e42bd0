#pragma once
// A component: behaviour attached to a scene object. The engine calls, in this order over a component's
// life: awake (creation), onEnable, start (before its first frame), then each frame update, each physics
// step fixedUpdate, lateUpdate; onDisable and onDestroy at (end-of-frame) destruction.
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/Object.h"
#include "engine/routines/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Collision;  // physics layer
class Collider;   // physics layer

using MessageArgs = std::vector<std::any>;
using MessageHandler = std::function<void(const MessageArgs&)>;

class Component : public Object {
 public:
  Component();
  ~Component() override;

  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const;
  const std::string& tag() const;

  bool enabled() const { return enabled_; }
  void setEnabled(bool on);
  // Enabled and on an object active in the hierarchy, and woken.
  bool isActiveAndEnabled() const { return live_; }

  template <class T>
  T* getComponent() const;

  // Callbacks; override what the component needs.
  virtual void awake() {}
  virtual void onEnable() {}
  virtual void start() {}
  virtual void update() {}
  virtual void fixedUpdate() {}
  virtual void lateUpdate() {}
  virtual void onDisable() {}
  virtual void onDestroy() {}
  virtual void onApplicationFocus(bool focused) {}
  virtual void onApplicationPause(bool paused) {}
  virtual void onCollisionEnter(const Collision&) {}
  virtual void onCollisionStay(const Collision&) {}
  virtual void onCollisionExit(const Collision&) {}
  virtual void onTriggerEnter(Collider&) {}
  virtual void onTriggerStay(Collider&) {}
  virtual void onTriggerExit(Collider&) {}

  // Calls by method name: a component announces the messages it takes.
  void handleMessage(std::string name, MessageHandler handler);
  bool hasMessage(std::string_view name) const;
  // Calls the named handler; false when this component has none.
  bool receiveMessage(std::string_view name, const MessageArgs& args);

  // Routines hosted by this component; they end when it is destroyed or its object deactivated.
  RoutineHandle startRoutine(Routine routine, std::string name = {}, RoutineStepObserver onStep = {});
  void stopRoutine(const RoutineHandle& handle);
  void stopRoutine(std::string_view name);
  void stopAllRoutines();

  // Delayed calls of a named message, on scaled time.
  void invoke(std::string name, float delaySeconds);
  void invokeRepeating(std::string name, float delaySeconds, float repeatSeconds);
  void cancelInvoke(std::string_view name);
  void cancelInvoke();
  bool isInvoking(std::string_view name) const;

 private:
  friend class GameObject;
  friend class Engine;
  friend class SceneManager;
  friend class RoutineScheduler;
  void refreshLive();
  void runDestroyCallbacks();

  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool live_ = false;     // onEnable seen and onDisable not yet
  bool started_ = false;
  bool destroyCallbacksDone_ = false;
  bool queuedWake_ = false;
  size_t registryIndex_ = static_cast<size_t>(-1);
  std::vector<std::pair<std::string, MessageHandler>> handlers_;
  // The routines this component hosts, so stopping them never walks the whole scene's.
  std::vector<std::shared_ptr<RoutineEntry>> routines_;
};

}  // namespace engine
