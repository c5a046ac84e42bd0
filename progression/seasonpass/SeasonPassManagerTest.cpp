/*
 * Exercises the season pass from configured levels and stored state text, through the drawn cells,
 * to the request sent on a press and what its reply grants. The fixture fills the config
 * containers; a test adds its levels and stored text and only then calls start, which builds the
 * manager, button, wallet and medal counter and waits for the rows. The tests then press widgets
 * through the row accessors and read back the wallet, inventory, stored text and log.
 */
#include "progression/seasonpass/SeasonPassManager.h"

#include <gtest/gtest.h>

#include "core/config/CarParts.h"
#include "core/config/CarsContainer.h"
#include "core/config/RewardsContainer.h"
#include "core/config/SeasonPassConfig.h"
#include "core/profile/PlayerInventory.h"
#include "core/profile/PlayerWallet.h"
#include "core/server/ServerPrefs.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "progression/career/CareerTestFixture.h"
#include "progression/career/TotalCareerCompletitionCounter.h"
#include "progression/seasonpass/SeasonPassButton.h"
#include "progression/seasonpass/SeasonPassRewardIcon.h"
#include "progression/seasonpass/SeasonPassRewardItem.h"
#include "progression/seasonpass/SeasonPassRewardPair.h"
#include "progression/seasonpass/SeasonPassStatesTracker.h"

namespace {

// Serves both as the key buildRow is registered under and as the path in the rewards config; the
// two must match for the rows to be built by buildRow.
constexpr const char* kRow = "test/seasonpass/Row";

// A level row as the menu's template makes it: each cell one widget for every kind, its gather button
// under the ready decoration, the gathered mark beside it.
void buildRow(engine::GameObject& root) {
  using engine::GameObject;
  // GatheredMark is left unset on the icons below, because SeasonPassRewardItem::Init hands the
  // row's own mark to the widget it picks.
  auto& row = root.addComponent<SeasonPassRewardPair>();
  row._neededMedalsText = &GameObject::createChild(root, "Level").addComponent<engine::Text>();
  row._shadow = &GameObject::createChild(root, "Shadow");
  for (bool premium : {false, true}) {
    auto& go = GameObject::createChild(root, premium ? "Premium" : "Free");
    auto& cell = go.addComponent<SeasonPassRewardData>();
    cell._isPremium = premium;
    auto& icon = GameObject::createChild(go, "Widget").addComponent<SeasonPassRewardIcon>();
    auto& can = GameObject::createChild(icon.gameObject(), "CanGather");
    icon.CanGatherGO = &can;
    icon.GatherButton = &GameObject::createChild(can, "GatherButton").addComponent<engine::Button>();
    // The ready decoration, the widget and the mark start inactive, so an active one later in a
    // test was switched on by the code under test.
    can.setActive(false);
    icon.Amount = &GameObject::createChild(icon.gameObject(), "Amount").addComponent<engine::Text>();
    icon.Name = &GameObject::createChild(icon.gameObject(), "Name").addComponent<engine::Text>();
    icon.PreviewButton = &GameObject::createChild(icon.gameObject(), "Preview").addComponent<engine::Button>();
    icon.gameObject().setActive(false);
    // Kind values 0 to 8 share one widget, so the lookup in Init finds it whatever reward the
    // level holds, and a test need not care which kind it drew.
    for (int type = 0; type <= 8; ++type) cell.Icons.push_back({static_cast<RewardType>(type), &icon});
    auto& mark = GameObject::createChild(go, "Gathered");
    mark.setActive(false);
    (premium ? row._premiumReward : row._freeReward) = &cell;
    (premium ? row._premMark : row._freeMark) = &mark;
  }
}

// Tests fill pass and the store first and call start last, since the rows take their rewards and
// states while they are being set up.
class SeasonPassTest : public CareerTest {
 protected:
  // An empty component that exists only to be passed to the manager's Init as the host.
  struct Host : engine::Component {};

