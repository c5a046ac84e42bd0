/*
 * Exercises the career reward cells and the giver of missing rewards against a small config and a
 * loaded profile. The table tests build a cell, call `Init` with the milestone's index, its
 * reward, the medals and the list id, then read the marks and texts; those that gather click the
 * button and check the wallet, the owned items and the opened flag. Rows of one test share a
 * profile, so balances and opened milestones carry over, and each row takes its own index to stay
 * apart from the others.
 */
#include "progression/career/RewardItem.h"

#include <gtest/gtest.h>

#include "core/config/CarParts.h"
#include "core/config/CarsContainer.h"
#include "core/profile/PlayerInventory.h"
#include "core/profile/PlayerWallet.h"
#include "core/server/ServerPrefs.h"
#include "core/startup/GameTestFixture.h"
#include "core/startup/LoadingScreen.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "progression/career/RewardsGiver.h"

namespace {

// Cells as the menu's templates make them: a currency cell holds its three looks under child 0, each
// with its own links; the car and tune cells have one set of links.
class RewardCellsTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    auto cars = std::make_shared<CarsContainer>();
    for (const char* name : {"Mini", "Beast", "Van", "Comet"}) {
      Car car;
      car.Name = name;
      car.Rating = 250;
      // The paints stand in another order here than in the colors container below: "flames" is 1
      // for the car but 3 in the common list. A cell that mixed up the two indexes would therefore
      // grant a different tune.
      car.Paints = {{"plain"}, {"flames"}, {"stripes"}};
      cars->Cars.push_back(car);
    }
    cars->CallAwakeLogic();
    auto colors = std::make_shared<ColorsContainer>();
    for (const char* name : {"plain", "dots", "stripes", "flames"}) {
      CarPaint paint;
      paint.name = name;
      paint.PaintName = std::string("Paint ") + name;
      colors->CommonPaints.push_back(paint);
    }
    auto signs = std::make_shared<SignsContainer>();
    // Four entries make 3 the last valid index, and only that one has a name, so a lookup that is
    // off by one shows an empty text.
    signs->CarSigns.resize(4);
    signs->CarSigns[3].Name = "Skull";
    auto wheels = std::make_shared<WheelsContainer>();
    wheels->Wheels.resize(4);
    wheels->Wheels[3].Name = "Spokes";
    makeConfig({cars, colors, signs, wheels});
    // Starts with 120 gold, 1000 bucks and no nuts, the base of the balances that the currency
    // rows expect.
    wallet = &makeLoadedProfile(120, 1000, 0);
  }

  static RewardLinks& links(engine::GameObject& go) {
    auto& l = go.addComponent<RewardLinks>();
    auto& can = engine::GameObject::createChild(go, "CanGather");
    l.CanGatherGO = &can;
    l.GatherButton = &engine::GameObject::createChild(can, "Gather").addComponent<engine::Button>();
    // Button and marks start switched off, so a cell seen as ready or gathered later got that way
    // through `Init` or a click.
    l.GatherButton->setInteractable(false);
    can.setActive(false);
    l.GatheredMark = &engine::GameObject::createChild(go, "Gathered");
    l.GatheredMark->setActive(false);
    l.Amount = &engine::GameObject::createChild(go, "Amount").addComponent<engine::Text>();
    return l;
  }
  template <class Cell>
  Cell& cell() {
    engine::ConstructionScope scope;
    auto& go = engine::GameObject::create("Cell");
    auto& c = go.addComponent<Cell>();
    // The type is tested at compile time because only the currency cell picks among several looks;
    // a car or tune cell carries its links on its own object.
    if constexpr (std::is_same_v<Cell, RewardCurrency>) {
      auto& looks = engine::GameObject::createChild(go, "Looks");
      // The order fixes the child indexes: Bucks 0, Gold 1, Nuts 2. The `look` numbers of the
      // currency test rely on it.
      for (const char* look : {"Bucks", "Gold", "Nuts"}) links(engine::GameObject::createChild(looks, look));
    } else {
      links(go);
    }
    c._neededMedalsText = &engine::GameObject::createChild(go, "Needed").addComponent<engine::Text>();
    c._fill = &engine::GameObject::createChild(go, "Fill").addComponent<engine::Image>();
    return c;
  }
  static RewardMedalsPair reward(RewardType type, const char* info, int needed) { return {type, info, needed}; }
  // Clicks the cell's gather button and lets the resulting work finish. A failed assertion leaves
  // only this helper, not the calling test, so the caller's later checks still run.
  void gather(RewardItem& c) {
    RewardLinks* l = c._rewardLinks.get();
    ASSERT_TRUE(l);
    ASSERT_TRUE(l->GatherButton->interactable());
    l->GatherButton->onClick().invoke();
    flush();
  }
  PlayerWallet* wallet = nullptr;
};

