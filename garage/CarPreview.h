#pragma once
// Shows any car of the list in the garage view with its stats for another screen (reward icons, the
// shop, the season pass): the calling screen's interface goes, the car and the preview's view come;
// Back restores the screen and the applied car.
#include "engine/base/Object.h"
#include "engine/scene/Component.h"
#include "progression/menu/IMenuInitializie.h"

class CarStatsWidget;

namespace engine {
class GameObject;
}

class CarPreview : public engine::Component, public IMenuInitializie {
 public:
  enum class Opener { None = 0, RewardIcon = 1, Shop = 3, SeasonPass = 4 };

  static engine::Ptr<CarPreview> Instance;

  engine::Ptr<engine::GameObject> _toggles;         // the calling screen's controls
  engine::Ptr<engine::GameObject> _carView;         // the preview's own view (back button, widget)
  engine::Ptr<engine::GameObject> _playContainers;  // shown again when a reward preview closes
  engine::Ptr<CarStatsWidget> _widget;
  engine::Ptr<engine::GameObject> _passManager;     // the season-pass screen

  void Init(engine::Component& sender) override { Instance = this; }

  void OpenCarPreview(int carIndex, Opener opener);
  void Back();
  void SwitchUI(bool isOn);

  Opener GetOpener() const { return _opener; }

 private:
  Opener _opener = Opener::None;
};
