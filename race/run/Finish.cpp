#include "race/run/Finish.h"

#include <algorithm>

#include "race/screens/FinishScreen.h"
#include "vehicle/run/PlayerSetup.h"

void Finish::start() { startRoutine(Register(this), "RegisterFinish"); }

engine::Routine Finish::Register(Finish* self) {
  co_await engine::waitUntil([] { return PlayerSetup::Instance.get() != nullptr; });
  PlayerSetup& setup = *PlayerSetup::Instance;
  setup.Finishes.emplace_back(self);
  self->_observers = &setup.Observers;
}

void Finish::StopShowingFinishScreen() {
  FinishScreen::TrackFinished = false;
  if (_showFinishScreen.running()) _showFinishScreen.stop();
  _showFinishScreen = {};
}

void Finish::AddObserver(IResetObserver* observer) { _observers->push_back(observer); }

void Finish::RemoveObserver(IResetObserver* observer) {
  auto it = std::find(_observers->begin(), _observers->end(), observer);
  if (it != _observers->end()) _observers->erase(it);
}

void Finish::NotifyObservers() {
  std::vector<IResetObserver*> list = *_observers;
  for (IResetObserver* o : list) o->UpdateObserver();
}