  void SetUp() override {
    CareerTest::SetUp();
    // The tracker is reached through static calls and outlives a fixture object, so states left by
    // an earlier test would otherwise show up in this one.
    SeasonPassStatesTracker::Reset();
    engine::Templates::registerTemplate(kRow, &buildRow);
    cars = std::make_shared<CarsContainer>();
    for (const char* name : {"Mini", "Beast", "Van"}) {
      Car car;
      car.Name = name;
      car.Rating = 250;
      // "flames" is second in a car's own list but third in the common list filled below. The
      // differing positions let the paint case tell a car's paint index from the common one.
      car.Paints = {{"plain"}, {"flames"}};
      cars->Cars.push_back(car);
    }
    cars->CallAwakeLogic();
    decals = std::make_shared<ColorsContainer>();
    for (const char* name : {"plain", "dots", "flames"}) {
      CarPaint paint;
      paint.name = name;
      paint.PaintName = std::string("Paint ") + name;
      decals->CommonPaints.push_back(paint);
    }
    signs = std::make_shared<SignsContainer>();
    // Four entries make positions 0 to 3 valid, which covers sign 1 and wheels 3 in the gathering
    // test.
    signs->CarSigns.resize(4);
    wheels = std::make_shared<WheelsContainer>();
    wheels->Wheels.resize(4);
    rewards = std::make_shared<RewardsContainer>();
    rewards->SeasonPassReward.path = kRow;
    pass = std::make_shared<SeasonPassConfig>();
    // Known opening balances of 5 gold and 100 bucks: a gold total of 25 in a reply then stands
    // for a 20 gold reward, and an unchanged 5 or 100 shows that nothing was granted.
    store().setInt("cur_gold", 5);
    store().setInt("cur_bucks", 100);
    ServerPrefs::PrefsLoaded = true;
  }

  // Levels with these requirements, each with these two rewards.
  void passLevels(const std::vector<int>& needed, SeasonPassReward free = {RewardType::Gold, "20"},
              SeasonPassReward premium = {RewardType::Bucks, "500"}) {
    // The free reward goes first and the premium one second, the order in which
    // SeasonPassRewardPair::Init reads them.
    for (int n : needed) pass->Rewards.push_back({n, {free, premium}});
  }

  // The career (one cup of nine levels, best runs giving `medals` medals over as many levels as can
  // share them, up to nine), the pass set up by a host as the menu start-up does, and its button;
  // frames until the rows are built.
  void start(int medals) {
    // With 25 medals there are 9 runs: 25 / 9 gives 2 each and the remainder 7 gives one more to
    // the first seven, so seven 3s and two 2s. With 0 medals the list is empty and the loop, with
    // its division by the size, does not run.
    std::vector<int> runs(static_cast<std::size_t>(std::min(medals, 9)), 0);
    for (std::size_t i = 0; i < runs.size(); ++i)
      runs[i] = medals / static_cast<int>(runs.size()) + (static_cast<int>(i) < medals % static_cast<int>(runs.size()) ? 1 : 0);
    start(runs);
  }
  // Takes the medals of each run directly, for tests where the number of finished levels matters
  // and not just the sum.
  void start(const std::vector<int>& runs) {
    addCup("CUP_1", 1, 9);
    bests(1, runs);
    int medals = 0;
    for (int m : runs) medals += m;
    // The configuration is put together from what the test has set so far, so levels must be added
    // to the pass before this point.
    makeConfig({levels, cars, decals, signs, wheels, rewards, pass});
    {
      // The components are created and wired inside this scope, which closes before the inventory
      // and the manager are initialised below.
      engine::ConstructionScope scope;
      makeClient();
      wallet = &engine::GameObject::create("Wallet").addComponent<PlayerWallet>();
      counter = &engine::GameObject::create("Totals").addComponent<TotalCareerCompletitionCounter>();
      auto& go = engine::GameObject::create("SeasonPassWindow");
      manager = &go.addComponent<SeasonPassManager>();
      manager->_medalsCounter = counter;
      manager->_rewardsContent = &engine::GameObject::createChild(go, "Rewards");
      manager->_levelText = &engine::GameObject::createChild(go, "Level").addComponent<engine::Text>();
      // The text starts as "earlier" so that a test can tell a label the manager left alone from
      // one it wrote.
      manager->_gainedMedalsText = &engine::GameObject::createChild(go, "Medals").addComponent<engine::Text>("earlier");
      manager->_fill = &engine::GameObject::createChild(go, "Fill").addComponent<engine::Image>();
      progress = &engine::GameObject::createChild(go, "Progress");
      manager->_progressItems = {progress};
      {
        auto& b = engine::GameObject::create("SeasonPassButton");
        b.addComponent<engine::Button>();
        button = &b.addComponent<SeasonPassButton>();
        button->_passManager = manager;
        button->_lvlText = &engine::GameObject::createChild(b, "Level").addComponent<engine::Text>();
        button->_percentText = &engine::GameObject::createChild(b, "Medals").addComponent<engine::Text>();
        button->_fill = &engine::GameObject::createChild(b, "Fill").addComponent<engine::Image>();
        button->_notification = &engine::GameObject::createChild(b, "Notification");
      }
      host = &engine::GameObject::create("Starter").addComponent<Host>();
    }
    PlayerInventory::InitPrefs();
    manager->Init(*host);
    // Rows and wallet become ready over several frames, so this waits for both, within a limit of
    // 500. A failed ASSERT leaves only this helper; the calling test still runs on.
    ASSERT_TRUE(engine.runUntil([&] { return manager->Initialized && wallet->IsLoaded(); }, 500));
    engine.runFrames(2);
    // Guards the set-up itself: if the runs did not add up to the requested medals, the
    // expectations on levels and ready cells would mean nothing.
    ASSERT_EQ(counter->GetTotalGainedMedals(), medals);
  }

