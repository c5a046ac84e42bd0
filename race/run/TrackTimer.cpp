/*
 * Runs the clock of a track: counting up in a race, down from the configured time on other track
 * types. The mode is fixed in awake, update moves the time while counting is on, and listeners get
 * each change through OnTimerTick. When a countdown runs out, the finish screen is shown with the
 * drift score, and its callback starts the run again.
 */
#include "race/run/TrackTimer.h"

#include "core/config/CarConfig.h"
#include "core/config/ConfigContainer.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "race/run/TrackDataBus.h"
#include "race/screens/FinishScreen.h"
#include "vehicle/drift/DriftPointsCounter.h"
#include "vehicle/physics/OndrimaVehicleController.h"
#include "vehicle/run/PlayerSetup.h"

engine::Ptr<TrackTimer> TrackTimer::Instance;

namespace {
// Polled by the routines below, which must not touch PlayerSetup or its resetter before both
// exist.
bool carSetUp() {
  PlayerSetup* setup = PlayerSetup::Instance.get();
  return setup && setup->GetResetter();
}
}  // namespace

// Each mode keeps its own display object and destroys the other's, so the choice cannot be
// switched later.
void TrackTimer::awake() {
  Instance = this;
  if (TrackDataBus::Instance().Data.CustomData.TrackType != TrackType::Race) {
    _ds = ConfigContainer::GetConfigFile<DriftSettings>();
    _isDecremental = true;
    if (auto* race = _raceTime.get()) engine::GameObject::destroy(race);
    if (auto* drift = _driftTime.get()) drift->setActive(true);
  } else {
    _isDecremental = false;
    if (auto* race = _raceTime.get()) race->setActive(true);
    if (auto* drift = _driftTime.get()) engine::GameObject::destroy(drift);
  }
  startRoutine(RegisterReset(this), "RegisterReset");
}

// The car set-up comes once the level is built.
engine::Routine TrackTimer::RegisterReset(TrackTimer* self) {
  co_await engine::waitUntil(carSetUp);
  PlayerSetup::Instance->GetResetter()->AddObserver(self);
  // Remembers that the observer was added, as the timer may be destroyed while still waiting.
  self->_registered = true;
}

void TrackTimer::start() { startRoutine(StartRoutine(this), "TrackTimerStart"); }

engine::Routine TrackTimer::StartRoutine(TrackTimer* self) {
  if (self->_isDecremental) {
    self->_timer = self->DriftMapTimer();
    // The value is set at once but announced a frame later, so listeners that subscribe in between
    // still receive it.
    co_await engine::nextFrame();
    self->OnTimerTick.invoke(self->_timer);
  }
  co_await engine::waitUntil(carSetUp);
  PlayerSetup::Instance->AddObserverToFinishes(self);
}

void TrackTimer::onDestroy() {
  // A newer timer may have taken over Instance, which must then stay.
  if (Instance.raw() == this) Instance.reset();
  PlayerSetup* setup = PlayerSetup::Instance.get();
  if (!setup) return;
  if (_registered && setup->GetResetter()) setup->GetResetter()->RemoveObserver(this);
  std::erase(setup->Observers, static_cast<IResetObserver*>(this));
}

float TrackTimer::DriftMapTimer() const { return _ds ? static_cast<float>(_ds->DriftMapTimer) : 0.0f; }

void TrackTimer::update() {
  if (!_countingTime) return;
  if (!_isDecremental) {
    _timer += engine::Time::deltaTime();
  } else {
    _timer -= engine::Time::deltaTime();
    // Overshoot is cut off: 0.01 s left and a 0.016 s frame give -0.006, EndDrift sets 0, and
    // listeners are told 0.
    if (_timer < 0) EndDrift();
  }
  OnTimerTick.invoke(_timer);
}

void TrackTimer::EndDrift() {
  _timer = 0;
  // Stops update from counting on, so the end is handled once per countdown.
  _countingTime = false;
  Restarted = true;
  Tarvik::OndrimaVehicleController* svc = PlayerSetup::Instance ? PlayerSetup::Instance->GetSVC() : nullptr;
  if (svc) svc->StopDriftCounter(true);
  FinishScreen::TrackFinished = true;
  // The score stays 0 when there is no car controller or points counter.
  float score = 0;
  if (svc && svc->DPC) score = svc->DPC->GetCurrentScore();
  FinishScreen* screen = FinishScreen::Instance.get();
  if (!screen) {
    engine::Log::error("TrackTimer: the run has no finish screen");
    return;
  }
  // The callback runs later, when the timer may be gone, so it holds a handle and checks it rather
  // than using `this`.
  engine::Ptr<TrackTimer> self(this);
  _showFinishScreen = startRoutine(screen->ShowScreen(
                                       [self] {
                                         if (TrackTimer* t = self.get()) t->RestartDriftAfterFinish();
                                       },
                                       score),
                                   "ShowFinishScreen");
}

void TrackTimer::SetTimerValue(float seconds) {
  _timer = seconds;
  OnTimerTick.invoke(_timer);
}

void TrackTimer::ResetTimer() {
  if (_isDecremental) {
    // A reset can come while the finish screen is still up, so its routine is stopped before the
    // time is refilled.
    _showFinishScreen.stop();
    _showFinishScreen = {};
    FinishScreen::TrackFinished = false;
    _timer = DriftMapTimer();
  } else {
    _timer = 0;
  }
  OnTimerTick.invoke(_timer);
}

void TrackTimer::RestartDriftAfterFinish() {
  SetTimerValue(DriftMapTimer());
  FinishScreen::TrackFinished = false;
  if (PlayerSetup* setup = PlayerSetup::Instance.get()) setup->ResetStart();
}
