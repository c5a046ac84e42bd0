/*
 * Records the order in which popups wake, to show that the manager's list decides it and not the
 * order of creation.
 */
#include "progression/menu/MenuPopupManager.h"

#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/runtime/Engine.h"

namespace {

// A popup's own creation code, noting when it ran.
class PopupSetUp : public engine::Component {
 public:
  PopupSetUp(std::vector<std::string>* order, std::string name) : order_(order), name_(std::move(name)) {}
  void awake() override { order_->push_back(name_); }

 private:
  std::vector<std::string>* order_;
  std::string name_;
};

TEST(MenuPopupManagerTest, EveryPopupRunsItsCreationInListOrderAndStaysHidden) {
  engine::Log::setEcho(false);
  engine::Engine engine;
  std::vector<std::string> order;
  std::vector<engine::GameObject*> popups;
  {
    engine::ConstructionScope scope;
    for (const char* name : {"Second", "First"}) {
      auto& go = engine::GameObject::create(name);
      go.addComponent<PopupSetUp>(&order, name);
      // Switched off before the scope ends, so the popup doesn't wake by itself and only the
      // manager can trigger its awake.
      go.setActive(false);
      popups.push_back(&go);
    }
    auto& manager = engine::GameObject::create("Popups").addComponent<MenuPopupManager>();
    // The list reverses the creation order and has an empty slot in the middle, which must be
    // skipped without stopping the pass.
    manager._popups = {popups[1], nullptr, popups[0]};
  }
  EXPECT_EQ(order, (std::vector<std::string>{"First", "Second"}));
  for (auto* p : popups) EXPECT_FALSE(p->activeSelf());
  engine::Log::setEcho(true);
}

}  // namespace
