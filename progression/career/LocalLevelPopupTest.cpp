#include "progression/career/LocalLevelPopup.h"

#include <gtest/gtest.h>

#include "core/config/CarsContainer.h"
#include "core/profile/PlayerInventory.h"
#include "core/startup/GameTestFixture.h"
#include "core/startup/LoadingScreen.h"
#include "core/ui/MessagePanel.h"
#include "engine/ui/Selectable.h"
#include "garage/CarsGarageLoader.h"
#include "race/run/TrackDataBus.h"

namespace {

// A garage of three cars (letters by their step-0 totals: C 180, B 300, C 180) and a cup of two levels.
class LocalLevelPopupTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    cars = std::make_shared<CarsContainer>();
    auto car = [&](const char* name, int perStat, CarClass cls) {
      Car c;
      c.Name = name;
      c.Class = cls;
      c.PlayablePrefab.path = std::string("prefabs/cars/") + name + ".prefab";
      for (auto* steps : {&c.MaxSpeedSteps, &c.ControlSteps, &c.AccelerationSteps}) *steps = {{perStat, 0}};
      cars->Cars.push_back(c);
    };
    car("Mini", 60, CarClass::Civilian);
    car("Beast", 100, CarClass::Muscle);
    car("Van", 60, CarClass::Civilian);
    cars->CallAwakeLogic();
    auto levels = std::make_shared<LocalLevelsContainer>();
    cup.Name = "CUP_1";
    cup.Levels = {LocalLevel{.TrackID = 4, .TrackType = TrackType::Race, .BiomeType = BiomeType::Night,
                             .CarRating = CarRatingLetter::B},
                  LocalLevel{.TrackID = 5, .TrackType = TrackType::Drift, .BiomeType = BiomeType::Day,
                             .CarRating = CarRatingLetter::S}};
    LevelsList tutorial;
    tutorial.Name = "TUTORIAL";
    levels->LevelsLists = {tutorial, cup};
    TrackFileIDPair files;
    files.TrackID = 4;
    files.File.path = "levels/CUP1_4.txt";
    files.Medals.path = "medals/CUP1_4.json";
    levels->_localTracks = {files};
    makeConfig({cars, levels});
    makeClient();
    PlayerInventory::InitPrefs();
    {
      engine::ConstructionScope scope;
      auto& go = engine::GameObject::create("LoadingScreen");
      screen = &go.addComponent<LoadingScreen>();
      screen->_loadingScreen = &engine::GameObject::createChild(go, "Overlay");
      screen->_loadingScreen->setActive(false);
      MessagePanel::Create(engine::GameObject::create("MessagePanel"));
      garage = &engine::GameObject::create("Garage").addComponent<CarsGarageLoader>();
      auto& popupGo = engine::GameObject::create("CareerLevelPopup");
      popup = &popupGo.addComponent<LocalLevelPopup>();
      window = &engine::GameObject::createChild(popupGo, "Window");
      popup->_window = window;
      popup->_playButton = &engine::GameObject::createChild(*window, "Play").addComponent<engine::Button>();
      window->setActive(false);
    }
    engine.runFrame();
    store().setInt("car", 0);  // Mini, a C car, is applied
    garage->Init();
  }
  std::shared_ptr<CarsContainer> cars;
  LevelsList cup;
  LoadingScreen* screen = nullptr;
  CarsGarageLoader* garage = nullptr;
  LocalLevelPopup* popup = nullptr;
  engine::GameObject* window = nullptr;
};

TEST_F(LocalLevelPopupTest, PlayLaunchesTheLevelWithACarOfItsLetter) {
  popup->OpenWindow(cup, cup.Levels[0], true);
  EXPECT_TRUE(window->activeSelf());
  // The applied C car does not fit a B level: the B car is found and shown, the applied car cleared.
  ASSERT_EQ(popup->CurrentCar(), &cars->Cars[1]);
  EXPECT_EQ(garage->CurrentCar, &cars->Cars[1]);
  EXPECT_EQ(garage->AppliedCar, nullptr);

  popup->_playButton->click();
  EXPECT_EQ(garage->AppliedCar, &cars->Cars[1]);
  EXPECT_EQ(store().getInt("car", -1), 1);
  EXPECT_EQ(store().getString("B", ""), "Beast");
  EXPECT_EQ(store().getString("ALL", "?"), "Beast") << "the level's class is ALL";
  EXPECT_EQ(store().getInt("last_cup", -2), 1);
  const TrackData& d = TrackDataBus::Instance().Data;
  EXPECT_EQ(d.TrackLoaderCaller, TrackLoaderCaller::Menu);
  EXPECT_EQ(d.TrackName, "CUP1_4");
  EXPECT_EQ(d.TrackID, 4);
  EXPECT_EQ(d.TrackListName, "CUP_1");
  EXPECT_EQ(d.MedalRequirmentsFile.path, "medals/CUP1_4.json");
  EXPECT_EQ(d.CustomData.BiomeType, BiomeType::Night);
  EXPECT_EQ(d.CarBus.CarPrefab.path, "prefabs/cars/Beast.prefab");
  engine.runFrames(3);
  EXPECT_TRUE(screen->IsLoadingScreenActive());
  EXPECT_EQ(count(errors, "Track_night"), 1) << "the night biome's scene was asked for";
}

TEST_F(LocalLevelPopupTest, WithoutACarOfTheLetterThePanelSaysSoAndThePopupStaysHidden) {
  popup->OpenWindow(cup, cup.Levels[1], true);  // an S level: no S car
  EXPECT_FALSE(window->activeSelf());
  EXPECT_EQ(popup->CurrentCar(), nullptr);
  ASSERT_NE(MessagePanel::Instance.get(), nullptr);
  EXPECT_TRUE(MessagePanel::Instance->_canvas->enabled());
  // Closing outside pick mode applies the last car again.
  EXPECT_EQ(garage->AppliedCar, &cars->Cars[0]);
}

}  // namespace