  // The at call throws on a row that was not built instead of reading past the end.
  SeasonPassRewardPair& row(int i) { return *manager->_rewardItems.at(static_cast<std::size_t>(i)).get(); }
  SeasonPassRewardData& cell(int i, bool premium) {
    return *(premium ? row(i)._premiumReward : row(i)._freeReward).get();
  }
  // Goes through the icon that Init chose for the reward kind, so it can be used only once the
  // cell has found a widget.
  SeasonPassRewardIcon& widget(int i, bool premium) { return *cell(i, premium)._icon.get(); }
  bool ready(int i, bool premium) { return widget(i, premium).CanGatherGO->activeSelf(); }
  bool gatheredMark(int i, bool premium) { return widget(i, premium).GatheredMark->activeSelf(); }

  // Presses the cell's gather button and answers request 703 with `reply`.
  void gather(int i, bool premium, const std::string& reply) {
    // The reply is queued before the press so that it is already there when the request goes out;
    // flush then delivers it.
    fake->push(engine::FakeReply::ok(reply));
    ASSERT_TRUE(widget(i, premium).CanGatherGO->activeSelf()) << "only a ready cell is pressed";
    widget(i, premium).GatherButton->onClick().invoke();
    flush();
  }
  // Reads the saved text, which changes when a reply is accepted. The tracker's states in memory
  // can be ahead of it.
  std::string stored() { return store().getString(SeasonPassStatesTracker::kStatesKey, ""); }

