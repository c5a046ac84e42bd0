#pragma once
// The main menu, one section at a time: 1 home, 2 shop, 3 career, 4 garage, 5 editor track list. Each
// switch shows the chosen section, sets the tab looks (tab k is child k of this object; child 0 is not
// a tab) and runs the sections' enter and leave steps, then asks for a menu interstitial.
#include <vector>

#include "engine/base/Object.h"
#include "engine/scene/Component.h"

class CarCategorySwitcher;
class MenuSystemsStarter;

namespace engine {
class GameObject;
}

class MenuSwitcher : public engine::Component {
 public:
  static engine::Ptr<MenuSwitcher> Instance;

  engine::Ptr<MenuSystemsStarter> _menuManager;
  std::vector<engine::Ptr<engine::GameObject>> _sections;  // entry k-1 is section k; an empty entry is skipped
  engine::Ptr<CarCategorySwitcher> _carCtgSwitcher;

  void awake() override { Instance = this; }
  void onDestroy() override;

  void SwitchSection(int n);
  void BackToExit();
  // The section object at 0-based `index` shown or hidden, nothing else.
  void Show_HideSection(int index, bool show);
  void SwitchToggles(int tab, bool selected);

  void EnterCareerLevelsMenu();
  void ExitCareerLevelsMenu();
  void EnterEditorLevelsMenu();
  void ExitEditorLevelsMenu();
  void EnterGarage();
  void ExitGarage();
  void EnterShop() {}
};
