/*
 * Passes the run clock's ticks to a split label until the label is frozen or the run is finished,
 * and zeroes the label on a reset. A checkpoint waits for the car set-up and its resetter, joins
 * both observer lists, and only then subscribes to the clock. Destruction takes it out of those
 * lists again.
 */
#include "race/run/CheckpointTimer.h"

#include "engine/base/Text.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Graphic.h"
#include "race/run/TrackTimer.h"
#include "race/screens/FinishScreen.h"
#include "vehicle/run/PlayerSetup.h"

void ITrackFrameTimer::UpdateCheckpointTimer(float time) {
  // Returning before _curTime is written preserves the crossing time: frozen at 61.5, a tick of 70
  // changes neither the label nor _curTime.
  if (_isStoped || FinishScreen::TrackFinished) return;
  _curTime = time;
  if (auto* label = _timerText.get()) label->text = engine::text::timeText(time);
}

std::string ITrackFrameTimer::GetTimerValueString() const {
  auto* label = _timerText.get();
  return label ? label->text : std::string();
}

void ITrackFrameTimer::ResetTimer() {
  if (auto* trigger = _trigger.get()) trigger->setActive(true);
  _isStoped = false;
  if (auto* label = _timerText.get()) label->text = "00:00:00";
}

void CheckpointTimer::SetStoped(bool stopped) {
  _isStoped = stopped;
  if (auto* trigger = _trigger.get()) trigger->setActive(false);
}

void ITrackFrameTimer::RegisterTimer() {
  TrackTimer* clock = TrackTimer::Instance.get();
  if (!clock) return;
  // Ends with this trigger.
  clock->OnTimerTick.subscribe(*this, [this](float time) { UpdateCheckpointTimer(time); });
}

void CheckpointTimer::start() {
  engine::Scene* active = engine::Engine::current().scenes().activeScene();
  if (active && active->name() == "LevelEditor") return;
  startRoutine(Register(this), "RegisterCheckpoint");
}

engine::Routine CheckpointTimer::Register(CheckpointTimer* self) {
  co_await engine::waitUntil([] { return PlayerSetup::Instance && PlayerSetup::Instance->GetResetter(); });
  PlayerSetup& setup = *PlayerSetup::Instance;
  setup.GetResetter()->AddObserver(self);
  setup.AddObserverToFinishes(self);
  self->_registered = true;
  self->RegisterTimer();
}

void CheckpointTimer::onDestroy() {
  PlayerSetup* setup = PlayerSetup::Instance.get();
  // Without _registered the wait never completed, so there is nothing to take out.
  if (!_registered || !setup) return;
  if (ResetVehicle* resetter = setup->GetResetter()) resetter->RemoveObserver(this);
  // The list stores raw pointers; one left behind would be called after destruction on the next
  // notification.
  std::erase(setup->Observers, static_cast<IResetObserver*>(this));
}
