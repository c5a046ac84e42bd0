/*
 * Runs pausing through one switch: SetPaused moves the shared IsPaused flag, blur, panel, time
 * scale, sound mix, camera brain and HUD together, so Pause and Unpause mirror one another. awake
 * picks a restarter by the run's loader caller and gives it a callback that unpauses, so Restart
 * ends the pause through that callback and not by itself. ExitTrack puts back the flag, the sound
 * and the time scale on its own, then asks the loading screen for the editor or the menu.
 */
#include "race/screens/PauseMenu.h"

#include <algorithm>

#include "core/services/AnalyticsSender.h"
#include "core/startup/LoadingScreen.h"
#include "engine/base/Log.h"
#include "engine/camera/CameraBrain.h"
#include "engine/render/BackgroundBlur.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "progression/Tutorial.h"
#include "progression/audio/LowpassController.h"
#include "progression/fuel/NoCheckpointsPanel.h"
#include "progression/menu/SettingsMenu.h"
#include "race/run/CheckpointRestarter.h"
#include "race/run/TrackDataBus.h"
#include "vehicle/run/PlayerSetup.h"

engine::Ptr<PauseMenu> PauseMenu::Instance;
bool PauseMenu::IsPaused = false;

namespace {
void RestartFromTheStart() {
  if (PlayerSetup* setup = PlayerSetup::Instance.get())
    setup->ResetStart();
  else
    engine::Log::warning("PauseMenu: no car set-up to restart");
}

void SetBrain(bool on) {
  PlayerSetup* setup = PlayerSetup::Instance.get();
  if (engine::CameraBrain* brain = setup ? setup->GetBrain() : nullptr) brain->setEnabled(on);
}
}  // namespace

void DefaultPauseMenuRestarter::Restart() {
  RestartFromTheStart();
  if (_onRestartComplete) _onRestartComplete();
}

DailyPauseMenuRestarter::DailyPauseMenuRestarter(std::function<void()> onRestartComplete, engine::GameObject* fuelIcon)
    : _onRestartComplete(std::move(onRestartComplete)) {
  if (fuelIcon) fuelIcon->setActive(true);
}

void DailyPauseMenuRestarter::Restart() {
  // Payment comes first: when the fuel is not spent, neither the reset nor the callback runs, so
  // the run keeps its place and the pause stays on.
  if (!NoCheckpointsPanel::SpendRestartFuel()) return;
  RestartFromTheStart();
  if (_onRestartComplete) _onRestartComplete();
}

void PauseMenu::awake() {
  Instance = this;
  if (engine::GameObject* settings = _settings.get())
    if (auto* menu = settings->getComponent<SettingsMenu>()) menu->Init(*this);
  // The callback keeps an engine::Ptr and looks the menu up when called, so it does nothing if
  // get() yields null.
  auto unpause = [self = engine::Ptr<PauseMenu>(this)] {
    if (PauseMenu* menu = self.get()) menu->Unpause();
  };
  if (TrackDataBus::Instance().Data.TrackLoaderCaller == TrackLoaderCaller::Daily)
    _restarter = std::make_unique<DailyPauseMenuRestarter>(unpause, _fuelIcon.get());
  else
    _restarter = std::make_unique<DefaultPauseMenuRestarter>(unpause);
}

void PauseMenu::onDestroy() {
  // Clears the shared pointer just when it still names this menu; a newer menu that took it over
  // in its own awake keeps it.
  if (Instance.raw() == this) Instance.reset();
  // A run left any other way than its exit must not leave the next run's rewinds held.
  IsPaused = false;
}

void PauseMenu::Pause() { SetPaused(true); }

void PauseMenu::Unpause() { SetPaused(false); }

void PauseMenu::SetPaused(bool paused) {
  IsPaused = paused;
  if (auto* blur = _blur.get()) blur->setEnabled(paused);
  if (auto* container = _container.get()) container->setActive(paused);
  engine::Time::setTimeScale(paused ? 0.0f : 1.0f);
  LowpassController::Instance().SwitchMasterSound(!paused, kMasterFadeSeconds);
  LowpassController::Instance().SwitchEffectsLevel(!paused, kEffectsFadeSeconds);
  SetBrain(!paused);
  SwitchHUD(!paused);
}

void PauseMenu::SwitchHUD(bool shown) {
  if (engine::Transform* parent = transform().parent()) {
    // The walk covers the children of the menu's parent, the menu's own object among them. The
    // scene must therefore list that object in _switchHUDExceptions, or the pause panel would lose
    // its images and texts on pausing.
    for (engine::Transform* child : parent->children()) {
      engine::GameObject& go = child->gameObject();
      const bool exception = std::any_of(_switchHUDExceptions.begin(), _switchHUDExceptions.end(),
                                         [&go](const engine::Ptr<engine::GameObject>& e) { return e.get() == &go; });
      if (exception) continue;
      // The true argument takes in inactive children as well, so a widget activated during the
      // pause does not show up over the menu.
      for (auto* image : go.getComponentsInChildren<engine::Image>(true)) image->setEnabled(shown);
      for (auto* text : go.getComponentsInChildren<engine::Text>(true)) text->setEnabled(shown);
    }
  }
  if (auto* screen = _screen.get()) screen->setActive(!shown);
}

void PauseMenu::Restart() {
  if (_restarter) _restarter->Restart();
}

void PauseMenu::ExitTrack() {
  AnalyticsSender::TrackFailed();
  IsPaused = false;
  if (Tutorial* tutorial = Tutorial::Instance.get()) tutorial->FinishTutorial(false);
  // A fade of 0 opens the mix at once, where Unpause would take 0.8 and 1.6 seconds.
  LowpassController::Instance().SwitchMasterSound(true, 0);
  LowpassController::Instance().SwitchEffectsLevel(true, 0);
  if (CheckpointRestarter* rewind = CheckpointRestarter::Instance.get()) rewind->DisableScript();
  engine::Time::setTimeScale(1);
  LoadingScreen* screen = LoadingScreen::Instance.get();
  if (!screen) {
    engine::Log::error("PauseMenu: no loading screen to leave the track with");
    return;
  }
  if (TrackDataBus::Instance().Data.TrackMenuCaller == MenuCaller::Editor)
    screen->LoadEditorHere(true);
  else
    screen->LoadMenuHere();
}

void PauseMenu::OpenSetting() {
  // Swaps the two panels and leaves IsPaused and the time scale alone, so the run stays stopped
  // behind the settings.
  if (auto* settings = _settings.get()) settings->setActive(true);
  if (auto* container = _container.get()) container->setActive(false);
}

void PauseMenu::CloseSetting() {
  if (auto* settings = _settings.get()) settings->setActive(false);
  if (auto* container = _container.get()) container->setActive(true);
}
