#pragma once
// A finish trigger of the track, a split label of its own. The car's body entering it ends a race run and
// opens the finish screen. Every finish trigger shares the car set-up's list of finish observers.
#include <vector>

#include "engine/routines/Routine.h"
#include "race/run/CheckpointTimer.h"
#include "race/run/ResetObserver.h"

class Finish : public ITrackFrameTimer, public IResetObservable {
 public:
  // Clears the finished flag and stops the finish screen this trigger started (every full reset).
  void StopShowingFinishScreen();
  // The finish screen's restart: a full restart, then this label live again.
  void Restart();

  void AddObserver(IResetObserver* observer) override;
  void RemoveObserver(IResetObserver* observer) override;
  void NotifyObservers() override;

  void start() override;
  void onTriggerEnter(engine::Collider& other) override;

 private:
  static engine::Routine Register(Finish* self);
  std::vector<IResetObserver*> _ownObservers;
  std::vector<IResetObserver*>* _observers = &_ownObservers;
  engine::RoutineHandle _showFinishScreen;
};
