#include "core/data/StateBox.h"

#include <exception>

#include "engine/base/Log.h"
#include "engine/base/Object.h"
#include "engine/runtime/Time.h"

struct StateBox::State {
  Method method;
  engine::Ptr<engine::Component> target;
  engine::RoutineHandle handle;  // the box's own routine, which steps the wrapped one
  float time = 0;                // game time of the last step
  bool moveNext = false;
};

namespace {
using engine::Routine;
using engine::RoutineEntry;
using engine::RoutineWait;

// Owns the wrapped routine's frame, so stopping the box frees it.
struct OwnedRoutine {
  Routine::Handle h;
  explicit OwnedRoutine(Routine::Handle handle) : h(handle) {}
  OwnedRoutine(const OwnedRoutine&) = delete;
  ~OwnedRoutine() {
    if (h) h.destroy();
  }
};

// The awaiters hold plain pointers only: awaiter temporaries that own resources are not safe with
// every compiler's coroutines.

// Hands the running routine's scheduler entry to the wrapped routine, without suspending.
struct ShareEntry {
  Routine::Handle wrapped;
  bool await_ready() const noexcept { return false; }
  bool await_suspend(Routine::Handle h) {
    wrapped.promise().entry = h.promise().entry;
    return false;
  }
  void await_resume() const noexcept {}
};

// Suspends with the wait the wrapped routine chose (its times already made absolute).
struct TakeWait {
  Routine::Handle wrapped;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) { h.promise().wait = wrapped.promise().wait; }
  void await_resume() const noexcept {}
};

Routine driveBox(std::shared_ptr<StateBox::State> s, Routine::Handle wrapped) {
  OwnedRoutine inner(wrapped);
  // Child routines the wrapped one awaits hang off this entry, so they stop with the box.
  co_await ShareEntry{inner.h};
  for (;;) {
    s->time = engine::Time::time();
    inner.h.resume();
    if (inner.h.done()) {
      s->moveNext = false;
      if (auto error = inner.h.promise().error) std::rethrow_exception(error);
      co_return;
    }
    s->moveNext = true;
    co_await TakeWait{inner.h};
  }
}

Routine afterDelay(std::function<void()> method, float delay) {
  co_await engine::waitSeconds(delay);
  method();
}
Routine afterDelayWith(std::function<void(const engine::MessageArgs&)> method, engine::MessageArgs argv, float delay) {
  co_await engine::waitSeconds(delay);
  method(argv);
}
Routine atEndOfFrame(std::function<void(const engine::MessageArgs&)> method, engine::MessageArgs argv) {
  co_await engine::endOfFrame();
  method(argv);
}
}  // namespace

StateBox::StateBox(Method method) : state_(std::make_shared<State>()) {
  state_->target = engine::Ptr<engine::Component>(method.target);
  state_->method = std::move(method);
}

StateBox StateBox::Start(Method method) {
  StateBox box(std::move(method));
  box.Run();
  return box;
}

void StateBox::Run() {
  Stop();
  engine::Component* target = state_->target.get();
  if (!target || !state_->method.make) {
    engine::Log::warning("StateBox: \"" + state_->method.name + "\" has no live target to run on");
    return;
  }
  Routine fresh = state_->method.make();
  if (!fresh.valid()) return;
  state_->handle = target->startRoutine(driveBox(state_, fresh.release()), state_->method.name);
}

void StateBox::Stop() {
  if (state_->target.get()) state_->handle.stop();
  state_->handle = {};
}

bool StateBox::WatchDog(float delta) {
  if (!state_->moveNext) return true;
  if (engine::Time::time() - state_->time > delta) {
    Run();
    return false;
  }
  return true;
}

bool StateBox::Alive() const { return state_->moveNext; }
float StateBox::LastTime() const { return state_->time; }

engine::RoutineWait::Kind StateBox::Current() const {
  auto entry = state_->handle.entry();
  if (!entry || entry->done || !entry->handle) return RoutineWait::Kind::None;
  return entry->handle.promise().wait.kind;
}

const StateBox::Method& StateBox::method() const { return state_->method; }

std::size_t StateBox::Hash() const {
  return std::hash<const void*>()(state_->method.target) ^ (std::hash<std::string>()(state_->method.name) << 1);
}

engine::RoutineHandle StateBox::Execute(engine::Component& target, std::function<void()> method, float delay) {
  return target.startRoutine(afterDelay(std::move(method), delay));
}

engine::RoutineHandle StateBox::Execute(engine::Component& target, std::function<void(const engine::MessageArgs&)> method,
                                        engine::MessageArgs argv, float delay) {
  return target.startRoutine(afterDelayWith(std::move(method), std::move(argv), delay));
}

engine::RoutineHandle StateBox::ExecuteEndOfFrame(engine::Component& target,
                                                  std::function<void(const engine::MessageArgs&)> method,
                                                  engine::MessageArgs argv, float) {
  return target.startRoutine(atEndOfFrame(std::move(method), std::move(argv)));
}
