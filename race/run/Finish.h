#pragma once
// A finish trigger of the track, a split label of its own. Every finish trigger shares the car set-up's list of finish observers.
#include <vector>

#include "engine/routines/Routine.h"
#include "race/run/CheckpointTimer.h"
#include "race/run/ResetObserver.h"

class Finish : public ITrackFrameTimer, public IResetObservable {
 public:
  // Clears the finished flag and stops the finish screen this trigger started (every full reset).
  void StopShowingFinishScreen();

  void AddObserver(IResetObserver* observer) override;
  void RemoveObserver(IResetObserver* observer) override;
  void NotifyObservers() override;

  void start() override;

 private:
  static engine::Routine Register(Finish* self);
  std::vector<IResetObserver*> _ownObservers;
  std::vector<IResetObserver*>* _observers = &_ownObservers;
  engine::RoutineHandle _showFinishScreen;
};
