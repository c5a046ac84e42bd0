#include "engine/scene/Component.h"

#include <algorithm>
#include <exception>

#include "engine/base/Guard.h"
#include "engine/base/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {

Routine invokeRoutine(Component* self, std::string name, float delay, float repeat) {
  co_await waitSeconds(delay);
  for (;;) {
    self->receiveMessage(name, {});
    if (repeat < 0.0f) co_return;
    co_await waitSeconds(repeat);
  }
}

std::string invokeName(std::string_view name) { return "invoke:" + std::string(name); }
}  // namespace

Component::Component() = default;

Component::~Component() {
  if (Engine* e = Engine::tryCurrent()) {
    e->routines().stopAll(*this);
    e->unregisterComponent(this);
  }
}

Transform& Component::transform() const { return gameObject_->transform(); }
const std::string& Component::tag() const { return gameObject_->tag(); }

void Component::setEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  refreshLive();
}

void Component::refreshLive() {
  if (!gameObject_ || destroyCallbacksDone_) return;
  Engine& engine = Engine::current();
  if (engine.constructing() && !awoken_) {
    if (!queuedWake_) {
      queuedWake_ = true;
      engine.pendingWake_.push_back(this);
    }
    return;
  }
  bool objectActive = gameObject_->activeInHierarchy();
  if (objectActive && !awoken_) {
    awoken_ = true;
    Ptr<Component> self(this);
    guarded("awake", [&] { awake(); });
    if (!self) return;  // destroyed itself in awake
    objectActive = gameObject_->activeInHierarchy();
  }
  bool should = enabled_ && objectActive && !destroyCallbacksDone_;
  if (should && !live_) {
    live_ = true;
    if (!started_) engine.pendingStart_.push_back(this);
    guarded("onEnable", [&] { onEnable(); });
  } else if (!should && live_) {
    live_ = false;
    guarded("onDisable", [&] { onDisable(); });
  }
}

void Component::runDestroyCallbacks() {
  if (destroyCallbacksDone_) return;
  destroyCallbacksDone_ = true;
  if (live_) {
    live_ = false;
    guarded("onDisable", [&] { onDisable(); });
  }
  if (awoken_) guarded("onDestroy", [&] { onDestroy(); });
  if (Engine* e = Engine::tryCurrent()) e->routines().stopAll(*this);
  markDestroyed();
}

void Component::handleMessage(std::string name, MessageHandler handler) {
  for (auto& [n, h] : handlers_)
    if (n == name) {
      h = std::move(handler);
      return;
    }
  handlers_.emplace_back(std::move(name), std::move(handler));
}

bool Component::hasMessage(std::string_view name) const {
  return std::any_of(handlers_.begin(), handlers_.end(), [&](auto& p) { return p.first == name; });
}

bool Component::receiveMessage(std::string_view name, const MessageArgs& args) {
  for (auto& [n, h] : handlers_)
    if (n == name) {
      MessageHandler copy = h;  // the handler may replace itself
      guarded("message", [&] { copy(args); });
      return true;
    }
  return false;
}

RoutineHandle Component::startRoutine(Routine routine, std::string name, RoutineStepObserver onStep) {
  if (!routine.valid()) return {};
  if (!gameObject_ || !gameObject_->activeInHierarchy() || destroyCallbacksDone_) {
    Log::warning("Routine \"" + name + "\" not started: its object is inactive");
    return {};
  }
  return Engine::current().routines().start(*this, std::move(routine), std::move(name), std::move(onStep));
}

void Component::stopRoutine(const RoutineHandle& handle) {
  if (auto e = handle.entry(); e && e->host == this) Engine::current().routines().stop(*e);
}

void Component::stopRoutine(std::string_view name) {
  Engine::current().routines().stopNamed(*this, std::string(name));
}

void Component::stopAllRoutines() { Engine::current().routines().stopAll(*this); }

void Component::invoke(std::string name, float delaySeconds) {
  std::string rn = invokeName(name);
  startRoutine(invokeRoutine(this, std::move(name), delaySeconds, -1.0f), std::move(rn));
}

void Component::invokeRepeating(std::string name, float delaySeconds, float repeatSeconds) {
  std::string rn = invokeName(name);
  startRoutine(invokeRoutine(this, std::move(name), delaySeconds, std::max(0.0f, repeatSeconds)), std::move(rn));
}

void Component::cancelInvoke(std::string_view name) { stopRoutine(invokeName(name)); }

void Component::cancelInvoke() {
  auto& sched = Engine::current().routines();
  for (auto& e : sched.entriesOf(*this))
    if (e->name.rfind("invoke:", 0) == 0) sched.stop(*e);
}

bool Component::isInvoking(std::string_view name) const {
  std::string rn = invokeName(name);
  for (auto& e : Engine::current().routines().entriesOf(*this))
    if (!e->done && e->name == rn) return true;
  return false;
}

}  // namespace engine
