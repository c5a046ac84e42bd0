#include "progression/menu/MenuSwitcher.h"

#include "core/services/AdsCaller.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Selectable.h"
#include "garage/CarsGarageLoader.h"
#include "race/run/TrackDataBus.h"

engine::Ptr<MenuSwitcher> MenuSwitcher::Instance;

void MenuSwitcher::SwitchSection(int n) {
  const int count = static_cast<int>(_sections.size());
  for (int k = 1; k <= count; ++k) {
    engine::GameObject* section = _sections[static_cast<std::size_t>(k - 1)].get();
    if (!section) continue;
    section->setActive(k == n);
    SwitchToggles(k, k == n);
    if (k != n) continue;
    switch (n) {
      case 3: EnterCareerLevelsMenu(); ExitGarage(); ExitEditorLevelsMenu(); break;
      case 4: ExitCareerLevelsMenu(); EnterGarage(); ExitEditorLevelsMenu(); break;
      case 5: ExitCareerLevelsMenu(); EnterEditorLevelsMenu(); ExitGarage(); break;
      default: ExitCareerLevelsMenu(); ExitGarage(); ExitEditorLevelsMenu(); break;
    }
  }
  AdsCaller::ShowMenuInter(&gameObject());
}

void MenuSwitcher::SwitchToggles(int tab, bool selected) {
  engine::Transform* t = transform().child(tab);
  if (!t) return;
  if (auto* button = t->gameObject().getComponent<engine::Button>()) button->setInteractable(!selected);
  if (engine::Transform* on = t->child(0)) on->gameObject().setActive(selected);
  if (engine::Transform* off = t->child(1)) off->gameObject().setActive(!selected);
}

// Runs launched from here read the built-in tracks and their medal runs, and upload better runs.
void MenuSwitcher::EnterCareerLevelsMenu() { TrackDataBus::Instance().Data.TrackMenuCaller = MenuCaller::Carrier; }

void MenuSwitcher::ExitCareerLevelsMenu() { gameObject().setActive(true); }

void MenuSwitcher::EnterEditorLevelsMenu() { TrackDataBus::Instance().Data.TrackMenuCaller = MenuCaller::Editor; }

void MenuSwitcher::ExitGarage() {
  if (CarsGarageLoader* garage = CarsGarageLoader::Instance.get()) {
    garage->SelectingCarForEnum = SelectingCarFor::None;
    garage->SelectLastCar();
  }
  gameObject().setActive(true);
}
