#pragma once
// The run's pause menu: stops time, muffles the mix and hides the HUD; offers continue, restart (one
// unit of fuel on fast races), the settings window and leaving the track. The checkpoint rewind holds its
// countdown while the game is paused.
#include <functional>
#include <memory>
#include <vector>

#include "engine/base/Object.h"
#include "engine/scene/Component.h"

namespace engine {
class BackgroundBlur;
class GameObject;
}  // namespace engine

// What the pause menu's restart does in this run's mode.
class IPauseMenuRestarter {
 public:
  virtual ~IPauseMenuRestarter() = default;
  // Run once the restart has gone through.
  virtual std::function<void()>& OnRestartComplete() = 0;
  virtual void Restart() = 0;
};

// Every run but fast races: a restart from the start.
class DefaultPauseMenuRestarter final : public IPauseMenuRestarter {
 public:
  explicit DefaultPauseMenuRestarter(std::function<void()> onRestartComplete)
      : _onRestartComplete(std::move(onRestartComplete)) {}
  std::function<void()>& OnRestartComplete() override { return _onRestartComplete; }
  void Restart() override;

 private:
  std::function<void()> _onRestartComplete;
};

// Fast races: a restart costs one unit of fuel; without fuel the game stays paused behind the
// not-enough-fuel dialog.
class DailyPauseMenuRestarter final : public IPauseMenuRestarter {
 public:
  // Shows the fuel-cost mark.
  DailyPauseMenuRestarter(std::function<void()> onRestartComplete, engine::GameObject* fuelIcon);
  std::function<void()>& OnRestartComplete() override { return _onRestartComplete; }
  void Restart() override;

 private:
  std::function<void()> _onRestartComplete;
};

class PauseMenu : public engine::Component {
 public:
  static constexpr float kMasterFadeSeconds = 0.8f;   // unscaled time
  static constexpr float kEffectsFadeSeconds = 1.6f;  // unscaled time

  static engine::Ptr<PauseMenu> Instance;
  static bool IsPaused;

  // Scene objects.
  engine::Ptr<engine::GameObject> _container;  // the pause panel
  engine::Ptr<engine::GameObject> _settings;   // the settings panel, with its SettingsMenu
  engine::Ptr<engine::BackgroundBlur> _blur;
  std::vector<engine::Ptr<engine::GameObject>> _switchHUDExceptions;  // left alone by pausing
  engine::Ptr<engine::GameObject> _screen;     // shown while paused
  engine::Ptr<engine::GameObject> _fuelIcon;   // the restart entry's fuel-cost mark

  void Pause();
  void Unpause();
  void Restart();
  void ExitTrack();
  void OpenSetting();
  void CloseSetting();

  IPauseMenuRestarter* Restarter() const { return _restarter.get(); }

  void awake() override;
  void onDestroy() override;

 private:
  void SetPaused(bool paused);
  void SwitchHUD(bool shown);
  std::unique_ptr<IPauseMenuRestarter> _restarter;
};