  std::shared_ptr<CarsContainer> cars;
  std::shared_ptr<ColorsContainer> decals;
  std::shared_ptr<SignsContainer> signs;
  std::shared_ptr<WheelsContainer> wheels;
  std::shared_ptr<RewardsContainer> rewards;
  std::shared_ptr<SeasonPassConfig> pass;
  PlayerWallet* wallet = nullptr;
  TotalCareerCompletitionCounter* counter = nullptr;
  SeasonPassManager* manager = nullptr;
  SeasonPassButton* button = nullptr;
  engine::GameObject* progress = nullptr;
  Host* host = nullptr;
};

// The level counts the leading levels only; each cell compares the medals with its own level.
struct LevelCase {
  const char* what;
  // The medals are compared with each entry of needed. For 25 medals and levels at 10, 30, 20 and
  // 25, the level stops at 1 because 30 is unmet, yet rows three and four are ready.
  int medals;
  std::vector<int> needed;
  int level;
  const char* windowProgress;  // "earlier": left as it was (every level reached)
  const char* buttonProgress;
  std::vector<bool> readyRows;
  bool notification;
};
// GoogleTest finds this overload by argument-dependent lookup and prints the case's description
// instead of its raw bytes.
void PrintTo(const LevelCase& c, std::ostream* out) { *out << c.what; }
class SeasonPassLevelTest : public SeasonPassTest, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(SeasonPassLevelTest, LevelCountsLeadingLevelsAndCellsTheirOwn) {
  const LevelCase& c = GetParam();
  passLevels(c.needed);
  start(c.medals);
  EXPECT_EQ(manager->GetCurrentPassLvl(), c.level);
  EXPECT_EQ(manager->_levelText->text, std::to_string(c.level));
  EXPECT_EQ(manager->_gainedMedalsText->text, c.windowProgress);
  // The progress items are visible exactly when the window has a next level to count towards; with
  // every level reached they are hidden and the medal text stays untouched.
  EXPECT_EQ(progress->activeSelf(), std::string(c.windowProgress) != "earlier");
  EXPECT_EQ(button->_lvlText->text, std::to_string(c.level));
  // The button keeps showing a fraction after the last level: 25 medals against a last requirement
  // of 20 read "25/20".
  EXPECT_EQ(button->_percentText->text, c.buttonProgress);
  EXPECT_EQ(button->_notification->activeSelf(), c.notification);
  for (std::size_t i = 0; i < c.needed.size(); ++i) {
    const int r = static_cast<int>(i);
    EXPECT_EQ(row(r).level, r + 1);
    // The label carries the level's number, not its medal requirement: the row needing 30 medals
    // shows "2".
    EXPECT_EQ(row(r)._neededMedalsText->text, std::to_string(r + 1));
    EXPECT_EQ(row(r)._shadow->activeSelf(), !c.readyRows[i]) << "row " << i;
    for (bool premium : {false, true}) {
      EXPECT_EQ(ready(r, premium), c.readyRows[i]) << "row " << i;
      // Nothing is stored in these cases, so a cell starts at 0 and becomes 1 only by meeting its
      // own requirement.
      EXPECT_EQ(cell(r, premium)._state, c.readyRows[i] ? 1 : 0) << "row " << i;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Levels, SeasonPassLevelTest,
    ::testing::Values(LevelCase{"a later level below an unmet one", 25, {10, 30, 20, 25}, 1, "25/30", "25/30",
                                {true, false, true, true}, true},
                      LevelCase{"no level met", 5, {10, 30}, 0, "5/10", "5/10", {false, false}, false},
                      LevelCase{"every level reached", 25, {10, 20}, 2, "earlier", "25/20", {true, true}, true}));

TEST_F(SeasonPassTest, StoredStatesDrawTheCellsAndGatheringSendsTheUpdatedText) {
  // Each row is a name followed by the free and the premium state: 0 not reached, 1 ready, 2
  // gathered. Row 0 has its free reward taken; row 1 is stored as not reached, though 6 medals now
  // meet its level.
  store().setString(SeasonPassStatesTracker::kStatesKey, "r0;2;1;r1;0;0");
  passLevels({3, 6});
  start(6);
  EXPECT_TRUE(gatheredMark(0, false));
  EXPECT_FALSE(ready(0, false));
  EXPECT_TRUE(ready(0, true));
  // The stored zeros do not keep the row locked: 6 medals meet the requirement of 6, so both cells
  // turn ready when they are set up.
  EXPECT_TRUE(ready(1, false) && ready(1, true));
  gather(1, false, R"({"t":1,"states":"r0;2;1;r1;2;1","bucks":0,"gold":25,"nuts":0,"nitro":0,"rewind":0})");
  const auto requests = sent(703);
  ASSERT_EQ(requests.size(), 1u);
  // The sent text already has the pressed cell at 2, and its premium neighbour at 1 because the
  // row was completed while being drawn.
  EXPECT_EQ(requests[0].at("states"), "r0;2;1;r1;2;1");
  EXPECT_EQ(requests[0].at("gold"), "20");
  EXPECT_EQ(stored(), "r0;2;1;r1;2;1");
  EXPECT_EQ(wallet->GetGold(), 25) << "the reply's total replaces the balance";
  EXPECT_EQ(wallet->GetBucks(), 100) << "a total of 0 lowers nothing";
  EXPECT_TRUE(gatheredMark(1, false));
  EXPECT_FALSE(ready(1, false));
}

// What each kind sends and what its reply grants.
TEST_F(SeasonPassTest, GatheringSendsEachKindsFieldAndGrantsIt) {
  struct Case {
    SeasonPassReward reward;
    const char* field;
    const char* value;
  };
  const Case cases[] = {
      {{RewardType::Bucks, "500"}, "bucks", "500"}, {{RewardType::Gold, "20"}, "gold", "20"},
      {{RewardType::Nuts, "7"}, "nuts", "7"},       {{RewardType::Nitro, "3"}, "nitro", "3"},
      {{RewardType::Rewind, "4"}, "rewind", "4"},   {{RewardType::Car, "2"}, "car", "2"},
      {{RewardType::Wheels, "3"}, "tune", "3_3"},   {{RewardType::Sign, "1"}, "tune", "4_1"},
      {{RewardType::Paint, "1_1"}, "tune", "1_2"},  // car 1's second decal is the common list's third
  };
  // One level per case, each met by 3 medals, with the case's reward in the free cell. The gold
  // premium reward only completes the pair and is never pressed.
  for (const Case& c : cases) pass->Rewards.push_back({3, {c.reward, {RewardType::Gold, "1"}}});
  start(3);
  // The same totals go with each reply, so the balances can be checked once after the loop; car
  // and tune rewards ignore them.
  const char* totals = R"("bucks":900,"gold":40,"nuts":11,"nitro":6,"rewind":8)";
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.field);
    // Drops the requests of earlier cases, so the count of one below belongs to this press.
    fake->clearSent();
    gather(static_cast<int>(i), false, std::string(R"({"t":1,"states":"s)") + std::to_string(i) + "\"," + totals + "}");
    const auto requests = sent(703);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].at(c.field), c.value);
    EXPECT_EQ(requests[0].size(), 2u) << "the reward's field and the states";
    // The reply's text "s0", "s1" and so on is no valid row list, which shows that it is stored
    // word for word and not rebuilt from the tracker.
    EXPECT_EQ(stored(), "s" + std::to_string(i));
  }
  EXPECT_EQ(wallet->GetBucks(), 900);
  EXPECT_EQ(wallet->GetGold(), 40);
  EXPECT_EQ(wallet->GetNuts(), 11);
  EXPECT_EQ(PlayerInventory::GetBoosterAmount(BoosterType::Nitro), 6);
  EXPECT_EQ(PlayerInventory::GetBoosterAmount(BoosterType::Rewind), 8);
  EXPECT_TRUE(PlayerInventory::HaveCar(2));
  for (const char* tune : {"3_3", "4_1", "1_2"}) EXPECT_TRUE(PlayerInventory::HaveTune(tune)) << tune;
  EXPECT_TRUE(logged("Giving car 2 from season pass reward"));
  EXPECT_TRUE(logged("Giving tune 1_2 from season pass reward"));
}

