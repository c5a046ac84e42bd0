// The first cup's career against the gameserver executable on loopback, played by the headless player
// through the menu's widgets: every level from its tile's popup (the popup's car pick; on the level
// asking for a car category the player has not applied, select-car, a car bought and applied in the
// garage, and Play from the popup the garage reopens), each driven to at least a bronze medal; then the
// first milestone reward gathered, which a new login on the same device with an empty store finds.
#include <algorithm>
#include <string>

#include "app/LoopbackAppTest.h"
#include "app/Scenes.h"
#include "core/config/ConfigContainer.h"
#include "core/config/LocalLevelsContainer.h"
#include "core/profile/PlayerInventory.h"
#include "core/profile/PlayerWallet.h"
#include "engine/physics/Rigidbody.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/UiDriver.h"
#include "progression/career/CareerCompletitionCalculator.h"
#include "progression/career/RewardItem.h"
#include "race/run/CheckpointRestarter.h"
#include "vehicle/physics/OndrimaVehicleController.h"
#include "vehicle/run/PlayerSetup.h"

namespace {

class CareerEndToEndTest : public LoopbackAppTest {
 protected:
  int told(const std::string& line) const {
    int n = 0;
    for (const std::string& l : app->player().Story()) n += l == line;
    return n;
  }
};

TEST_F(CareerEndToEndTest, EveryLevelOfTheFirstCupEarnsAMedalFromItsPopup) {
  struct Level {
    int id;
    const char* name;
    const char* car;  // what the popup drives it with
  };
  // CUP1_6 asks for a Muscle car: the player chooses one in the garage.
  const Level levels[] = {{1, "CUP1_1", "Starter"}, {2, "CUP1_2", "Starter"}, {3, "CUP1_3", "Starter"},
                          {4, "CUP1_4", "Starter"}, {5, "CUP1_5", "Starter"}, {6, "CUP1_6", "Iron Horse"}};
  std::vector<int> ids;
  for (const Level& l : levels) ids.push_back(l.id);
  playRoad("career-device", ids);
  if (HasFatalFailure()) return;
  std::printf("%s", story().c_str());

  const auto& runs = app->player().Runs();
  ASSERT_EQ(runs.size(), std::size(levels)) << story();
  for (std::size_t i = 0; i < std::size(levels); ++i) {
    EXPECT_EQ(runs[i].track, levels[i].name);
    EXPECT_GE(runs[i].medals, 1) << levels[i].name << ": " << runs[i].result;
    // The first level's results take the next-track button to the second; every other level starts
    // from its popup.
    const int fromPopup = i == 1 ? 0 : 1;
    EXPECT_EQ(told(std::string("the tile of ") + levels[i].name + " opened its popup, which picked the car Starter"), fromPopup)
        << story();
    EXPECT_EQ(told(std::string("played the career level ") + levels[i].name + " with the car " + levels[i].car), fromPopup)
        << story();
  }
  EXPECT_EQ(told("pressed select-car on the popup of CUP1_6 (letter C, category Muscle; the popup's car Starter is Civilian)"), 1)
      << story();
  EXPECT_EQ(told("applied Iron Horse: the garage went back to the career and reopened the popup of CUP1_6 with it"), 1)
      << story();
  // Play remembered the car for the level's letter and its category, and the cup for quick play.
  engine::KeyValueStore& store = engine::KeyValueStore::global();
  EXPECT_EQ(store.getString("C", ""), "Iron Horse");
  EXPECT_EQ(store.getString("Muscle", ""), "Iron Horse");
  auto* config = ConfigContainer::GetConfigFile<LocalLevelsContainer>();
  ASSERT_TRUE(config);
  EXPECT_EQ(store.getInt("last_cup", -2), config->GetLevelListIndexByName("CUP_1"));
  EXPECT_EQ(activeScene(), "MenuScene") << "the road ends back in the menu";

  // The road's medals open every career cup that asks for no more of them (a new player's locked cups:
  // NeededMedals above 0), and only those.
  int medals = 0;
  for (const auto& run : runs) medals += run.medals;
  std::string opened;
  for (const LevelsList* cup : CareerCompletitionCalculator::CareerCups())
    if (cup->NeededMedals > 0 && cup->NeededMedals <= medals) opened += (opened.empty() ? "" : ", ") + cup->Name;
  int cupLines = 0;
  for (const std::string& line : app->player().Story())
    cupLines += line.starts_with("the cups open now: ") &&
                line.ends_with("; opened by the road: " + (opened.empty() ? std::string("none") : opened));
  EXPECT_EQ(cupLines, 1) << medals << " medals; " << story();

  // The first milestone (1000 Bucks at 3 medals) was gathered from the cup's reward row and reached the
  // server with the opened set.
  const int cup1 = config->LevelsLists[static_cast<std::size_t>(config->GetLevelListIndexByName("CUP_1"))].ListID;
  const std::string gathered = "gathered the milestone reward 1000 Bucks at 3 medals of CUP_1: marked gathered, kept in the inventory";
  int gatheredLines = 0;
  for (const std::string& line : app->player().Story()) gatheredLines += line.rfind(gathered, 0) == 0;
  EXPECT_EQ(gatheredLines, 1) << story();
  EXPECT_TRUE(PlayerInventory::IsRewardOpened(cup1, 0));
  EXPECT_FALSE(PlayerInventory::IsRewardOpened(cup1, 1));
  EXPECT_EQ(stored("rewards"), std::to_string(cup1) + ";0");
  ASSERT_TRUE(PlayerWallet::Instance);
  const int bucks = PlayerWallet::Instance->GetBucks();

  // A new login on the same device with an empty store: the reward is gathered, the wallet holds it, and
  // the cup's reward row shows the cell gathered.
  app.reset();
  ProcessState::Reset();
  toMenu("career-device", "second.json", "device2");
  if (HasFatalFailure()) return;
  EXPECT_TRUE(PlayerInventory::IsRewardOpened(cup1, 0));
  ASSERT_TRUE(PlayerWallet::Instance);
  EXPECT_EQ(PlayerWallet::Instance->GetBucks(), bucks);
  const std::string cupButton = std::string(Scenes::kCupButtons) + "/Cup" + std::to_string(cup1);
  ASSERT_TRUE(runUntil([&] {
    auto* count = CareerCompletitionCalculator::Instance.get();
    if (!engine::ui::findObject(Scenes::kCupButtons)) engine::ui::click(Scenes::kCareerTab);
    else if (count && count->GainedMedalsAmountLoaded) engine::ui::click(cupButton);
    return engine::ui::findObject(std::string(Scenes::kCareerLevelList) + "/Rewards") != nullptr;
  }));
  auto cells = engine::ui::findObject(std::string(Scenes::kCareerLevelList) + "/Rewards")->getComponentsInChildren<RewardItem>();
  ASSERT_FALSE(cells.empty());
  RewardLinks* first = cells.front()->_rewardLinks.get();
  ASSERT_TRUE(first && first->GatheredMark && first->CanGatherGO);
  EXPECT_TRUE(first->GatheredMark->activeInHierarchy());
  EXPECT_FALSE(first->CanGatherGO->activeInHierarchy());
}

TEST_F(CareerEndToEndTest, ACarHeldStillPastACheckpointIsRewoundThereAndFinishes) {
  // Held in place just past the first checkpoint, as a car wedged against a wall off the road: the player
  // taps the restart button after 3 s, as a person would, and the run goes on from the checkpoint.
  bool held = false, released = false;
  auto hold = [&] {
    if (released) return;
    PlayerSetup* setup = PlayerSetup::Instance.get();
    Tarvik::OndrimaVehicleController* car = setup ? setup->GetSVC() : nullptr;
    engine::Rigidbody* body = car ? car->getComponent<engine::Rigidbody>() : nullptr;
    CheckpointRestarter* rewinder = CheckpointRestarter::Instance.get();
    if (!body || !rewinder) return;
    if (!held && rewinder->LastCpnt()) body->setKinematic(held = true);
    if (held && told("stuck on CUP1_2 at 0 km/h for 3 s, off the road: the restart button") == 1) {
      body->setKinematic(false);
      released = true;
    }
  };
  playRoad("stuck-device", {2}, {}, hold);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(released) << story();

  const auto& story = app->player().Story();
  const auto stuck = std::find_if(story.begin(), story.end(), [](const std::string& l) { return l.starts_with("stuck on "); });
  ASSERT_NE(stuck, story.end());
  ASSERT_LT(stuck + 2, story.end());
  EXPECT_TRUE(stuck[1].starts_with("rewound on CUP1_2 from ")) << stuck[1];
  EXPECT_TRUE(stuck[2].starts_with("off again from the checkpoint at ")) << stuck[2];
  EXPECT_NE(stuck[2].find("; 9 rewinds left"), std::string::npos) << stuck[2];
  const auto& runs = app->player().Runs();
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].track, "CUP1_2");
  EXPECT_EQ(told("gave up: the run on CUP1_2 did not finish"), 0);
}

}  // namespace
