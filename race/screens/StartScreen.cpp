#include "race/screens/StartScreen.h"

#include "core/services/AnalyticsSender.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Selectable.h"
#include "race/run/TrackDataBus.h"

engine::Ptr<StartScreen> StartScreen::Instance;

void StartScreen::awake() { Instance = this; }

void StartScreen::Open() {
  NotPressedPlay = true;
  const TrackLoaderCaller caller = TrackDataBus::Instance().Data.TrackLoaderCaller;
  const bool panel = caller == TrackLoaderCaller::Daily || caller == TrackLoaderCaller::CustomTracks;
  engine::GameObject* shown = panel ? _startMenu.get() : _pressToStart.get();
  engine::Button* button = panel ? _playBtn.get() : _startRaceBtn.get();
  if (shown) shown->setActive(true);
  if (button) {
    button->onClick().clear();
    button->onClick().subscribe(*this, [this] { Play(); });
  }
}

void StartScreen::Play() {
  AnalyticsSender::TrackStarted();
  NotPressedPlay = false;
  if (auto* menu = _startMenu.get()) menu->setActive(false);
  if (auto* prompt = _pressToStart.get()) prompt->setActive(false);
}
