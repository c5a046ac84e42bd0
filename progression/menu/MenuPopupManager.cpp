/*
 * Skips empty entries, and leaves even a popup that was already showing hidden.
 */
#include "progression/menu/MenuPopupManager.h"

void MenuPopupManager::InitPopups() {
  for (const auto& p : _popups) {
    engine::GameObject* popup = p.get();
    if (!popup) continue;
    popup->setActive(true);
    popup->setActive(false);
  }
}
