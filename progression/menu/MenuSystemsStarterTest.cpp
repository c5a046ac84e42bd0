#include "progression/menu/MenuSystemsStarter.h"

#include "core/profile/PlayerInventory.h"
#include "core/startup/GameTestFixture.h"
#include "core/startup/LoadingScreen.h"
#include "progression/menu/IMenuInitializie.h"

namespace {

// A menu system that notes the order of its set-up.
class System : public engine::Component, public IMenuInitializie {
 public:
  System(std::vector<std::string>* order, std::string name) : order_(order), name_(std::move(name)) {}
  void Init(engine::Component& sender) override {
    order_->push_back(name_);
    sender_ = &sender;
  }
  engine::Component* sender_ = nullptr;

 private:
  std::vector<std::string>* order_;
  std::string name_;
};

class MenuSystemsStarterTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    makeClient();
    screen = &makeLoadingScreen();
    engine.runFrame();
  }
  LoadingScreen* screen = nullptr;
};

}  // namespace

TEST_F(MenuSystemsStarterTest, SetsUpTheSystemsUnderItsObjectsInOrderWithItselfAsHost) {
  std::vector<std::string> order;
  MenuSystemsStarter* starter = nullptr;
  System* inner = nullptr;
  {
    engine::ConstructionScope scope;
    auto& second = engine::GameObject::create("Second");
    second.addComponent<System>(&order, "second");
    auto& first = engine::GameObject::create("First");
    first.addComponent<System>(&order, "first");
    inner = &engine::GameObject::createChild(first, "Child").addComponent<System>(&order, "first/child");
    auto& hidden = engine::GameObject::createChild(first, "Hidden");
    hidden.addComponent<System>(&order, "hidden");
    hidden.setActive(false);
    engine::GameObject::create("Elsewhere").addComponent<System>(&order, "elsewhere");
    starter = &engine::GameObject::create("Starter").addComponent<MenuSystemsStarter>();
    starter->_initializiesGOs = {&first, &second};
  }
  EXPECT_EQ(order, (std::vector<std::string>{"first", "first/child", "second"}));
  EXPECT_EQ(inner->sender_, starter);
}

TEST_F(MenuSystemsStarterTest, RewardsTheLoginFoundMissingAreGrantedAgain) {
  using R = LoadingScreen::UnvalidatedRewards;
  screen->UnvalidRewards = {R{RewardType::Car, 2}, R{RewardType::Wheels, 1}, R{RewardType::Sign, 0},
                            R{RewardType::Paint, 3}, R{RewardType::Bucks, 9}};
  {
    engine::ConstructionScope scope;
    engine::GameObject::create("Starter").addComponent<MenuSystemsStarter>();
  }
  flush();
  EXPECT_TRUE(PlayerInventory::HaveCar(2));
  EXPECT_TRUE(PlayerInventory::HaveTune("3_1"));
  EXPECT_TRUE(PlayerInventory::HaveTune("4_0"));
  EXPECT_TRUE(PlayerInventory::HaveTune("1_3"));
  EXPECT_EQ(sent(700).size(), 4u) << "one report per granted item, none for Bucks";
  EXPECT_EQ(screen->UnvalidRewards.size(), 5u) << "the list is not cleared by the grant";
}
