#pragma once
// The settings window, in the menu and in the run's pause menu. So far what the pause menu needs: set up
// at every Init, its main view (the first page) built on the first call only; the pages and the stored
// choices come with the settings screen.
#include <vector>

#include "engine/base/Object.h"
#include "engine/scene/Component.h"
#include "progression/menu/IMenuInitializie.h"

namespace engine {
class GameObject;
}

class SettingsMenu : public engine::Component, public IMenuInitializie {
 public:
  std::vector<engine::Ptr<engine::GameObject>> _windows;  // the window's pages

  void Init(engine::Component& sender) override;
  // The first page shown, the others hidden.
  void InitMain();

  bool Inited() const { return _inited; }
  engine::Component* Sender() const { return _sender.get(); }

 private:
  bool _inited = false;
  engine::Ptr<engine::Component> _sender;
};
