/*
 * Turns the length of a press, by pointer or Restart input, into a rewind or a full restart. While
 * held, update() counts _pressingTime down from _pressTime; letting go early rewinds, and passing
 * zero restarts. Both paths end in ResetButton, which refills the countdown and starts the Block
 * routine that keeps update() idle during the rest.
 */
#include "race/screens/RestartButton.h"

#include <cmath>

#include "core/input/InputManager.h"
#include "core/localization/Localize.h"
#include "core/services/AnalyticsSender.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "race/run/CheckpointRestarter.h"
#include "race/run/TrackDataBus.h"
#include "race/screens/FinishScreen.h"
#include "vehicle/run/PlayerSetup.h"

engine::Ptr<RestartButton> RestartButton::Instance;

void RestartButton::awake() {
  Instance = this;
  _pressingTime = _pressTime;
  if (auto* button = getComponent<engine::Button>())
    button->onClick().subscribe(*this, [] { AnalyticsSender::ButtonPressed(AnalyticsSender::AnalyticsButtonType::checkpoint_btn); });
}

void RestartButton::onDestroy() {
  // A newer button may already have taken over Instance, and it must not be cleared by the old
  // one.
  if (Instance.raw() == this) Instance.reset();
}

float RestartButton::GetFill() const {
  auto* fill = _pressFill.get();
  return fill ? fill->fillAmount() : 1.0f;
}

// Without an InputManager only the pointer counts.
bool RestartButton::Held() const {
  if (_isPressing) return true;
  InputManager* input = InputManager::Instnace.get();
  return input && input->GetInput().UI.Restart->readFloat() == 1.0f;
}

namespace {
void RestartFromTheStart() {
  if (PlayerSetup* setup = PlayerSetup::Instance.get()) setup->ResetStart();
}
}  // namespace

void RestartButton::update() {
  if (!RestartAvaliable || _block) return;
  if (!Held()) {
    // Exact comparison works because awake and ResetButton assign this very value.
    if (_pressingTime == _pressTime) return;  // no press in progress
    // Released short of a full hold: a rewind.
    if (_pressingTime < _pressTime && !FinishScreen::TrackFinished)
      if (CheckpointRestarter* rewind = CheckpointRestarter::Instance.get()) rewind->RestartFromCheckpoint(false);
    ResetButton();
    return;
  }
  if (TrackDataBus::Instance().Data.CustomData.TrackType == TrackType::Drift) {
    // After the finish a press only resets the button, on drift tracks too.
    if (!FinishScreen::TrackFinished) RestartFromTheStart();
    ResetButton();
    return;
  }
  _pressingTime -= engine::Time::deltaTime();
  // With 3 s and a delay of 0.2 s the indicator appears below 2.8 s left. Rounding up makes 2.6 s
  // read as 3.
  if (_pressingTime < _pressTime - kIndicatorDelay) {
    if (auto* indicator = _pressGO.get()) indicator->setActive(true);
    if (auto* label = _pressLabel.get())
      label->text = Localize::Format("hold_for_restart", static_cast<int>(std::ceil(_pressingTime)));
    if (auto* fill = _pressFill.get()) fill->setFillAmount(_pressingTime / _pressTime);
  }
  if (_pressingTime < 0) {
    if (!FinishScreen::TrackFinished) RestartFromTheStart();
    ResetButton();
  }
}

void RestartButton::ResetButton() {
  if (auto* fill = _pressFill.get()) fill->setFillAmount(1);
  if (auto* indicator = _pressGO.get()) indicator->setActive(false);
  _pressingTime = _pressTime;
  // An earlier rest still running would clear _block too soon for the new one.
  stopRoutine(_blockRoutine);
  _blockRoutine = startRoutine(Block(this), "Block");
}

engine::Routine RestartButton::Block(RestartButton* self) {
  self->_block = true;
  co_await engine::waitSeconds(kBlockSeconds);
  self->_block = false;
}
