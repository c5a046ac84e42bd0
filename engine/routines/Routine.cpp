#include "engine/routines/Routine.h"

#include <algorithm>
#include <exception>

#include "engine/base/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Component.h"

namespace engine {

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (h_) h_.destroy();
    h_ = o.h_;
    o.h_ = nullptr;
  }
  return *this;
}

Routine::~Routine() {
  if (h_) h_.destroy();  // never started
}

bool Routine::ChildAwaiter::await_suspend(Handle parent) {
  auto pe = parent.promise().entry.lock();
  if (!pe || !pe->host) return false;
  auto child_entry = Engine::current().routines().startEntry(*pe->host, child.release(), pe->name);
  if (child_entry->done) return false;  // ended within its first step: go on at once
  child_entry->parent = pe;
  RoutineWait w;
  w.kind = RoutineWait::Kind::Routine;
  w.child = child_entry;
  parent.promise().wait = std::move(w);
  return true;
}

bool RoutineHandle::running() const {
  auto e = entry_.lock();
  return e && !e->done;
}

void RoutineHandle::stop() {
  if (auto e = entry_.lock())
    if (Engine* eng = Engine::tryCurrent()) eng->routines().stop(*e);
}

const std::string& RoutineHandle::name() const {
  static const std::string empty;
  auto e = entry_.lock();
  return e ? e->name : empty;
}

bool RoutineHandle::Awaiter::await_ready() const noexcept {
  auto e = entry.lock();
  return !e || e->done;
}

void RoutineHandle::Awaiter::await_suspend(Routine::Handle h) {
  RoutineWait w;
  w.kind = RoutineWait::Kind::Routine;
  w.child = entry.lock();
  h.promise().wait = std::move(w);
}

void WaitAwaiter::await_suspend(Routine::Handle h) {
  TimeState& t = Engine::current().time();
  RoutineWait w = std::move(wait);
  if (w.kind == RoutineWait::Kind::Seconds) w.until += t.time;
  if (w.kind == RoutineWait::Kind::RealSeconds) w.until += t.unscaledTime;
  if (w.kind == RoutineWait::Kind::NextFrame) w.frame = t.frameCount;
  h.promise().wait = std::move(w);
}

WaitAwaiter waitSeconds(float seconds) {
  RoutineWait w;
  w.kind = RoutineWait::Kind::Seconds;
  w.until = seconds;
  return {std::move(w)};
}

WaitAwaiter waitRealSeconds(float seconds) {
  RoutineWait w;
  w.kind = RoutineWait::Kind::RealSeconds;
  w.until = seconds;
  return {std::move(w)};
}

WaitAwaiter nextFrame() {
  RoutineWait w;
  w.kind = RoutineWait::Kind::NextFrame;
  return {std::move(w)};
}

WaitAwaiter endOfFrame() {
  RoutineWait w;
  w.kind = RoutineWait::Kind::EndOfFrame;
  return {std::move(w)};
}

WaitAwaiter waitUntil(std::function<bool()> condition) {
  RoutineWait w;
  w.kind = RoutineWait::Kind::Until;
  w.condition = std::move(condition);
  return {std::move(w)};
}

WaitAwaiter waitWhile(std::function<bool()> condition) {
  return waitUntil([c = std::move(condition)] { return !c(); });
}

RoutineScheduler::~RoutineScheduler() { stopEverything(); }

RoutineHandle RoutineScheduler::start(Component& host, Routine routine, std::string name, RoutineStepObserver onStep) {
  auto e = startEntry(host, routine.release(), std::move(name), std::move(onStep));
  return RoutineHandle(e);
}

std::shared_ptr<RoutineEntry> RoutineScheduler::startEntry(Component& host, Routine::Handle h, std::string name,
                                                           RoutineStepObserver onStep) {
  auto e = std::make_shared<RoutineEntry>();
  e->host = &host;
  e->onStep = std::move(onStep);
  e->hostLife = host.lifeToken();
  e->name = std::move(name);
  e->handle = h;
  h.promise().entry = e;
  entries_.push_back(e);
  std::erase_if(host.routines_, [](auto& own) { return own->done; });
  host.routines_.push_back(e);
  step(e);
  return e;
}

