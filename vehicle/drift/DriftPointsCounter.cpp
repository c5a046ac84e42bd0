/*
 * Keeps the drift score: the car's motion becomes points at fixed ticks, and they are banked when
 * the drift ends. CountPoints feeds Tick, which starts a drift, adds its points and ends it after
 * a time without any. Driftpoints add a fixed score and fill a gauge, and a full gauge raises the
 * multiplier that EndRoutine applies. Fill and end run as routines on the host component, so ticks
 * can arrive between their steps; InDrift, _countPoints and _regDpoints decide what is accepted
 * then.
 */
#include "vehicle/drift/DriftPointsCounter.h"

#include <cmath>

#include "core/config/CarConfig.h"
#include "core/config/ConfigContainer.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "race/records/SaveLoadSystem.h"
#include "race/run/TrackTimer.h"
#include "race/screens/RaceScoreController.h"

namespace {

// Without the designer's asset the counter still runs, on the record's own defaults.
const DriftSettings& FallbackSettings() {
  static const DriftSettings settings;
  return settings;
}

}  // namespace

DriftPointsCounter::DriftPointsCounter(engine::Component& host, const DriftHud& hud) : _svc(&host) {
  _driftCounter = hud.DriftCounter;
  if (hud.DriftCounter) {
    // The first two children with a label: the points, then the multiplier.
    for (engine::Transform* child : hud.DriftCounter->transform().children()) {
      auto* label = child->gameObject().getComponent<engine::Text>();
      if (!label) continue;
      if (!_pointsText) _pointsText = label;
      else if (!_multiplier) _multiplier = label;
    }
    // Zero scale is the hidden state that HudHidden tests for; Tick scales the HUD up once there
    // are points.
    hud.DriftCounter->transform().setLocalScale(engine::Vector3::zero());
  }
  if (hud.Score) {
    if (auto* label = hud.Score->getComponentInChildren<engine::Text>(true)) {
      _score = label;
      label->gameObject().setActive(false);
    }
  }
  _fill = hud.Fill;
  _fillGradient = hud.FillGradient;
  _ds = ConfigContainer::GetConfigFile<DriftSettings>();
  if (!_ds) {
    engine::Log::error("DriftPointsCounter: no DriftSettings, drift scoring uses the default settings");
    _ds = &FallbackSettings();
  }
}

DriftPointsCounter::~DriftPointsCounter() {
  // Routines that outlive the counter on its host would reach a dead counter.
  _fillProcess.stop();
  for (auto& end : _endProcesses) end.stop();
  _hudScale.kill();
}

void DriftPointsCounter::CountPoints(const DriftScoring::CarState& car, float frameSeconds) {
  int ticks = _ticks.Advance(frameSeconds);
  if (ticks == 0) return;
  float angle = DriftScoring::SlidingAngle(car.forward, car.velocity, car.localVelocity.z);
  float speed = DriftScoring::PlanarSpeed(car.localVelocity);
  // A long frame may hold several ticks; they share the speed and angle measured once above.
  for (int i = 0; i < ticks; ++i) Tick(car, speed, angle);
}

void DriftPointsCounter::Tick(const DriftScoring::CarState& car, float planarSpeed, float slidingAngle) {
  if (car.isDrifting && !InDrift && car.grounded) StartDrift();

  if (InDrift && _countPoints && car.grounded) {
    float points = DriftScoring::TickPoints(*_ds, planarSpeed, slidingAngle);
    _curEarnedPoints = points;
    _curDriftPoints += points;
    ShowPoints();
    if (_curDriftPoints > 0 && HudHidden()) ScaleHud(1, 0.5f);
  } else {
    _curEarnedPoints = 0;
    _prevEarnedPoints = 0;
  }

  // On the ground it takes two ticks in a row without points to count as idle. The branch above
  // clears the previous value too, so in the air idling begins at once.
  if (InDrift && _curEarnedPoints == 0 && _prevEarnedPoints == 0) {
    _drivingWoutPoints += static_cast<float>(DriftScoring::kTickSeconds);
    if (_drivingWoutPoints >= _ds->TimeToExitDriftInSec) {
      _drivingWoutPoints = 0;
      EndDrift(true);
      return;
    }
  }
  _prevEarnedPoints = _curEarnedPoints;
}

// RegisterDriftpoint calls this in mid-drift as well, so points and multiplier are left alone. The
// end routine is stopped because it would reset the multiplier and clear InDrift under the new
// drift.
void DriftPointsCounter::StartDrift() {
  _stopCounterProcess.stop();
  _drivingWoutPoints = 0;
  InDrift = true;
  _countPoints = true;
}

void DriftPointsCounter::RegisterDriftpoint() {
  if (!_regDpoints) return;
  StartDrift();
  _curDriftPoints += static_cast<float>(_ds->ScorePerDriftpoint);
  _drivingWoutPoints = 0;
  // The stopped fill's goal isn't lost: _targetFill keeps it and the new routine adds to it. With
  // 0.25 per driftpoint, a fill stopped at 0.1 goes on to 0.5.
  _fillProcess.stop();
  if (auto* host = _svc.get()) _fillProcess = host->startRoutine(FillRoutine(this));
}

