#pragma once
// The menu's sections, shown one at a time, with their tabs (tab k is child k of the switcher's object:
// child 0 its selected look, child 1 its unselected look). So far the section switch and the enter and
// leave steps the career and the garage need; the shop, the editor's track list and the garage's preview
// and filters come with their screens.
#include <vector>

#include "engine/base/Object.h"
#include "engine/scene/Component.h"

class MenuSystemsStarter;

namespace engine {
class GameObject;
}

class MenuSwitcher : public engine::Component {
 public:
  static engine::Ptr<MenuSwitcher> Instance;

  engine::Ptr<MenuSystemsStarter> _menuManager;
  std::vector<engine::Ptr<engine::GameObject>> _sections;  // entry k-1 is section k; empty entries are skipped

  void awake() override { Instance = this; }

  // Section n shown (1 home, 2 shop, 3 career, 4 garage, 5 editor track list), its steps run, and a menu
  // interstitial asked for. An n without a section hides them all and runs no step.
  void SwitchSection(int n);
  void SwitchToggles(int tab, bool selected);

  void EnterCareerLevelsMenu();
  void ExitCareerLevelsMenu();
  void EnterEditorLevelsMenu();
  void ExitEditorLevelsMenu() {}
  void EnterGarage() {}
  void ExitGarage();
};
