/*
 * Ends the run when the car's body first enters a finish trigger outside a rewind. The shared
 * TrackFinished flag then freezes the split labels and shuts out the other finish triggers until a
 * reset clears it. Each trigger registers once the car set-up exists.
 */
#include "race/run/Finish.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "race/records/CheckpointRecord.h"
#include "race/screens/FinishScreen.h"
#include "race/screens/RaceScoreController.h"
#include "vehicle/GameLayers.h"
#include "vehicle/run/PlayerSetup.h"

void Finish::start() { startRoutine(Register(this), "RegisterFinish"); }

engine::Routine Finish::Register(Finish* self) {
  co_await engine::waitUntil([] { return PlayerSetup::Instance.get() != nullptr; });
  PlayerSetup& setup = *PlayerSetup::Instance;
  setup.Finishes.emplace_back(self);
  // Until now the pointer aims at the trigger's own list; from here on, adding, removing and
  // notifying through any registered finish work on the one list in the car set-up.
  self->_observers = &setup.Observers;
  self->RegisterTimer();
}

void Finish::onTriggerEnter(engine::Collider& other) {
  if (other.gameObject().layer() != GameLayers::CarBody || FinishScreen::TrackFinished) return;
  PlayerSetup* setup = PlayerSetup::Instance.get();
  if (setup && setup->GetResetter() && setup->GetResetter()->IsResettingFromCheckpoint) return;
  // Raised before the results are prepared: the flag stops further ticks, so the _curTime handed
  // to the finish screen stays the crossing time.
  FinishScreen::TrackFinished = true;
  if (CheckpointRecord* splits = CheckpointRecord::Instance.get()) splits->UpdateRecordPostFinish();
  if (RaceScoreController* standings = RaceScoreController::Instance.get()) standings->ShowDeltasOnFinish();
  FinishScreen* screen = FinishScreen::Instance.get();
  if (!screen) {
    engine::Log::error("Finish: the run has no finish screen");
    return;
  }
  // The restart callback may outlive this trigger, so it checks the pointer first.
  engine::Ptr<Finish> self(this);
  _showFinishScreen = startRoutine(screen->ShowScreen(
                                       [self] {
                                         if (Finish* f = self.get()) f->Restart();
                                       },
                                       _curTime),
                                   "ShowFinishScreen");
}

void Finish::StopShowingFinishScreen() {
  FinishScreen::TrackFinished = false;
  if (_showFinishScreen.running()) _showFinishScreen.stop();
  _showFinishScreen = {};
}

void Finish::Restart() {
  FinishScreen::TrackFinished = false;
  if (PlayerSetup* setup = PlayerSetup::Instance.get()) setup->ResetStart();
  // A finish is not a reset observer itself, so it zeroes its own label.
  ResetTimer();
}

void Finish::AddObserver(IResetObserver* observer) { _observers->push_back(observer); }

void Finish::RemoveObserver(IResetObserver* observer) {
  auto it = std::find(_observers->begin(), _observers->end(), observer);
  if (it != _observers->end()) _observers->erase(it);
}

void Finish::NotifyObservers() {
  // Walking a copy lets an observer join or leave the list during its update without breaking the
  // loop.
  std::vector<IResetObserver*> list = *_observers;
  for (IResetObserver* o : list) o->UpdateObserver();
}
