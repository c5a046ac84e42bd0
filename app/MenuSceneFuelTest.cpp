// The menu's fast races as the menu scene builds them on the shipped data: the panel's tank, the fuel
// window's price from the designer data, and a fast race launched from its popup into the run scene.
#include "app/AppTestSupport.h"
#include "app/Scenes.h"
#include "core/config/ConfigContainer.h"
#include "core/config/LocalLevelsContainer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiDriver.h"
#include "engine/ui/Unicode.h"
#include "garage/CarsGarageLoader.h"
#include "progression/fuel/FuelRechargeWindow.h"
#include "race/run/TrackDataBus.h"

namespace {

// Each test starts in the offline menu with the fast-race panel open.
class MenuSceneFuelTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    // A failed assertion in SetUp keeps the test body from running, so the tests can rely on the
    // menu being there.
    ASSERT_TRUE(bootOfflineToMenu());
    ASSERT_TRUE(engine::ui::click(Scenes::kCareerTab));
    // The career tab is clicked first because the game-mode tabs belong to its section.
    ASSERT_TRUE(engine::ui::click(std::string(Scenes::kGameModes) + "/FastRacesTab"));
    app->RunFrame();
  }
  static std::string text(const std::string& path) {
    auto* t = engine::ui::findWidget<engine::Text>(path);
    // A missing widget gives a text that no expectation matches, so the test fails with a readable
    // value instead of reading through null.
    return t ? t->text : "<none>";
  }
  static std::string panel(const char* part) { return std::string(Scenes::kFastRaces) + "/" + part; }
};

}  // namespace

TEST_F(MenuSceneFuelTest, ThePanelShowsAFullTankAndTheWindowTheRefillPrice) {
  EXPECT_EQ(text(panel("FuelAmount")), "20/20");
  // Cells count from 0, so Cell19 is the twentieth, the last of a full tank of 20.
  EXPECT_NE(engine::ui::findObject(panel("FuelCells/Cell19")), nullptr);
  engine::KeyValueStore::global().setInt("fuel_amount", 12);  // the refill shows below a full tank
  ASSERT_TRUE(engine::ui::click(panel("AddFuel")));
  EXPECT_NE(engine::ui::findObject(std::string(Scenes::kFuelRechargeWindow) + "/Window"), nullptr);
  // The builder writes the price into this label from FuelSettings, so a changed refill price in
  // the data has to be changed here too.
  EXPECT_EQ(text(std::string(Scenes::kFuelRechargeWindow) + "/Window/BuyFuel/Price"), "40") << "FuelSettings.json";
  ASSERT_TRUE(engine::ui::click(std::string(Scenes::kFuelRechargeWindow) + "/Window/Close"));
  // A hidden window is not found, so null is what a closed one gives.
  EXPECT_EQ(engine::ui::findObject(std::string(Scenes::kFuelRechargeWindow) + "/Window"), nullptr);
}

// Follows one launch from the popup's car card, through the track data it leaves on the bus, to
// the scene that loads. No fixed level is expected, only one that fits the applied car.
TEST_F(MenuSceneFuelTest, AFastRaceFromItsPopupRunsACareerLevelOfTheCarsLetter) {
  ASSERT_TRUE(engine::ui::click(panel("OpenFastRace")));
  const Car* car = CarsGarageLoader::Instance ? CarsGarageLoader::Instance->AppliedCar : nullptr;
  ASSERT_TRUE(car);
  // The card shows the name in capitals, so the expected name goes through the same conversion.
  EXPECT_EQ(text(std::string(Scenes::kFastRacePopup) + "/Window/CarCard/Name"), engine::ui::toUpper(car->Name));
  EXPECT_EQ(text(std::string(Scenes::kFastRacePopup) + "/Window/Fuel"), "20");
  ASSERT_TRUE(engine::ui::click(Scenes::kFastRaceLaunch));

  // Read straight after the click, with no frame run between: the launch fills the bus at once,
  // and the scene follows later.
  const TrackData& data = TrackDataBus::Instance().Data;
  EXPECT_EQ(data.TrackLoaderCaller, TrackLoaderCaller::Daily);
  EXPECT_EQ(data.TrackListName, "Fast Race");
  const auto* levels = ConfigContainer::GetConfigFile<LocalLevelsContainer>();
  ASSERT_TRUE(levels);
  const LocalLevel level = levels->GetLevelByTrackID(data.TrackID);
  // Makes sure the lookup found the launched level before its other fields are compared.
  EXPECT_EQ(level.TrackID, data.TrackID);
  EXPECT_EQ(ToString(level.CarRating), car->RatingLetter);
  EXPECT_EQ(level.TrackType, TrackType::Race);
  EXPECT_EQ(data.CustomData.BiomeType, level.BiomeType);
  EXPECT_FALSE(data.TrackName.empty());
  // Day has its own scene; any other biome is expected in the night scene.
  const std::string scene = level.BiomeType == BiomeType::Day ? Scenes::kTrackDayScene : Scenes::kTrackNightScene;
  EXPECT_TRUE(runUntil([&] { return activeScene() == scene; }, 60));
}
