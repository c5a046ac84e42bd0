#pragma once
// Resumable routines as C++20 coroutines. A routine is a function returning Routine that co_awaits waits:
//
//   Routine Blink(Light* l) { for (;;) { l->toggle(); co_await waitSeconds(0.5f); } }
//   host.startRoutine(Blink(light), "blink");
//
// A routine runs at once up to its first wait, then the frame loop resumes it when the wait is over.
// It ends when it returns, when stopped, or when its host component is destroyed or deactivated.
// Coroutine lambdas must not capture: their captures die with the lambda. Pass values as parameters.
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Component;
struct RoutineEntry;

struct RoutineWait {
  enum class Kind { None, Seconds, RealSeconds, NextFrame, EndOfFrame, Until, Routine };
  Kind kind = Kind::None;
  double until = 0;  // Seconds: scaled time; RealSeconds: unscaled time
  int frame = 0;     // NextFrame: the frame that suspended
  std::function<bool()> condition;
  std::shared_ptr<RoutineEntry> child;
};

class Routine {
 public:
  struct promise_type {
    RoutineWait wait;
    std::exception_ptr error;
    std::weak_ptr<RoutineEntry> entry;
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = nullptr; }
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  ~Routine();

  bool valid() const { return static_cast<bool>(h_); }
  Handle release() {
    Handle h = h_;
    h_ = nullptr;
    return h;
  }

  // Awaiting a routine runs it as a child on the same host; the caller goes on when it ends.
  struct ChildAwaiter;
  ChildAwaiter operator co_await() &&;

 private:
  Handle h_;
};

struct Routine::ChildAwaiter {
  Routine child;
  bool await_ready() const noexcept { return !child.valid(); }
  bool await_suspend(Handle parent);
  void await_resume() const noexcept {}
};
inline Routine::ChildAwaiter Routine::operator co_await() && { return ChildAwaiter{std::move(*this)}; }

// A started routine.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::weak_ptr<RoutineEntry> e) : entry_(std::move(e)) {}
  bool running() const;  // started and neither ended nor stopped
  void stop();
  const std::string& name() const;
  std::shared_ptr<RoutineEntry> entry() const { return entry_.lock(); }

  struct Awaiter {
    std::weak_ptr<RoutineEntry> entry;
    bool await_ready() const noexcept;
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
  };
  Awaiter operator co_await() const { return Awaiter{entry_}; }

 private:
  std::weak_ptr<RoutineEntry> entry_;
};

// Waits. Seconds of scaled time stand still while the time scale is 0.
struct WaitAwaiter {
  RoutineWait wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};
WaitAwaiter waitSeconds(float seconds);
WaitAwaiter waitRealSeconds(float seconds);
WaitAwaiter nextFrame();
WaitAwaiter endOfFrame();
WaitAwaiter waitUntil(std::function<bool()> condition);
WaitAwaiter waitWhile(std::function<bool()> condition);

// Told after every step of a routine whether it goes on (false once it has ended).
using RoutineStepObserver = std::function<void(bool goesOn)>;

struct RoutineEntry {
  Component* host = nullptr;
  RoutineStepObserver onStep;
  std::weak_ptr<const void> hostLife;
  std::string name;
  Routine::Handle handle;
  bool done = false;
  bool running = false;  // inside a resume right now
  bool destroyAfterRun = false;
  std::weak_ptr<RoutineEntry> parent;
};

class RoutineScheduler {
 public:
  ~RoutineScheduler();
  RoutineHandle start(Component& host, Routine routine, std::string name = {}, RoutineStepObserver onStep = {});
  std::shared_ptr<RoutineEntry> startEntry(Component& host, Routine::Handle h, std::string name,
                                           RoutineStepObserver onStep = {});
  void stop(RoutineEntry& e);
  void stopAll(Component& host);
  void stopNamed(Component& host, const std::string& name);
  void resumeReady();  // the frame's routine phase
  void resumeEndOfFrame();
  void stopEverything();
  size_t runningCount() const;
  std::vector<std::shared_ptr<RoutineEntry>> entriesOf(const Component& host) const;

 private:
  void step(const std::shared_ptr<RoutineEntry>& e);
  void finish(RoutineEntry& e);
  bool ready(const RoutineEntry& e) const;
  std::vector<std::shared_ptr<RoutineEntry>> entries_;
};

}  // namespace engine
