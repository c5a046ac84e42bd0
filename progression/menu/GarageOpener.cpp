/*
 * Sends a click on its own button to the menu switcher as section 4, and does nothing where either
 * is absent.
 */
#include "progression/menu/GarageOpener.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Selectable.h"
#include "progression/menu/MenuSwitcher.h"

void GarageOpener::start() {
  if (auto* button = getComponent<engine::Button>()) button->onClick().subscribe(*this, [this] { OpenGarage(); });
}

void GarageOpener::OpenGarage() {
  if (MenuSwitcher* menu = MenuSwitcher::Instance.get()) menu->SwitchSection(4);
}
