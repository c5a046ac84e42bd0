// The quest window as the menu scene builds it: the home button opens it, the start-up has set the
// manager up (entering the game done, at the top of the list), a claim is stored, and a menu reload
// keeps the one live manager, which the new scene's button opens.
#include "app/AppTestSupport.h"
#include "app/Scenes.h"
#include "core/startup/LoadingScreen.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiDriver.h"
#include "progression/quests/QuestManager.h"

namespace {

// Drives the quest window through the UI in the real menu, reached offline before each test. One
// test follows a single quest from the counter through its claim to the stored state; the other
// reloads the menu and checks that the manager survives. Lookups by path find only what is
// showing, so a null result is how the tests recognise a closed window.
class MenuSceneQuestsTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    ASSERT_TRUE(bootOfflineToMenu());
  }
  // Lists the row names in display order. It is empty when the list is not showing.
  static std::vector<std::string> rows() {
    std::vector<std::string> names;
    if (engine::GameObject* list = engine::ui::findObject(Scenes::kQuestList))
      for (auto* t : list->transform().children())
        if (!t->gameObject().destroyPending()) names.push_back(t->gameObject().name());
    return names;
  }
};

}  // namespace

TEST_F(MenuSceneQuestsTest, TheHomeButtonOpensTheWindowWithEnteringTheGameDone) {
  EXPECT_FALSE(engine::ui::findObject(std::string(Scenes::kQuestWindow) + "/Window")) << "hidden until opened";
  auto* counter = engine::ui::findWidget<engine::Text>(std::string(Scenes::kQuestButton) + "/Counter");
  ASSERT_TRUE(counter);
  // One of the six quests listed below is done: entering the game.
  EXPECT_EQ(counter->text, "1/6");
  EXPECT_TRUE(engine::ui::findObject(std::string(Scenes::kQuestButton) + "/Notification"));

  ASSERT_TRUE(engine::ui::click(Scenes::kQuestButton));
  app->RunFrame();
  EXPECT_EQ(rows(), (std::vector<std::string>{"Quest_q_enter", "Quest_q_nitro", "Quest_q_rewind", "Quest_q_race",
                                              "Quest_q_upgrade", "Quest_q_ads"}));
  const std::string claim = std::string(Scenes::kQuestList) + "/Quest_q_enter/ClaimButton";
  ASSERT_TRUE(engine::ui::findWidget<engine::Button>(claim));
  EXPECT_TRUE(engine::ui::findWidget<engine::Button>(claim)->interactable());
  EXPECT_FALSE(engine::ui::findWidget<engine::Button>(std::string(Scenes::kQuestList) + "/Quest_q_nitro/ClaimButton")
                   ->interactable());
  ASSERT_TRUE(engine::ui::click(claim));
  // A claimed quest has state 2, and the store holds the same as "q_enter;2", so both memory and
  // the saved text are checked.
  EXPECT_EQ(QuestManager::Instance->GetQuestState("q_enter"), 2);
  EXPECT_NE(engine::KeyValueStore::global().getString("quests_states", "").find("q_enter;2"), std::string::npos);
  // Nothing is left to claim, so the notification goes.
  EXPECT_FALSE(engine::ui::findObject(std::string(Scenes::kQuestButton) + "/Notification"));

  ASSERT_TRUE(engine::ui::click(Scenes::kQuestWindowClose));
  EXPECT_FALSE(engine::ui::findObject(std::string(Scenes::kQuestWindow) + "/Window"));
}

TEST_F(MenuSceneQuestsTest, AMenuReloadKeepsOneLiveManagerThatTheNewButtonOpens) {
  QuestManager* manager = QuestManager::Instance.get();
  ASSERT_TRUE(manager);
  LoadingScreen::Instance->LoadMenuHere();
  // Waits for the loading screen to close, but for 200 frames at most, so a stuck load fails the
  // checks instead of hanging. The five frames after it let the new scene settle and pending
  // removals finish.
  for (int i = 0; i < 200 && LoadingScreen::Instance->IsLoadingScreenActive(); ++i) app->RunFrame();
  for (int i = 0; i < 5; ++i) app->RunFrame();
  // Comparing addresses shows it is the same manager, not a replacement; the count of one shows
  // that no second one stayed.
  EXPECT_EQ(QuestManager::Instance.get(), manager);
  EXPECT_EQ(live<QuestManager>(), 1);
  ASSERT_TRUE(engine::ui::click(Scenes::kQuestButton));
  EXPECT_TRUE(engine::ui::findObject(std::string(Scenes::kQuestWindow) + "/Window"));
}