TEST_F(RewardCellsTest, FillAndMarksFollowTheCupsMedals) {
  struct Case {
    const char* what;
    int needed, prev, gained;
    bool opened;
    float fill;
    bool canGather, gathered;
  };
  // The fill is the share of the way from the previous milestone to this one, clamped at 0: with
  // 25 after 10 and 16 held it is (16 - 10) / (25 - 10) = 0.4, and with 8 held the negative share
  // becomes 0. The gathered mark depends on the opened flag alone, not on the medals.
  const Case cases[] = {
      {"first milestone 10, 4 held", 10, 0, 4, false, 0.4f, false, false},
      {"first milestone 10, 10 held", 10, 0, 10, false, 1.0f, true, false},
      {"second milestone 25 after 10, 16 held", 25, 10, 16, false, 0.4f, false, false},
      {"second milestone, not past the first", 25, 10, 8, false, 0.0f, false, false},
      {"gathered already, whatever is held", 25, 10, 3, true, 0.0f, false, true},
      {"gathered and reached", 10, 0, 12, true, 1.0f, false, true},
  };
  int index = 0;
  for (const Case& c : cases) {
    // The flag has to be set before `Init`, since the marks are checked right after it with no
    // further refresh.
    if (c.opened) PlayerInventory::SetRewardOpened(4, index);
    auto& item = cell<RewardTune>();
    // `Init` takes the gained medals before the previous milestone, the reverse of the order in
    // `Case`; swapping the two still compiles.
    item.Init(index, reward(RewardType::Sign, "3", c.needed), c.gained, c.prev, 4);
    EXPECT_NEAR(item._fill->fillAmount(), c.fill, 1e-6) << c.what;
    RewardLinks& l = *item._rewardLinks.get();
    EXPECT_EQ(l.CanGatherGO->activeSelf(), c.canGather) << c.what;
    EXPECT_EQ(l.GatherButton->interactable(), c.canGather) << c.what << ": the button works only while it shows";
    EXPECT_EQ(l.GatheredMark->activeSelf(), c.gathered) << c.what;
    EXPECT_EQ(item._neededMedalsText->text, std::to_string(c.needed));
    ++index;
  }
}

TEST_F(RewardCellsTest, CurrencyCellsShowTheirLookAndCreditTheWallet) {
  struct Case {
    RewardType type;
    const char* info;
    int look;
    int gold, bucks, nuts;
  };
  // The balances are running totals, so the row order matters: 1000 bucks bring 1000 to 2000, then
  // 50 nuts come in, then 50 gold bring 120 to 170.
  const Case cases[] = {
      {RewardType::Bucks, "1000", 0, 120, 2000, 0},
      {RewardType::Nuts, "50", 2, 120, 2000, 50},
      {RewardType::Gold, "50", 1, 170, 2000, 50},
  };
  int index = 0;
  for (const Case& c : cases) {
    auto& item = cell<RewardCurrency>();
    // Six medals held for a milestone of 3 make each cell ready to gather.
    item.Init(index, reward(c.type, c.info, 3), 6, 0, 1);
    engine::Transform& looks = *item.transform().child(0);
    // Exactly one look may be active, and the cell's links must be the ones of that look, or the
    // click would go to a hidden button.
    for (int k = 0; k < 3; ++k) EXPECT_EQ(looks.child(k)->gameObject().activeSelf(), k == c.look) << c.info;
    EXPECT_EQ(item._rewardLinks.get(), looks.child(c.look)->gameObject().getComponent<RewardLinks>());
    EXPECT_EQ(item._rewardLinks->Amount->text, c.info);
    gather(item);
    EXPECT_EQ(wallet->GetGold(), c.gold);
    EXPECT_EQ(wallet->GetBucks(), c.bucks);
    EXPECT_EQ(wallet->GetNuts(), c.nuts);
    EXPECT_TRUE(item._rewardLinks->GatheredMark->activeSelf());
    EXPECT_FALSE(item._rewardLinks->GatherButton->interactable());
    EXPECT_TRUE(PlayerInventory::IsRewardOpened(1, index));
    ++index;
  }
  // The stored text reads as list id 1 followed by the gathered indexes 0, 1 and 2.
  EXPECT_EQ(store().getString("open_rewards", ""), "1;0;1;2");
  // Keeps only the events that carry `money3`, since the other cells may send events under the
  // same number. The one left reports the new balance, 170, not the 50 that were added.
  const auto golds = [&] {
    std::vector<Fields> out;
    for (const Fields& f : sent(700))
      if (f.count("money3")) out.push_back(f);
    return out;
  }();
  ASSERT_EQ(golds.size(), 1u) << "only the Gold cell reports Gold";
  EXPECT_EQ(golds[0], (Fields{{"money3", "170"}, {"reason", "revard"}}));
  EXPECT_EQ(count(logs, "Sending gold 50 from reward to server.\r\n                Response: ok"), 1);
}

