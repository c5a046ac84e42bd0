#include "core/server/GameDataAttacher.h"

#include "core/startup/GameTestFixture.h"
#include "core/startup/LoadingScreen.h"
#include "engine/ui/Graphic.h"

namespace {

class GameDataAttacherTest : public GameTest {};

TEST_F(GameDataAttacherTest, VersionAndUpperCaseHexId) {
  struct Case {
    int id;
    const char* text;
  };
  for (Case c : {Case{255, "v1.2.3.45     ID: FF"}, {4096, "v1.2.3.45     ID: 1000"}, {0, "v1.2.3.45     ID: 0"},
                 {-1, "v1.2.3.45     ID: FFFFFFFF"}})
    EXPECT_EQ(GameDataAttacher::LabelText("1.2.3.45", c.id), c.text) << c.id;
}

TEST_F(GameDataAttacherTest, TheLabelIsMadeOnceAtCreation) {
  auto& screen = engine::GameObject::create("LoadingScreen").addComponent<LoadingScreen>();
  screen._gameVersion = "2.0.1.7";
  ServerScript::PlayerID = 171;
  auto& go = engine::GameObject::create("Label");
  auto& label = go.addComponent<engine::Text>();
  go.addComponent<GameDataAttacher>();
  EXPECT_EQ(label.text, "v2.0.1.7     ID: AB");
  ServerScript::PlayerID = 172;
  engine.runFrames(2);
  EXPECT_EQ(label.text, "v2.0.1.7     ID: AB");
}

}  // namespace