// A reply without the states grants nothing; one that lacks a total (for a currency) stores nothing.
TEST_F(SeasonPassTest, RepliesThatCannotBeTakenGrantNothingAndKeepTheCellReady) {
  struct Case {
    const char* what;
    SeasonPassReward reward;
    const char* reply;
  };
  const Case cases[] = {
      {"no states, currency", {RewardType::Gold, "20"}, R"({"t":1,"bucks":0,"gold":99,"nuts":0,"nitro":0,"rewind":0})"},
      {"no states, car", {RewardType::Car, "1"}, R"({"t":1,"bucks":0,"gold":0,"nuts":0,"nitro":0,"rewind":0})"},
      {"a total missing", {RewardType::Gold, "20"}, R"({"t":1,"states":"r0;2;1","bucks":0,"gold":99})"},
      {"no JSON object", {RewardType::Gold, "20"}, "error"},
  };
  for (const Case& c : cases) pass->Rewards.push_back({3, {c.reward, {RewardType::Gold, "1"}}});
  // A recognisable earlier text for a row this pass does not have; if it is still there after a
  // press, neither the drawing nor the refused reply wrote to the store.
  store().setString(SeasonPassStatesTracker::kStatesKey, "r9;1;1");
  start(3);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].what);
    // Errors are cleared for each case, so that exactly one failure message and one copy of the
    // reply can be counted.
    errors.clear();
    gather(static_cast<int>(i), false, cases[i].reply);
    EXPECT_EQ(count(errors, SeasonPassRewardItem::kFailedGrant), 1);
    EXPECT_EQ(count(errors, "Response: " + std::string(cases[i].reply)), 1);
    EXPECT_EQ(stored(), "r9;1;1") << "the stored text is unchanged";
    EXPECT_TRUE(ready(static_cast<int>(i), false)) << "still ready: the next menu shows it ready again";
    // The state moves to 2 before the request is sent and a refused reply does not set it back, so
    // memory and drawing differ here on purpose.
    EXPECT_EQ(cell(static_cast<int>(i), false)._state, 2) << "gathered in memory";
  }
  // The two gold cases offered 99, so the opening 5 shows that the refusal came before any total
  // was applied.
  EXPECT_EQ(wallet->GetGold(), 5);
  EXPECT_FALSE(PlayerInventory::HaveCar(1));
}

