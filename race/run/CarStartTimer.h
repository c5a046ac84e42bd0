#pragma once
// The start of every attempt at a track: every run system back to its pre-start state, a wait for the
// records the mode needs, the start screen and its play press, then "3", "2", "1", "GO" one second apart,
// and at "GO" the car, the run clock and the ghosts are released. A reset observer: every full restart
// begins with the same countdown. Created after the car set-up, through which it registers at once.
#include <memory>
#include <vector>

#include "engine/base/Object.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"
#include "race/run/ResetObserver.h"

class StartScreen;
class TutorialManager;

namespace engine {
class AudioClip;
class AudioSource;
class BackgroundBlur;
class GameObject;
}  // namespace engine

class CarStartTimer : public engine::Component, public IResetObserver {
 public:
  static constexpr float kStepSeconds = 1.0f;        // between "3", "2", "1" and "GO", scaled time
  static constexpr float kSharedTrackWait = 7.0f;    // the most a shared track waits for other players (s)
  static constexpr const char* kWaitingLabel = "- : -";

  static engine::Ptr<CarStartTimer> Instance;

  // Scene objects.
  engine::Ptr<engine::AudioSource> _startAudio;
  std::vector<std::shared_ptr<engine::AudioClip>> _startSounds;  // with "3", "2", "1" and "GO"
  engine::Ptr<engine::GameObject> _speed;                        // the HUD's speed display
  engine::Ptr<StartScreen> _startScreen;
  engine::Ptr<engine::BackgroundBlur> _blur;                     // behind the start screen's panels
  engine::Ptr<TutorialManager> _tm;                              // the tutorial run's hints

  // The run is live: from "GO" until the next countdown begins.
  bool TimeWorking() const { return _timerWorking; }
  bool CountdownRunning() const { return _startTimerCor.running(); }

  // Stops a running countdown and starts the one of the run's launcher.
  void StartTimer();
  void UpdateObserver() override { StartTimer(); }
  // Every run system to its pre-start state (true), or the run released (false).
  void SwitchGameSystems(bool starting);

  void awake() override;
  void start() override;
  void onDestroy() override;

 private:
  // The default countdown; `daily` for fast races (no blur, either downloaded players or medal runs).
  static engine::Routine DefaultCountdown(CarStartTimer* self, bool daily);
  static engine::Routine SharedTrackCountdown(CarStartTimer* self);
  static engine::Routine Release(CarStartTimer* self);
  void Label(const char* text);
  void Blur(bool on);
  void OpenStartScreen();
  bool NotPressedPlay() const;

  bool _timerWorking = false;
  bool _registered = false;
  engine::RoutineHandle _startTimerCor;
};