void RoutineScheduler::step(const std::shared_ptr<RoutineEntry>& e) {
  if (e->done || !e->handle) return;
  e->running = true;
  e->handle.resume();
  e->running = false;
  if (e->onStep) {
    bool goesOn = !e->handle.done() && !e->destroyAfterRun;
    try {
      e->onStep(goesOn);
    } catch (const std::exception& ex) {
      Log::exception("routine \"" + e->name + "\" step observer: " + ex.what());
    }
  }
  if (e->destroyAfterRun) {
    e->handle.destroy();
    e->handle = nullptr;
    return;
  }
  if (e->handle.done()) finish(*e);
}

void RoutineScheduler::finish(RoutineEntry& e) {
  if (auto err = e.handle.promise().error) {
    try {
      std::rethrow_exception(err);
    } catch (const std::exception& ex) {
      Log::exception("routine \"" + e.name + "\": " + ex.what());
    } catch (...) {
      Log::exception("routine \"" + e.name + "\": unknown exception");
    }
  }
  e.done = true;
  e.handle.destroy();
  e.handle = nullptr;
}

void RoutineScheduler::stop(RoutineEntry& e) {
  if (e.done) return;
  e.done = true;
  // A routine waiting on a child takes the child with it.
  if (e.handle && e.handle.promise().wait.kind == RoutineWait::Kind::Routine) {
    if (auto& child = e.handle.promise().wait.child; child && child->parent.lock().get() == &e) stop(*child);
  }
  if (!e.handle) return;
  if (e.running) {
    e.destroyAfterRun = true;
  } else {
    e.handle.destroy();
    e.handle = nullptr;
  }
}

void RoutineScheduler::stopAll(Component& host) {
  auto own = std::move(host.routines_);
  host.routines_.clear();
  for (auto& e : own) stop(*e);
}

void RoutineScheduler::stopNamed(Component& host, const std::string& name) {
  auto own = host.routines_;
  for (auto& e : own)
    if (e->name == name) stop(*e);
}

void RoutineScheduler::stopEverything() {
  auto copy = entries_;
  for (auto& e : copy) stop(*e);
  entries_.clear();
}

size_t RoutineScheduler::runningCount() const {
  return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(), [](auto& e) { return !e->done; }));
}

std::vector<std::shared_ptr<RoutineEntry>> RoutineScheduler::entriesOf(const Component& host) const {
  std::vector<std::shared_ptr<RoutineEntry>> out;
  for (auto& e : host.routines_)
    if (!e->done) out.push_back(e);
  return out;
}

bool RoutineScheduler::ready(const RoutineEntry& e) const {
  const RoutineWait& w = e.handle.promise().wait;
  const TimeState& t = Engine::current().time();
  switch (w.kind) {
    case RoutineWait::Kind::None: return true;
    // The tolerance absorbs float seconds against double clocks: 0.1 s of 0.02 s frames is 5 frames.
    case RoutineWait::Kind::Seconds: return t.time >= w.until - 1e-6;
    case RoutineWait::Kind::RealSeconds: return t.unscaledTime >= w.until - 1e-6;
    case RoutineWait::Kind::NextFrame: return t.frameCount > w.frame;
    case RoutineWait::Kind::EndOfFrame: return false;
    case RoutineWait::Kind::Until: return !w.condition || w.condition();
    case RoutineWait::Kind::Routine: return !w.child || w.child->done;
  }
  return true;
}

void RoutineScheduler::resumeReady() {
  auto copy = entries_;
  for (auto& e : copy) {
    if (e->done || !e->handle) continue;
    if (e->hostLife.expired()) {
      stop(*e);
      continue;
    }
    bool go = false;
    try {
      go = ready(*e);
    } catch (const std::exception& ex) {
      Log::exception("routine \"" + e->name + "\" wait: " + ex.what());
      stop(*e);
      continue;
    }
    if (go) step(e);
  }
  std::erase_if(entries_, [](auto& e) { return e->done; });
}

void RoutineScheduler::resumeEndOfFrame() {
  auto copy = entries_;
  for (auto& e : copy) {
    if (e->done || !e->handle || e->hostLife.expired()) continue;
    if (e->handle.promise().wait.kind == RoutineWait::Kind::EndOfFrame) step(e);
  }
  std::erase_if(entries_, [](auto& e) { return e->done; });
}

}  // namespace engine
