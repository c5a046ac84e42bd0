// The pause menu of a fast race against the reference server on loopback: its restart spends one unit
// of fuel and sends the new amount, which the server keeps; with the tank empty the run stays paused
// behind the not-enough-fuel dialog and nothing is sent.
#include <optional>
#include <string>

#include "app/LoopbackAppTest.h"
#include "app/Scenes.h"
#include "core/server/ServerScript.h"
#include "core/startup/LoadingScreen.h"
#include "core/ui/MessagePanel.h"
#include "editor/game/ExampleGame_Editor.h"
#include "engine/ui/UiDriver.h"
#include "garage/CarsGarageLoader.h"
#include "race/run/CarStartTimer.h"
#include "race/run/TrackDataBus.h"
#include "race/screens/PauseMenu.h"
#include "server/Store.h"

namespace {

class PauseMenuEndToEndTest : public LoopbackAppTest {
 protected:
  int fuelSends(std::size_t from) const {
    int n = 0;
    for (std::size_t i = from; i < logs.size(); ++i) n += logs[i].rfind("New fuel amount (", 0) == 0;
    return n;
  }
  bool clickWhenShown(const char* path) {
    bool clicked = false;
    return runUntil([path, &clicked] {
      engine::GameObject* go = engine::ui::findObject(path);
      clicked = clicked || (go && go->activeInHierarchy() && engine::ui::click(path));
      return clicked;
    });
  }
};

TEST_F(PauseMenuEndToEndTest, AFastRaceRestartFromThePauseMenuSendsTheFuelLeft) {
  toMenu("pause-device", "pause.json", "data");
  ASSERT_NE(CarsGarageLoader::Instance.get(), nullptr);
  CarsGarageLoader::Instance->SafeApplyCar(false);
  // A fast race on a shipped track, as the fast-race popup fills the run record.
  TrackData& run = TrackDataBus::Instance().Data;
  run.TrackID = 1;
  run.TrackName = "CUP1_1";
  run.TrackListName = "Fast Race";
  run.CustomData.TrackType = TrackType::Race;
  run.CustomData.BiomeType = BiomeType::Day;
  run.TrackMenuCaller = MenuCaller::Carrier;
  run.TrackLoaderCaller = TrackLoaderCaller::Daily;
  engine::KeyValueStore::global().setInt("fuel_amount", 5);
  LoadingScreen::Instance->LoadTrackHere(ExampleGame_Editor::GetTrackName(BiomeType::Day));
  ASSERT_TRUE(clickWhenShown(Scenes::kPlayButton)) << "the fast race's start panel";
  ASSERT_TRUE(runUntil([] { return CarStartTimer::Instance && CarStartTimer::Instance->TimeWorking(); }));
  settle();

  ASSERT_TRUE(engine::ui::click(Scenes::kPauseButton));
  ASSERT_TRUE(PauseMenu::IsPaused);
  EXPECT_TRUE(engine::ui::findObject(Scenes::kPauseRestart + std::string("/FuelIcon"))->activeSelf());
  const std::size_t before = logs.size();
  ASSERT_TRUE(engine::ui::click(Scenes::kPauseRestart));
  EXPECT_FALSE(PauseMenu::IsPaused);
  EXPECT_TRUE(CarStartTimer::Instance->CountdownRunning()) << "the run starts over";
  EXPECT_EQ(engine::KeyValueStore::global().getInt("fuel_amount", -1), 4);
  settle();
  EXPECT_EQ(fuelSends(before), 1);
  EXPECT_EQ(stored("fuel"), "4") << "the server keeps the fuel left";

  // An empty tank: the dialog, still paused, nothing sent.
  engine::KeyValueStore::global().setInt("fuel_amount", 0);
  ASSERT_TRUE(engine::ui::click(Scenes::kPauseButton));
  const std::size_t emptyFrom = logs.size();
  ASSERT_TRUE(engine::ui::click(Scenes::kPauseRestart));
  EXPECT_TRUE(PauseMenu::IsPaused);
  EXPECT_TRUE(MessagePanel::Instance->_canvas->enabled());
  settle();
  EXPECT_EQ(fuelSends(emptyFrom), 0);
  EXPECT_EQ(stored("fuel"), "4");
  EXPECT_EQ(engine::KeyValueStore::global().getInt("fuel_amount", -1), 0);
}

}  // namespace
