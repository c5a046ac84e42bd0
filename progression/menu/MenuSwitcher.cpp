/*
 * Switches the main menu between numbered sections. SwitchSection shows one section, updates the
 * tab buttons and runs the enter and exit steps that go with the choice, then calls the menu ad.
 * Previous choices aren't remembered, so the other areas' exit steps run each time, whether or not
 * they were open. Career and editor entries also record in the shared track data which menu a
 * track is started from; other sections leave that value alone. Most helpers reach their systems
 * through an Instance and skip those that are absent.
 */
#include "progression/menu/MenuSwitcher.h"

#include "core/services/AdsCaller.h"
#include "editor/sharing/EditorLevelsLoader.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Selectable.h"
#include "garage/CarCategorySwitcher.h"
#include "garage/CarIconsListSwitcher.h"
#include "garage/CarPreview.h"
#include "garage/CarsGarageLoader.h"
#include "garage/GarageCustomization.h"
#include "garage/RotatePreview.h"
#include "garage/UpgradeSystem.h"
#include "progression/menu/MenuSystemsStarter.h"
#include "race/run/TrackDataBus.h"

engine::Ptr<MenuSwitcher> MenuSwitcher::Instance;

void MenuSwitcher::onDestroy() {
  // Clears the shared pointer only if it still names this object, so destroying an old switcher
  // can't drop a newer one.
  if (Instance.get() == this) Instance = nullptr;
}

// Sections count from 1, so section 4 is `_sections[3]`. An empty slot is skipped whole: its tab
// isn't updated and, if it was the one asked for, no enter or exit step runs. A number outside the
// list hides every section.
void MenuSwitcher::SwitchSection(int n) {
  for (int k = 1; k <= static_cast<int>(_sections.size()); ++k) {
    engine::GameObject* section = _sections[static_cast<std::size_t>(k - 1)].get();
    if (!section) continue;
    section->setActive(k == n);
    SwitchToggles(k, k == n);
    // Hidden sections stop here; the enter and exit steps run once, for the chosen one.
    if (k != n) continue;
    switch (n) {
      case 2:
        ExitCareerLevelsMenu();
        ExitGarage();
        ExitEditorLevelsMenu();
        EnterShop();
        break;
      case 3:
        EnterCareerLevelsMenu();
        ExitGarage();
        ExitEditorLevelsMenu();
        break;
      case 4:
        // This hides the car preview object, so it comes before EnterGarage calls ToPreview.
        ExitCareerLevelsMenu();
        EnterGarage();
        ExitEditorLevelsMenu();
        break;
      case 5:
        ExitCareerLevelsMenu();
        EnterEditorLevelsMenu();
        ExitGarage();
        break;
      // Section 1 and any listed section above 5 have nothing of their own to enter, so they only
      // leave the others.
      default:
        ExitCareerLevelsMenu();
        ExitGarage();
        ExitEditorLevelsMenu();
        break;
    }
  }
  AdsCaller::ShowMenuInter(&gameObject());
}

void MenuSwitcher::BackToExit() {
  gameObject().setActive(true);
  SwitchSection(1);
}

// `index` counts from 0, unlike SwitchSection: 3 here is section 4 there. Tabs and the enter and
// exit steps are left alone, and an index out of range is ignored.
void MenuSwitcher::Show_HideSection(int index, bool show) {
  if (index < 0 || index >= static_cast<int>(_sections.size())) return;
  if (auto* section = _sections[static_cast<std::size_t>(index)].get()) section->setActive(show);
}

void MenuSwitcher::SwitchToggles(int tab, bool selected) {
  // The section number is used directly as the child index, so the switcher's first child, index
  // 0, is not one of the tabs SwitchSection updates.
  engine::Transform* t = transform().child(tab);
  if (!t) return;
  if (auto* button = t->gameObject().getComponent<engine::Button>()) button->setInteractable(!selected);
  if (engine::Transform* look = t->child(0)) look->gameObject().setActive(selected);
  if (engine::Transform* look = t->child(1)) look->gameObject().setActive(!selected);
}

void MenuSwitcher::EnterCareerLevelsMenu() {
  // Set before the career menu opens, so code run by the opening already sees the new caller.
  TrackDataBus::Instance().Data.TrackMenuCaller = MenuCaller::Carrier;
  if (auto* starter = _menuManager.get()) starter->OpenCareerLevelsMenu();
}

void MenuSwitcher::ExitCareerLevelsMenu() {
  if (auto* starter = _menuManager.get()) starter->CloseCareerLevelsMenu();
  if (CarPreview* preview = CarPreview::Instance.get()) preview->gameObject().setActive(false);
  gameObject().setActive(true);
}

void MenuSwitcher::EnterEditorLevelsMenu() {
  TrackDataBus::Instance().Data.TrackMenuCaller = MenuCaller::Editor;
  if (EditorLevelsLoader* list = EditorLevelsLoader::Instance.get()) list->RequestList();
}

void MenuSwitcher::ExitEditorLevelsMenu() {
  if (EditorLevelsLoader* list = EditorLevelsLoader::Instance.get()) list->CleanList();
}

void MenuSwitcher::EnterGarage() {
  if (RotatePreview* rig = RotatePreview::Instance.get()) rig->ToPreview();
  if (CarIconsListSwitcher* letters = CarIconsListSwitcher::Instance.get()) letters->ChangeToggle("all");
}

void MenuSwitcher::ExitGarage() {
  if (RotatePreview* rig = RotatePreview::Instance.get()) rig->FromPreview(true);
  if (CarsGarageLoader* garage = CarsGarageLoader::Instance.get()) {
    // The selection purpose is reset before the last car is selected again, so that call no longer
    // runs under the old purpose.
    garage->SelectingCarForEnum = SelectingCarFor::None;
    garage->SelectLastCar();
  }
  if (CarIconsListSwitcher* letters = CarIconsListSwitcher::Instance.get()) {
    // The block is lifted before "all" is chosen, and the class filter below follows the same
    // order, so both lists go back to their full view.
    letters->BlockedToggleChange(false);
    letters->ChangeToggle("all");
  }
  if (auto* classes = _carCtgSwitcher.get()) {
    classes->BlockedToggleChange(false);
    classes->ChangeToggle(CarClass::ALL);
  }
  if (GarageCustomization* customization = GarageCustomization::Instance.get())
    customization->gameObject().setActive(false);
  if (UpgradeSystem* upgrades = UpgradeSystem::Instance.get()) upgrades->ClosePage(false);
  gameObject().setActive(true);
}