void DriftPointsCounter::EndDrift(bool saveWithMultiplier) {
  if (!InDrift) return;
  // A second end while one runs starts another; it finds nothing left to bank.
  auto* host = _svc.get();
  if (!host) return;
  // Dropping finished ends keeps the list from growing with each drift; the destructor needs just
  // the running ones.
  std::erase_if(_endProcesses, [](const engine::RoutineHandle& h) { return !h.running(); });
  _stopCounterProcess = host->startRoutine(EndRoutine(this, saveWithMultiplier));
  _endProcesses.push_back(_stopCounterProcess);
}

void DriftPointsCounter::UpdateObserver() {
  // The drift countdown's finish flag; the new run's record is left to the new run.
  if (auto* timer = TrackTimer::Instance.get(); timer && timer->Restarted) timer->Restarted = false;
  // Stopped before the gauge is cleared, or the fill would go on raising it.
  _fillProcess.stop();
  _curMultiplier = 1;
  ShowMultiplier();
  _curDriftPoints = 0;
  PointsStack = 0;
  _maxPointsNow = 0;
  SetGauge(0);
  InDrift = false;
  _countPoints = false;
  _hudScale.kill();
  if (auto* hud = _driftCounter.get()) hud->transform().setLocalScale(engine::Vector3::zero());
}

engine::Routine DriftPointsCounter::FillRoutine(DriftPointsCounter* self) {
  self->PointsStack += 1;
  self->_targetFill += self->_ds->FillPerDriftpoint;
  while (self->_gauge < 1 && self->_gauge < self->_targetFill) {
    self->SetGauge(self->_gauge + engine::Time::deltaTime() * self->_ds->ScoreFillSpeed);
    co_await engine::nextFrame();
  }
  if (self->_gauge >= 1 && self->_curMultiplier < kMaxMultiplier) {
    // What the target held above a full gauge is lost here.
    self->SetGauge(0);
    self->PointsStack = 0;
    // Cleared together with the gauge, or the next fill would still run toward the old goal.
    self->_targetFill = 0;
    self->_curMultiplier += 1;
    self->ShowMultiplier();
    if (auto* hud = self->_driftCounter.get()) {
      if (engine::Transform* punch = hud->transform().child(2))
        engine::Tweens::scaleTo(*punch, engine::Vector3::one() * 1.2f, 0.2f).setLoops(2, engine::LoopType::Yoyo);
    }
  } else if (self->_curMultiplier == kMaxMultiplier) {
    self->SetGauge(1);
  }
}

engine::Routine DriftPointsCounter::EndRoutine(DriftPointsCounter* self, bool saveWithMultiplier) {
  float points = self->_curDriftPoints;
  // Taken and cleared before the first wait, so another end started meanwhile banks 0.
  self->_curDriftPoints = 0;
  self->PointsStack = 0;
  self->_targetFill = 0;
  self->_fillProcess.stop();
  self->_countPoints = false;
  // Driftpoints are refused until the last line, since RegisterDriftpoint calls StartDrift, which
  // would stop this routine halfway.
  self->_regDpoints = false;
  if (saveWithMultiplier) points *= static_cast<float>(self->_curMultiplier);
  self->_maxPointsNow += points;
  // The record takes whole points while _maxPointsNow keeps the fraction for later drifts: 250.5
  // points at x3 on top of 100.4 give 851.9 and a record of 851.
  float whole = std::trunc(self->_maxPointsNow);
  SaveLoadSystem::CurrentRun.Record = whole;
  if (auto* standings = RaceScoreController::Instance.get()) standings->ShowCurrentDriftScore(static_cast<int>(whole));

  float seconds = saveWithMultiplier ? 0.5f : 0.2f;
  self->ScaleHud(0, seconds);
  co_await engine::waitSeconds(seconds);
  // Reset after the wait, so the HUD keeps showing the applied multiplier while it shrinks.
  self->_curMultiplier = 1;
  self->ShowMultiplier();
  self->SetGauge(0);
  co_await engine::nextFrame();
  // Cleared last, because Tick may start a new drift as soon as this is false, and the resets
  // above would then hit that drift.
  self->InDrift = false;
  self->_regDpoints = true;
}

void DriftPointsCounter::ShowPoints() {
  if (auto* label = _pointsText.get()) label->text = engine::text::toString(_curDriftPoints);
}

void DriftPointsCounter::ShowMultiplier() {
  if (auto* label = _multiplier.get()) label->text = engine::text::format("x{0}", _curMultiplier);
}

void DriftPointsCounter::SetGauge(float amount) {
  // The clamp stops a step past the end at exactly 1, the full gauge FillRoutine tests for. The
  // value is kept even without a fill image.
  _gauge = engine::math::clamp01(amount);
  if (auto* fill = _fill.get()) {
    fill->setFillAmount(_gauge);
    fill->color = _fillGradient.evaluate(_gauge);
  }
}

bool DriftPointsCounter::HudHidden() const {
  auto* hud = _driftCounter.get();
  // A scale-up that has just begun may still read zero; without the tween check Tick could start
  // it again.
  return hud && hud->transform().localScale() == engine::Vector3::zero() && !_hudScale.isActive();
}

void DriftPointsCounter::ScaleHud(float to, float seconds) {
  auto* hud = _driftCounter.get();
  if (!hud) return;
  // The old tween goes first, or two of them would write the same scale.
  _hudScale.kill();
  _hudScale = engine::Tweens::scaleTo(hud->transform(), engine::Vector3::one() * to, seconds).setUnscaled();
}
