#pragma once
// The finish screen of a run. The finish trigger and the drift countdown start its entry routine with the
// run's result; two seconds later it ends the tutorial and goes back to the menu, or shows the results.
// While the run is flagged finished, split labels and the arena clock stand still and a second finish is
// ignored. So far: the wait, the tutorial's end, the result and the car's look written into the current
// run, its save, and the duel share; the result rows, medals, cards and next-track buttons come with the
// run screens.
#include <functional>
#include <vector>

#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"

class ShareDuel;

namespace engine {
class BackgroundBlur;
class GameObject;
}  // namespace engine

class FinishScreen : public engine::Component {
 public:
  static constexpr float kWaitBeforeResults = 2.0f;  // seconds of scaled time

  static bool TrackFinished;
  static bool ShowingScreen;  // the results are shown
  static engine::Ptr<FinishScreen> Instance;

  engine::Ptr<engine::BackgroundBlur> _blur;  // the blurred background behind the results
  std::vector<engine::Ptr<engine::GameObject>> _finishScreenParts;  // shown with the results
  engine::Ptr<engine::GameObject> _shareDuelBtn;  // the duel share; hidden after editor-side runs
  engine::Ptr<ShareDuel> _shareDuel;

  // The entry routine; the caller starts it on its own component, so a full reset can stop it.
  engine::Routine ShowScreen(std::function<void()> restartFunc, float curResults);
  float CurResults() const { return _curResults; }

  // Button actions.
  void Restart();
  void Menu();
  // Shares a duel link on this run's track.
  void Duel();
  // Back to the menu without an interstitial (the tutorial's end).
  void MenuNoInter();

  void awake() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  static engine::Routine Entry(engine::Ptr<FinishScreen> self, std::function<void()> restartFunc, float curResults);
  std::function<void()> _restartFunc;
  float _curResults = 0;  // race seconds or the drift score
  void ShowParts(bool shown);
};
