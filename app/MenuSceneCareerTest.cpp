// The career screens of the menu scene, pressed through the UI driver: a cup's level list, its tiles and
// the level popup they open.
#include "app/AppTestSupport.h"
#include "app/Scenes.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiDriver.h"
#include "engine/web/FakeTransport.h"
#include "engine/web/WebModule.h"
#include "progression/career/LevelObjectData.h"
#include "progression/career/LocalLevelPopup.h"

namespace {

class MenuSceneCareerTest : public AppTest {
 protected:
  // A known player with the starter car applied, in the menu, without a server.
  void toMenu() {
    boot(writeConfig("http://game.test/", (folder / "phrase.txt").string(), "phone-1", R"("workWithoutInternet": true,)"));
    fake = std::make_shared<engine::FakeTransport>();
    fake->setDefault(engine::FakeReply::ok("ok"));
    engine::WebModule::current().setTransport(fake);
    engine::KeyValueStore::global().setInt("tutorial_finished", 1);
    engine::KeyValueStore::global().setString("nickname", "Ace");
    app->Start();
    ASSERT_TRUE(runUntilDone(2000));
    ASSERT_TRUE(app->player().ReachedMenu());
    frames(3);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) app->RunFrame();
  }
  static std::string tile(const char* track) { return std::string(Scenes::kCareerTiles) + "/" + track; }
};

TEST_F(MenuSceneCareerTest, ACupsTilesShowTheirLocksAndOpenTheLevelPopup) {
  toMenu();
  ASSERT_TRUE(engine::ui::click(Scenes::kCareerTab));
  frames(2);
  // CUP_1's button opens its level list (the cup locks' own opening is theirs to test).
  const std::string cup1 = std::string(Scenes::kCupButtons) + "/Cup1";
  auto* cupButton = engine::ui::findWidget<engine::Button>(cup1);
  ASSERT_TRUE(cupButton);
  cupButton->setInteractable(true);
  ASSERT_TRUE(engine::ui::click(cup1));
  frames(3);
  ASSERT_TRUE(engine::ui::findObject(Scenes::kCareerLevelList));
  auto* tiles = engine::ui::findObject(Scenes::kCareerTiles);
  ASSERT_TRUE(tiles);
  EXPECT_EQ(tiles->transform().childCount(), 6u);
  // Without medals only the levels that need none are open.
  for (const char* track : {"CUP1_1", "CUP1_2", "CUP1_3", "CUP1_6"}) {
    SCOPED_TRACE(track);
    auto* data = engine::ui::findWidget<LevelObjectData>(tile(track));
    ASSERT_TRUE(data);
    const bool open = std::string(track) < "CUP1_3";
    EXPECT_EQ(data->_button->interactable(), open);
    EXPECT_EQ(data->_lockImage->activeSelf(), !open);
    EXPECT_EQ(data->_levelName->text, track);
  }

  ASSERT_TRUE(engine::ui::click(tile("CUP1_1")));
  frames(3);
  const std::string window = std::string(Scenes::kCareerLevelPopup) + "/Window";
  ASSERT_TRUE(engine::ui::findObject(window));
  LocalLevelPopup& popup = *LocalLevelPopup::Instance;
  EXPECT_EQ(popup._levelName->text, "CUP1_1");
  EXPECT_EQ(popup._itemsContainer->transform().childCount(), 3u) << "the three medal runs, no best yet";
  ASSERT_TRUE(engine::ui::click(window + "/CloseButton"));
  frames(1);
  EXPECT_FALSE(engine::ui::findObject(window));
  EXPECT_EQ(popup._itemsContainer->transform().childCount(), 0u);

  ASSERT_TRUE(engine::ui::click(Scenes::kCareerLevelListBack));
  frames(1);
  EXPECT_FALSE(engine::ui::findObject(Scenes::kCareerLevelList));
  EXPECT_EQ(tiles->transform().childCount(), 0u);
}

}  // namespace
