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
using engine::RoutineWait;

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
  // The box's steps are the routine's own: the scheduler reports each one.
  state_->time = engine::Time::time();
  state_->moveNext = true;
  std::weak_ptr<State> weak = state_;
  state_->handle = target->startRoutine(std::move(fresh), state_->method.name, [weak](bool goesOn) {
    if (auto s = weak.lock()) {
      s->time = engine::Time::time();
      s->moveNext = goesOn;
    }
  });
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
