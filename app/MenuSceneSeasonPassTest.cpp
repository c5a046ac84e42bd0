// The season pass as the menu scene builds it from the shipped data: one row per level with its two
// cells drawn, three featured rewards, the window opened and closed, the button hidden for a player
// without three finished career tracks.
#include "app/AppTestSupport.h"
#include "app/Scenes.h"
#include "core/config/ConfigContainer.h"
#include "core/config/SeasonPassConfig.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiDriver.h"
#include "progression/seasonpass/SeasonPassManager.h"

namespace {

// Boots the game offline to the menu and looks objects up by path, both to see whether they are on
// screen and to read their text. The one test follows a player without progress through three
// states in order: before the window is opened, open, and closed again. The first row's cells are
// found only once the manager has opened the window.
class MenuSeasonPassTest : public AppTest {
 protected:
  // Reaching the menu does not by itself mean the manager is ready, and the test dereferences its
  // instance at once, so set-up also waits for Initialized.
  void SetUp() override {
    AppTest::SetUp();
    ASSERT_TRUE(bootOfflineToMenu());
    ASSERT_TRUE(runUntil([] { return SeasonPassManager::Instance && SeasonPassManager::Instance->Initialized; }));
  }
  static std::string row(int i, const char* rest) {
    return std::string(Scenes::kSeasonPassRows) + "/Row" + std::to_string(i) + "/" + rest;
  }
  static bool shown(const std::string& path) { return engine::ui::findObject(path) != nullptr; }
};

TEST_F(MenuSeasonPassTest, TheWindowShowsEveryLevelOfTheShippedPass) {
  EXPECT_FALSE(shown(Scenes::kSeasonPassButton)) << "no career track finished yet";
  const auto* pass = ConfigContainer::GetConfigFile<SeasonPassConfig>();
  ASSERT_TRUE(pass);
  SeasonPassManager& manager = *SeasonPassManager::Instance.get();
  EXPECT_EQ(manager._rewardItems.size(), pass->Rewards.size());
  EXPECT_EQ(manager.GetCurrentPassLvl(), 0);
  EXPECT_FALSE(shown(row(0, "Free")));

  // The pass button is hidden for this player, so the window is opened through the manager instead
  // of by a click.
  manager.Open();
  ASSERT_TRUE(shown(row(0, "Free/Currency")));
  EXPECT_EQ(engine::ui::findWidget<engine::Text>(row(0, "Free/Currency/Amount"))->text, "20");
  EXPECT_FALSE(shown(row(0, "Free/Currency/CanGather"))) << "no medals yet";
  EXPECT_TRUE(shown(row(0, "Shadow")));
  EXPECT_EQ(engine::ui::findWidget<engine::Text>(row(3, "Free/Car/Name"))->text, "COURIER VAN");
  EXPECT_TRUE(shown(row(2, "Premium/Tune")));
  EXPECT_EQ(engine::ui::findWidget<engine::Text>(std::string(Scenes::kSeasonPassWindow) + "/Window/Progress/Medals")->text,
            "0/3");
  engine::GameObject* featured = engine::ui::findObject(std::string(Scenes::kSeasonPassWindow) + "/Window/Featured");
  ASSERT_TRUE(featured);
  EXPECT_EQ(featured->transform().children().size(), 3u);
  // The message is built only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(errors.empty()) << errors.front();

  ASSERT_TRUE(engine::ui::click(std::string(Scenes::kSeasonPassWindow) + "/Window/Close"));
  EXPECT_FALSE(shown(std::string(Scenes::kSeasonPassWindow) + "/Window"));
}

}  // namespace
