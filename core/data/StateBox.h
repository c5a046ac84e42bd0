#pragma once
// A restartable wrapper around a routine: the box runs the routine on its target component, notes the
// game time of every step, and a watchdog restarts it from a fresh routine when it stalls. Copies of a
// box share one state. Also delayed calls on a component.
#include <functional>
#include <memory>
#include <string>

#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"

class StateBox {
 public:
  // The callback that makes a fresh routine, with the component that runs it; a callback is known by
  // its target and name (two boxes of the same callback are equal).
  struct Method {
    engine::Component* target = nullptr;
    std::string name;
    std::function<engine::Routine()> make;
    bool operator==(const Method& o) const { return target == o.target && name == o.name; }
  };

  explicit StateBox(Method method);
  StateBox(engine::Component& target, std::string name, std::function<engine::Routine()> make)
      : StateBox(Method{&target, std::move(name), std::move(make)}) {}

  // A new box for the callback, started with Run.
  static StateBox Start(Method method);

  // Stops this box's routine, takes a fresh one from the callback and runs it on the target.
  void Run();
  void Stop();
  // True when nothing was done: the routine has ended, or stepped within `delta` seconds of game time.
  // Otherwise restarts it with Run and returns false.
  bool WatchDog(float delta);

  bool Alive() const;      // the routine had a further step at its last step
  float LastTime() const;  // game time of the last step
  // The wait the routine is in (None when it is not running).
  engine::RoutineWait::Kind Current() const;
  // Starts the routine again from its beginning.
  void Reset() { Run(); }

  // On the target: waits `delay` seconds of game time, then calls the action.
  static engine::RoutineHandle Execute(engine::Component& target, std::function<void()> method, float delay);
  static engine::RoutineHandle Execute(engine::Component& target, std::function<void(const engine::MessageArgs&)> method,
                                       engine::MessageArgs argv, float delay);
  // Waits until the end of the current frame, then calls; the delay has no effect.
  static engine::RoutineHandle ExecuteEndOfFrame(engine::Component& target,
                                                 std::function<void(const engine::MessageArgs&)> method,
                                                 engine::MessageArgs argv, float delay);

  bool operator==(const StateBox& o) const { return method() == o.method(); }
  bool operator==(const Method& m) const { return method() == m; }
  operator const Method&() const { return method(); }
  const Method& method() const;
  std::size_t Hash() const;

  struct State;

 private:
  std::shared_ptr<State> state_;
};

template <>
struct std::hash<StateBox> {
  std::size_t operator()(const StateBox& b) const { return b.Hash(); }
};