TEST_F(RewardCellsTest, CarAndPartCellsGrantWhatTheirInfoNames) {
  struct Case {
    RewardType type;
    const char* info;
    const char* shownName;
    const char* tune;  // nullptr: a car cell
  };
  // Paint info is car index and paint index: "0_1" is the first car's "flames", found at 3 in the
  // common colors, hence tune "1_3". Sign and wheel infos are list indexes that only get their
  // prefix, 4 or 3. A car shows its name in capitals, "Van" as "VAN".
  const Case cases[] = {
      {RewardType::Paint, "3_2", "Paint stripes", "1_2"},  // the fourth car's third paint, "stripes" at 2
      {RewardType::Paint, "0_1", "Paint flames", "1_3"},
      {RewardType::Sign, "3", "Skull", "4_3"},
      {RewardType::Wheels, "3", "Spokes", "3_3"},
      {RewardType::Car, "2", "VAN", nullptr},
  };
  int index = 0;
  for (const Case& c : cases) {
    // Tune and car cells each have their own `_name`, so it is wired on the concrete type before
    // the rest goes through the base pointer.
    RewardItem* item = nullptr;
    if (c.tune) {
      auto& tune = cell<RewardTune>();
      tune._name = &engine::GameObject::createChild(tune.gameObject(), "Name").addComponent<engine::Text>();
      item = &tune;
    } else {
      auto& car = cell<RewardCar>();
      car._name = &engine::GameObject::createChild(car.gameObject(), "Name").addComponent<engine::Text>();
      item = &car;
    }
    // One medal held for a milestone of 1 covers the exact boundary, where the reward can already
    // be gathered.
    item->Init(index, reward(c.type, c.info, 1), 1, 0, 2);
    if (auto* tune = dynamic_cast<RewardTune*>(item)) {
      EXPECT_EQ(tune->_tuneName, c.tune) << c.info;
      EXPECT_EQ(tune->_name->text, c.shownName) << c.info;
    } else {
      auto* car = dynamic_cast<RewardCar*>(item);
      EXPECT_EQ(car->_carIndex, 2);
      EXPECT_EQ(car->_name->text, c.shownName);
    }
    gather(*item);
    if (c.tune)
      EXPECT_TRUE(PlayerInventory::HaveTune(c.tune)) << c.info;
    else
      EXPECT_TRUE(PlayerInventory::HaveCar(2));
    ++index;
  }
}

TEST_F(RewardCellsTest, InfoThatNamesNothingGrantsNothing) {
  const RewardMedalsPair bad[] = {
      reward(RewardType::Paint, "9_0", 1),   // no such car
      reward(RewardType::Paint, "1_7", 1),   // no such paint of the car
      reward(RewardType::Paint, "12", 1),    // no underscore
      reward(RewardType::Sign, "x", 1),      // no number
      reward(RewardType::Wheels, "99", 1),   // past the list
  };
  int index = 0;
  for (const RewardMedalsPair& r : bad) {
    auto& item = cell<RewardTune>();
    item.Init(index, r, 1, 0, 3);
    // An empty tune name marks an info that resolved to nothing; the cell can still be gathered,
    // which uses up the milestone without a grant.
    EXPECT_EQ(item._tuneName, "") << r.Info;
    gather(item);
    EXPECT_TRUE(PlayerInventory::IsRewardOpened(3, index)) << "the milestone itself is gathered";
    ++index;
  }
  auto& car = cell<RewardCar>();
  car.Init(index, reward(RewardType::Car, "17", 1), 1, 0, 3);
  EXPECT_EQ(car._car, nullptr);
  gather(car);
  EXPECT_FALSE(PlayerInventory::HaveCar(17));
  // Looks for the digit itself, so the check fails whether car 17 or car 1 was added to the stored
  // list.
  EXPECT_EQ(PlayerInventory::AvaliableCars().find('1'), std::string::npos) << "no car was granted";
  // At least five, one for each bad part row; the count leaves room for the car cell to log the
  // same words.
  EXPECT_GE(count(errors, "names no item"), 5);
}

// The login's reward check lists what was gathered but is not owned: cars and parts come back, the rest
// is skipped.
TEST_F(RewardCellsTest, RewardsGiverGrantsMissingCarsAndPartsOnly) {
  LoadingScreen* screen = nullptr;
  {
    engine::ConstructionScope scope;
    screen = &makeLoadingScreen();
  }
  // The list is filled before the giver is made, because its constructor does all the work. Each
  // entry has its own id, so a nitro or gold entry wrongly taken for a car would show as car 5 or
  // 6.
  screen->UnvalidRewards = {{RewardType::Car, 3},   {RewardType::Wheels, 2}, {RewardType::Sign, 1},
                            {RewardType::Paint, 4}, {RewardType::Nitro, 5},  {RewardType::Gold, 6}};
  RewardsGiver giver;
  flush();
  EXPECT_TRUE(PlayerInventory::HaveCar(3));
  for (const char* tune : {"3_2", "4_1", "1_4"}) EXPECT_TRUE(PlayerInventory::HaveTune(tune)) << tune;
  EXPECT_FALSE(PlayerInventory::HaveCar(5));
  EXPECT_FALSE(PlayerInventory::HaveCar(6));
  EXPECT_EQ(wallet->GetGold(), 120);
}

}  // namespace
