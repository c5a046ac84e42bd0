#pragma once
// Drift scoring of a drift run: points for sliding, a bonus per smashed drift gate, a multiplier that the
// gates grow from x1 to x10, and the run's banked total. A plain object owned by the car controller,
// which calls CountPoints every frame on drift tracks and hosts the counter's routines.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Curve.h"
#include "engine/base/Object.h"
#include "engine/routines/Routine.h"
#include "engine/tween/Tween.h"
#include "race/run/ResetObserver.h"
#include "vehicle/drift/DriftScoring.h"

class DriftSettings;

namespace engine {
class Component;
class GameObject;
class Image;
class Text;
}  // namespace engine

// The drift HUD objects of the car set-up.
struct DriftHud {
  engine::GameObject* DriftCounter = nullptr;  // text children: points, multiplier; child 2 is punched
  engine::GameObject* Score = nullptr;         // its first label is hidden
  engine::Image* Fill = nullptr;               // the multiplier gauge
  engine::Gradient FillGradient;               // gauge colour by fill amount
};

class DriftPointsCounter : public IResetObserver {
 public:
  static constexpr int kMaxMultiplier = 10;

  // `host` runs the counter's routines (the car controller); the HUD may be partly or wholly missing.
  DriftPointsCounter(engine::Component& host, const DriftHud& hud);
  ~DriftPointsCounter() override;
  DriftPointsCounter(const DriftPointsCounter&) = delete;
  DriftPointsCounter& operator=(const DriftPointsCounter&) = delete;

  // The banked drift total of the run.
  float GetCurrentScore() const { return _maxPointsNow; }

  // One frame: the scoring rule runs once per scoring tick of game time that the frame covers.
  void CountPoints(const DriftScoring::CarState& car, float frameSeconds);
  void StartDrift();
  // Banks the drift in progress (times the multiplier when asked) and winds the HUD down.
  void EndDrift(bool saveWithMultiplier);
  // A drift gate was smashed.
  void RegisterDriftpoint();
  // After a full restart.
  void UpdateObserver() override;

  static std::string ScoreWithZeros(float points) { return DriftScoring::ScoreWithZeros(points); }

  // Gates registered since the gauge last emptied; picks the gate sound.
  std::int32_t PointsStack = 0;
  // From the start of a drift until its end routine finishes.
  bool InDrift = false;

  // Read-outs of the run state, for the HUD and tests.
  int Multiplier() const { return _curMultiplier; }
  float DriftPoints() const { return _curDriftPoints; }
  float Gauge() const { return _gauge; }
  bool CountsPoints() const { return _countPoints; }
  bool TakesDriftpoints() const { return _regDpoints; }
  float TimeWithoutPoints() const { return _drivingWoutPoints; }

 private:
  void Tick(const DriftScoring::CarState& car, float planarSpeed, float slidingAngle);
  void ShowPoints();
  void ShowMultiplier();
  void SetGauge(float amount);
  void ScaleHud(float to, float seconds);
  bool HudHidden() const;
  static engine::Routine FillRoutine(DriftPointsCounter* self);
  static engine::Routine EndRoutine(DriftPointsCounter* self, bool saveWithMultiplier);

  engine::Ptr<engine::GameObject> _driftCounter;
  engine::Ptr<engine::Text> _pointsText;
  engine::Ptr<engine::Text> _multiplier;
  engine::Ptr<engine::Component> _svc;
  const DriftSettings* _ds = nullptr;
  engine::Ptr<engine::Text> _score;
  engine::Ptr<engine::Image> _fill;
  engine::Gradient _fillGradient;
  bool _countPoints = false;
  bool _regDpoints = true;
  std::int32_t _curMultiplier = 1;
  float _maxPointsNow = 0;
  float _curDriftPoints = 0;
  float _drivingWoutPoints = 0;  // seconds of game time
  float _curEarnedPoints = 0;
  float _prevEarnedPoints = 1;
  engine::RoutineHandle _stopCounterProcess;
  float _targetFill = 0;
  std::vector<engine::RoutineHandle> _endProcesses;  // every end routine still running, the latest included

  float _gauge = 0;  // the gauge level, also kept when the HUD has no gauge image
  engine::RoutineHandle _fillProcess;
  engine::Tween _hudScale;
  DriftScoring::TickClock _ticks;
};
