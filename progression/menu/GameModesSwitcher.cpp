/*
 * Turns a press on one tab into a full pass over the pairs, so the chosen tab and its container go
 * on and the others go off in the same call. No current tab is stored: the state lives in the
 * buttons and containers themselves.
 */
#include "progression/menu/GameModesSwitcher.h"

#include "core/services/AnalyticsSender.h"

void GameModesSwitcher::awake() {
  for (const GameModeTogglePair& pair : _pairs) {
    engine::Button* button = pair.Toggle.get();
    if (!button) continue;
    engine::Ptr<engine::Button> pressed(button);
    button->onClick().subscribe(*this, [this, pressed] { SwitchContainers(pressed.get()); });
  }
}

// A null `pressed` matches no pair, so it hides every container, leaves all tabs pressable and
// reports nothing.
void GameModesSwitcher::SwitchContainers(engine::Button* pressed) {
  for (const GameModeTogglePair& pair : _pairs) {
    engine::Button* button = pair.Toggle.get();
    const bool sel = button && button == pressed;
    if (button) {
      button->setInteractable(!sel);
      if (engine::Transform* look = button->transform().child(0)) look->gameObject().setActive(sel);
      if (engine::Transform* look = button->transform().child(1)) look->gameObject().setActive(!sel);
    }
    if (engine::GameObject* container = pair.GameModeContainer.get()) container->setActive(sel);
  }
  // The size is checked first, so a list with fewer than three pairs is never read at index 2.
  if (static_cast<std::size_t>(kMultiplayerPair) < _pairs.size() && pressed &&
      _pairs[kMultiplayerPair].Toggle.get() == pressed)
    AnalyticsSender::ButtonPressed(AnalyticsSender::AnalyticsButtonType::multiplayer);
}
