#include "progression/menu/SettingsMenu.h"

#include "engine/scene/GameObject.h"

void SettingsMenu::Init(engine::Component& sender) {
  _sender = &sender;  // the host of the window's routines
  if (_inited) return;
  _inited = true;
  InitMain();
}

void SettingsMenu::InitMain() {
  for (std::size_t i = 0; i < _windows.size(); ++i)
    if (engine::GameObject* page = _windows[i].get()) page->setActive(i == 0);
}
