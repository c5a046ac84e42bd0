// The career's progress widgets of the menu scene on the shipped configuration: one cup button per
// career cup, and the reward cell templates at the paths the rewards configuration names.
#include "app/AppTestSupport.h"
#include "app/Scenes.h"
#include "core/config/ConfigContainer.h"
#include "core/config/LocalLevelsContainer.h"
#include "core/config/MiscConfig.h"
#include "core/config/RewardsContainer.h"
#include "core/profile/PlayerInventory.h"
#include "core/localization/Localize.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiDriver.h"
#include "engine/web/FakeTransport.h"
#include "engine/web/WebModule.h"
#include "progression/career/CareerCompletitionCalculator.h"
#include "progression/career/CareerLevelsContainer.h"
#include "progression/career/CupIcon.h"
#include "progression/career/QuickCareerPlay.h"
#include "progression/career/RewardItem.h"
#include "progression/career/TracksListContentLock.h"

namespace {

// Boots the whole app to the menu and checks the career widgets on the real scene instead of on
// hand-made objects. Each test calls toMenu first, since the calculator, the configuration and the
// reward templates are used only after start-up has run. The tests then go from structure to
// behaviour: the cup buttons, the reward cells created from their templates, and quick play
// leading into a level list. CareerCups gives the expected cups and their order throughout.
class MenuSceneProgressTest : public AppTest {
 protected:
  void toMenu() {
    // The raw string is a fragment of configuration with its own trailing comma, ready to be
    // placed before further entries.
    boot(writeConfig("http://game.test/", (folder / "phrase.txt").string(), "phone-1", R"("workWithoutInternet": true,)"));
    auto fake = std::make_shared<engine::FakeTransport>();
    fake->setDefault(engine::FakeReply::ok("ok"));
    // The fake transport answers every request that has no reply of its own with "ok". It goes in
    // after boot and before Start, so start-up already talks to it.
    engine::WebModule::current().setTransport(fake);
    auto& s = engine::KeyValueStore::global();
    // The finished tutorial and the nickname are stored before Start, so that start-up finds a
    // player who can go straight to the menu.
    s.setInt("tutorial_finished", 1);
    s.setString("nickname", "Ace");
    app->Start();
    ASSERT_TRUE(runUntilDone(2000));
    ASSERT_TRUE(app->player().ReachedMenu());
  }
};

TEST_F(MenuSceneProgressTest, EveryCareerCupHasALockedButtonWithItsListID) {
  toMenu();
  auto* calculator = engine::findObjectOfType<CareerCompletitionCalculator>(true);
  ASSERT_TRUE(calculator);
  engine::GameObject* list = &calculator->gameObject();
  EXPECT_EQ(list->name(), "CupList");
  EXPECT_TRUE(list->getComponent<CareerCompletitionCalculator>());
  EXPECT_TRUE(list->getComponent<TracksListContentLock>());
  // The expected list comes from the same call the scene builder loops over, so the test follows
  // the configuration when cups are added or removed. An empty list fails at once, as the loop
  // below would then check nothing.
  const auto cups = CareerCompletitionCalculator::CareerCups();
  ASSERT_FALSE(cups.empty());
  // Sorting by configuration lines up icons[k] with cups[k], whatever order the search returns.
  // The sizes are compared before the loop, because it indexes both lists with the same k.
  const auto icons = CareerLevelsContainer::SortByConfig(list->getComponentsInChildren<CupIcon>(true));
  ASSERT_EQ(icons.size(), cups.size()) << "one button per career cup";
  for (std::size_t k = 0; k < cups.size(); ++k) {
    EXPECT_EQ(icons[k]->CupID, cups[k]->ListID);
    EXPECT_EQ(icons[k]->gameObject().name(), "Cup" + std::to_string(cups[k]->ListID));
    const ButtonContentLockPair& pair = icons[k]->ContentLock;
    // All four links are needed before the checks below follow them; a missing one ends the test
    // here instead of crashing it.
    ASSERT_TRUE(pair.Button && pair.ContentLock && pair.NotEnoughMedalsText && pair.ProgressBar);
    EXPECT_FALSE(pair.Button->interactable()) << "locked until the cup locks open it";
    EXPECT_TRUE(pair.ContentLock->activeSelf());
    ASSERT_GE(pair.ProgressBar->transform().childCount(), 3) << "Back, Fill, Percent";
    // Child order matters: Back is 0, Fill is 1 and Percent is 2. A child inserted before Fill
    // would move it away from index 1.
    EXPECT_TRUE(pair.ProgressBar->transform().child(1)->gameObject().getComponent<engine::Image>());
  }
  ASSERT_TRUE(list->transform().find("Totals/MedalAmount"));
}

// Each template the rewards configuration names makes the cell of its reward type, and its gather
// button works only while the cell can be gathered.
TEST_F(MenuSceneProgressTest, RewardCellTemplatesGatherOnlyWhenReached) {
  toMenu();
  const auto* rewards = ConfigContainer::GetConfigFile<RewardsContainer>();
  const auto* levels = ConfigContainer::GetConfigFile<LocalLevelsContainer>();
  ASSERT_TRUE(rewards && levels);
  const LevelsList& cup = *CareerCompletitionCalculator::CareerCups().front();
  auto& parent = engine::GameObject::create("Rewards");
  int index = 0;
  // Walks the first cup's rewards in configured order. `index` is the reward's position in that
  // list, and together with the cup's ListID it names the reward in the player's inventory.
  for (const RewardMedalsPair& reward : cup.Rewards) {
    const GORef* prefab = rewards->GetRewardByType(reward.RewardType);
    ASSERT_TRUE(prefab) << static_cast<int>(reward.RewardType);
    engine::GameObject* go = engine::Templates::instantiate(prefab->path, &parent.transform());
    ASSERT_TRUE(go) << prefab->path;
    RewardItem* item = go->getComponent<RewardItem>();
    ASSERT_TRUE(item) << prefab->path;
    // The three tuning kinds share one cell class, and every kind not listed falls to the currency
    // cell. A new reward kind with a cell class of its own needs a case here.
    switch (reward.RewardType) {
      case RewardType::Car: EXPECT_TRUE(dynamic_cast<RewardCar*>(item)); break;
      case RewardType::Wheels:
      case RewardType::Sign:
      case RewardType::Paint: EXPECT_TRUE(dynamic_cast<RewardTune*>(item)); break;
      default: EXPECT_TRUE(dynamic_cast<RewardCurrency*>(item)); break;
    }
    // One medal short of the milestone: for a reward that needs 10, the cell is given 9 and its
    // gather button must stay off.
    item->Init(index, reward, reward.NeededMedals - 1, 0, cup.ListID);
    // The links are read after Init, since a currency cell carries a separate set under each of
    // its three looks and the reward decides which applies.
    RewardLinks* links = item->_rewardLinks.get();
    ASSERT_TRUE(links) << prefab->path;
    EXPECT_FALSE(links->GatherButton->interactable()) << prefab->path << ": not reached yet";
    engine::GameObject::destroy(*go);
    // A fresh cell takes the place of the first, so the second Init starts from the template's
    // state. It gets exactly the needed count, 10 for a reward that needs 10, which shows that the
    // limit itself counts as reached.
    go = engine::Templates::instantiate(prefab->path, &parent.transform());
    item = go->getComponent<RewardItem>();
    item->Init(index, reward, reward.NeededMedals, 0, cup.ListID);
    links = item->_rewardLinks.get();
    ASSERT_TRUE(links->GatherButton->interactable()) << prefab->path;
    // Invokes the handlers directly, without a click through the UI. That is why the button's
    // interactable state is asserted just before.
    links->GatherButton->onClick().invoke();
    EXPECT_TRUE(PlayerInventory::IsRewardOpened(cup.ListID, index)) << prefab->path;
    EXPECT_TRUE(links->GatheredMark->activeSelf());
    EXPECT_FALSE(links->GatherButton->interactable()) << "gathered once";
    // Moves on even when two rewards share a type, so each gather is checked under its own index.
    ++index;
  }
}

// A new player: quick play names the first cup, and its press opens that cup's level list from its
// first level (nothing won yet: the scroll stays at the start).
TEST_F(MenuSceneProgressTest, QuickPlayNamesTheFirstCupAndOpensItsLevels) {
  toMenu();
  // Reaching the menu does not mean the medals are counted yet. The calculator is looked up again
  // on each poll, so a missing instance just means waiting longer.
  ASSERT_TRUE(runUntil([] {
    auto* c = CareerCompletitionCalculator::Instance.get();
    return c && c->GainedMedalsAmountLoaded;
  }));
  auto* quick = engine::ui::findWidget<QuickCareerPlay>(Scenes::kQuickPlay);
  ASSERT_TRUE(quick);
  // The builder creates CupName without text, so the first non-empty value shows that quick play
  // has filled it in.
  ASSERT_TRUE(runUntil([&] { return engine::ui::findWidget<engine::Text>(std::string(Scenes::kQuickPlay) + "/CupName")->text != ""; }));
  EXPECT_EQ(quick->CurrentCup(), 0);
  const auto* keys = ConfigContainer::GetConfigFile<LocalizeKeysContainer>();
  ASSERT_TRUE(keys && !keys->CupKeys.empty());
  // The expected name goes through the same localization as the label, so the check does not
  // depend on the language in use. Key 0 matches the cup index 0 checked above.
  EXPECT_EQ(engine::ui::findWidget<engine::Text>(std::string(Scenes::kQuickPlay) + "/CupName")->text, Localize::T(keys->CupKeys[0]));
  EXPECT_EQ(engine::ui::findWidget<engine::Text>(std::string(Scenes::kQuickPlay) + "/Percents")->text, "0%");
  ASSERT_TRUE(engine::ui::click(Scenes::kQuickPlayButton));
  // Gives the press a frame to take effect before the level list is looked up.
  app->RunFrame();
  engine::GameObject* tiles = engine::ui::findObject(Scenes::kCareerTiles);
  ASSERT_TRUE(tiles) << "the level list shows";
  const LevelsList& first = *CareerCompletitionCalculator::CareerCups().front();
  // One tile per level of the first cup. The size is cast because childCount is compared as a
  // signed number.
  EXPECT_EQ(tiles->transform().childCount(), static_cast<int>(first.Levels.size()));
  EXPECT_FALSE(engine::ui::findObject(Scenes::kCupList)) << "the cup list makes way";
}

}  // namespace
