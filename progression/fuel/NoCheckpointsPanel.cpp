/*
 * Runs the out-of-boosters panel as an open and close pair around a frozen game clock. Open stops
 * time, binds both buttons and keeps the restart action; either button ends in Close, which undoes
 * all of that, except when a restart can't be paid for. The fuel check is static, so it works
 * without an open panel.
 */
#include "progression/fuel/NoCheckpointsPanel.h"

#include "core/ui/MessagePanel.h"
#include "engine/base/Log.h"
#include "engine/render/BackgroundBlur.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Selectable.h"
#include "progression/fuel/FuelWriter.h"
#include "race/screens/PauseMenu.h"

void NoCheckpointsPanel::Open(std::function<void()> restartLaunch) {
  engine::Time::setTimeScale(0);
  gameObject().setActive(true);
  if (auto* blur = _tis.get()) blur->setEnabled(true);
  // A second opening binds once.
  if (auto* b = _restartBtn.get()) {
    b->onClick().clear();
    b->onClick().subscribe(*this, [this] { Restart(); });
  }
  if (auto* b = _toMenuBtn.get()) {
    b->onClick().clear();
    b->onClick().subscribe(*this, [this] { ToMainMenu(); });
  }
  _restartLaunch = std::move(restartLaunch);
  _open = true;
}

// The amount is checked and lowered in one call, so a true result means the unit is already gone
// and the caller must go on with the restart.
bool NoCheckpointsPanel::SpendRestartFuel() {
  if (FuelWriter::SpendOne()) return true;
  if (MessagePanel* panel = MessagePanel::Instance.get())
    panel->Open(MessagePanel::MessageType::NotEnoughFuel, "continue");
  else
    engine::Log::error("NoCheckpointsPanel: no message panel to say the fuel is out");
  return false;
}

void NoCheckpointsPanel::Restart() {
  if (!SpendRestartFuel()) return;
  // Closing forgets the action: keep it for the restart.
  std::function<void()> restart = std::move(_restartLaunch);
  // Runs while time is still stopped and the panel still counts as open; Close sets the time scale
  // back to 1 afterwards.
  if (restart) restart();
  Close();
}

void NoCheckpointsPanel::ToMainMenu() {
  if (PauseMenu* menu = PauseMenu::Instance.get())
    menu->ExitTrack();
  else
    engine::Log::error("NoCheckpointsPanel: no pause menu to leave the track through");
  Close();
}

void NoCheckpointsPanel::Close() {
  _restartLaunch = nullptr;
  if (auto* b = _restartBtn.get()) b->onClick().clear();
  if (auto* b = _toMenuBtn.get()) b->onClick().clear();
  if (auto* blur = _tis.get()) blur->setEnabled(false);
  engine::Time::setTimeScale(1);
  _open = false;
  gameObject().setActive(false);
}
