#pragma once
// The shop, menu section 2: one page per section button. So far switching pages (what other screens
// open it on); its packs come with the shop.
#include <vector>

#include "engine/base/Object.h"
#include "engine/scene/Component.h"
#include "progression/menu/IMenuInitializie.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

class Shop : public engine::Component, public IMenuInitializie {
 public:
  static engine::Ptr<Shop> Instance;

  std::vector<engine::Ptr<engine::Button>> _sectionBtns;  // child 0 the selected look, child 1 the other
  std::vector<engine::Ptr<engine::GameObject>> _pages;

  void Init(engine::Component& sender) override { Instance = this; }
  void onDestroy() override;

  // Shows page `index` (-1: none) and marks its button.
  void SwitchSection(int index);
};
