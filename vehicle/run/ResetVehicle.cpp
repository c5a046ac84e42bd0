/*
 * Returns the car and the run's shared displays to the start of an attempt, and keeps the
 * observers to be told about it. Reset does not tell them itself: the caller runs Reset first and
 * NotifyObservers after it. Parts that are absent are skipped, so a run without a car can still be
 * reset.
 */
#include "vehicle/run/ResetVehicle.h"

#include <algorithm>

#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Selectable.h"
#include "race/ghosts/ShadowRunnerRecorder.h"
#include "race/records/CheckpointRecord.h"
#include "race/run/CheckpointRestarter.h"
#include "race/run/Finish.h"
#include "vehicle/physics/OndrimaVehicleController.h"
#include "vehicle/run/PlayerSetup.h"

ResetVehicle::ResetVehicle(engine::Transform* start, Tarvik::OndrimaVehicleController* svc) : _start(start), _svc(svc) {
  if (svc) _rigidbody = svc->getComponent<engine::Rigidbody>();
}

void ResetVehicle::AddObserver(IResetObserver* observer) { _observers.push_back(observer); }

// Takes out the first match only; an unknown observer is ignored.
void ResetVehicle::RemoveObserver(IResetObserver* observer) {
  auto it = std::find(_observers.begin(), _observers.end(), observer);
  if (it != _observers.end()) _observers.erase(it);
}

void ResetVehicle::NotifyObservers() {
  // An observer may register or leave while it resets.
  std::vector<IResetObserver*> list = _observers;
  // Walking the copy means an observer added now waits for the next round, while one removed now
  // is still called in this one and has to stay alive until then.
  for (IResetObserver* o : list) o->UpdateObserver();
}

void ResetVehicle::Reset() {
  IsResettingFromCheckpoint = false;
  if (PlayerSetup* setup = PlayerSetup::Instance.get())
    for (auto& finish : setup->Finishes)
      if (Finish* f = finish.get()) f->StopShowingFinishScreen();
  Tarvik::OndrimaVehicleController* svc = _svc.get();
  if (svc) {
    if (auto* recorder = svc->getComponent<ShadowRunnerRecorder>()) recorder->Init();
    if (engine::Slider* slider = svc->GetSlider()) slider->setValue(0);
  }
  if (engine::Rigidbody* rb = _rigidbody.get()) {
    // Cleared so that the old motion does not return when the countdown releases the car.
    rb->setVelocity({});
    rb->setAngularVelocity({});
    rb->setKinematic(true);
    if (_start) {
      rb->setPosition(_start->position());
      rb->setRotation(_start->rotation());
    }
  }
  if (CheckpointRecord* splits = CheckpointRecord::Instance.get()) splits->HideAllDeltas();
  if (CheckpointRestarter* rewind = CheckpointRestarter::Instance.get()) rewind->SetLastCpnt(nullptr);
}