TEST_F(SeasonPassTest, ACurrencyReplyOfZerosGrantsNothingYetTheCellIsGathered) {
  passLevels({3});
  start(3);
  // The reply carries valid states, so it is accepted; only the grant step finds nothing to apply.
  // The cell is therefore stored and drawn as gathered while both balances keep their opening
  // values.
  gather(0, true, R"({"t":1,"states":"r0;1;2","bucks":0,"gold":0,"nuts":0,"nitro":0,"rewind":0})");
  EXPECT_EQ(wallet->GetBucks(), 100);
  EXPECT_EQ(wallet->GetGold(), 5);
  EXPECT_FALSE(logged("Giving currencies from season pass reward"));
  EXPECT_TRUE(gatheredMark(0, true));
  EXPECT_FALSE(ready(0, true));
  EXPECT_EQ(stored(), "r0;1;2");
}

// After each reply the button's mark follows what is left to gather.
TEST_F(SeasonPassTest, TheButtonOpensTheWindowAndItsMarkFollowsTheReplies) {
  passLevels({3});
  start(3);
  // start gives the manager no window, so this test supplies one, inactive, to see the button's
  // press open it.
  auto& window = engine::GameObject::create("Window");
  window.setActive(false);
  manager->_window = &window;
  button->gameObject().getComponent<engine::Button>()->onClick().invoke();
  EXPECT_TRUE(window.activeSelf());
  EXPECT_TRUE(button->_notification->activeSelf());
  const char* reply = R"({"t":1,"states":"r0;2;1","bucks":0,"gold":25,"nuts":0,"nitro":0,"rewind":0})";
  gather(0, false, reply);
  EXPECT_TRUE(button->_notification->activeSelf()) << "the premium cell is still ready";
  gather(0, true, R"({"t":1,"states":"r0;2;2","bucks":600,"gold":25,"nuts":0,"nitro":0,"rewind":0})");
  // Both cells of the only row are now at state 2, so no cell is left at 1 to keep the mark on.
  EXPECT_FALSE(button->_notification->activeSelf());
  manager->Close();
  EXPECT_FALSE(window.activeSelf());
}

TEST_F(SeasonPassTest, TheButtonStaysHiddenWithFewerThanThreeFinishedTracks) {
  passLevels({3});
  // Six medals would meet the level's 3, so it is the number of finished tracks, not the medals,
  // that hides the button.
  start(std::vector<int>{3, 3});  // two levels with a run
  EXPECT_FALSE(button->gameObject().activeSelf());
  // Activating the object by hand shows that the button was left out for good at start-up, not
  // just switched off.
  button->gameObject().setActive(true);
  engine.runFrames(2);
  EXPECT_EQ(button->_lvlText->text, "") << "it draws nothing for the menu's life";
}

// A reply after the rows are gone still grants and stores the states.
TEST_F(SeasonPassTest, AReplyAfterTheMenuIsGoneChangesOnlyStoredValues) {
  passLevels({3});
  start(3);
  fake->push(engine::FakeReply::ok(R"({"t":1,"states":"r0;2;1","bucks":0,"gold":70,"nuts":0,"nitro":0,"rewind":0})"));
  // Presses directly and not through gather, which would flush at once; the menu has to be
  // destroyed while the reply is still on its way.
  widget(0, false).GatherButton->onClick().invoke();
  engine::GameObject::destroy(manager->gameObject());
  engine::GameObject::destroy(button->gameObject());
  flush();
  // The grant and the states travel with the callback, so they take effect although the cell is
  // gone; only the drawing is skipped.
  EXPECT_EQ(wallet->GetGold(), 70);
  EXPECT_EQ(stored(), "r0;2;1");
}

}  // namespace
