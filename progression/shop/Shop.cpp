#include "progression/shop/Shop.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Selectable.h"

engine::Ptr<Shop> Shop::Instance;

void Shop::onDestroy() {
  if (Instance.get() == this) Instance = nullptr;
}

void Shop::SwitchSection(int index) {
  for (std::size_t i = 0; i < _sectionBtns.size(); ++i) {
    auto* button = _sectionBtns[i].get();
    if (!button) continue;
    const bool on = static_cast<int>(i) == index;
    button->setInteractable(!on);
    if (engine::Transform* look = button->transform().child(0)) look->gameObject().setActive(on);
    if (engine::Transform* look = button->transform().child(1)) look->gameObject().setActive(!on);
  }
  for (std::size_t i = 0; i < _pages.size(); ++i)
    if (auto* page = _pages[i].get()) page->setActive(static_cast<int>(i) == index);
}
