/*
 * Drives a launch from the popup to its results: the run record on the shared TrackDataBus, the
 * fuel request to the fake server, the stored tank and the active scene. SetUp fills the level
 * config and the texts before it builds the objects, then clears the bus so that a test starts
 * from an empty record. A test applies a car first, because its letter picks the pool. The record
 * is checked right after the launch, the stored spend after flush, when the reply has come.
 */
#include "progression/fuel/DailyTrackPopup.h"

#include "core/config/CarsContainer.h"
#include "core/config/LocalLevelsContainer.h"
#include "core/localization/LocalizeUtils.h"
#include "core/startup/GameTestFixture.h"
#include "core/ui/MessagePanel.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "garage/CarsGarageLoader.h"
#include "progression/shop/CarIconInstaller.h"
#include "race/run/TrackDataBus.h"

namespace {

// A cup of a night race (C) and a day drift (B), a track with files in no cup (99), the pools
// race C [11], race S [99], drift B [12], and the popup with its card; the garage's applied car is set
// by each test.
class DailyTrackPopupTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    auto levels = std::make_shared<LocalLevelsContainer>();
    LevelsList cup;
    cup.Name = "CUP_1";
    cup.ListID = 1;
    cup.Levels = {LocalLevel{.TrackID = 11, .TrackType = TrackType::Race, .BiomeType = BiomeType::Night,
                             .CarRating = CarRatingLetter::C},
                  LocalLevel{.TrackID = 12, .TrackType = TrackType::Drift, .BiomeType = BiomeType::Day,
                             .CarRating = CarRatingLetter::B}};
    levels->LevelsLists = {cup};
    // Id 99 gets files but stays out of the cup, so the lookup of its level fails while the lookup
    // of its files succeeds.
    for (const auto& [id, name] : {std::pair{11, "CUP1_1"}, {12, "CUP1_2"}, {99, "LOOSE"}}) {
      TrackFileIDPair files;
      files.TrackID = id;
      files.File.path = std::string("levels/") + name + ".txt";
      files.Medals.path = std::string("medals/") + name + ".json";
      levels->_localTracks.push_back(files);
    }
    // With one id in each pool the picked track is fixed, however the pick is made. Letter A has
    // no pool in either map, which one of the failing launches relies on.
    levels->DailyTracksIDs = {{CarRatingLetter::C, {11}}, {CarRatingLetter::S, {99}}};
    levels->DailyDriftTracksIDs = {{CarRatingLetter::B, {12}}};
    makeConfig({levels});
    LocalizeUtils::load(std::string_view("Key;English\nmessage;Message\nmessage_no_fuel;No fuel\n"
                                         "err_upload_track;No track\ncontinue;Continue\n"),
                        false);
    for (const char* scene : {"Track_day", "Track_night", "ManagerScene"})
      engine.scenes().registerScene(scene, [](engine::Scene&) {});
    {
      // The scope holds back awake until it ends, so the pointers set in makePopup are in place
      // when the popup hooks its launch button.
      engine::ConstructionScope scope;
      makeClient();
      makeLoadingScreen();
      messages = &MessagePanel::Create(engine::GameObject::create("MessagePanel"));
      garage = &engine::GameObject::create("Garage").addComponent<CarsGarageLoader>();
      popup = &makePopup(TrackType::Race);
    }
    engine.runFrame();
    CarsGarageLoader::Instance = garage;  // the menu start-up's Init makes it the garage
    TrackDataBus::Instance().Clear();
    // fuelTime is five seconds past t, so a test can tell which of the two ended up in the stored
    // timer.
    fake->setDefault(engine::FakeReply::ok(R"({"t":1800000000,"fuelTime":1800000005})"));
  }

  // Call it inside a ConstructionScope, because the fields are set after the component is added.
  // The window starts hidden so that a test can see Open show it.
  DailyTrackPopup& makePopup(TrackType type) {
    auto& go = engine::GameObject::create("Popup");
    auto& p = go.addComponent<DailyTrackPopup>();
    p._trackType = type;
    auto& window = engine::GameObject::createChild(go, "Window");
    p._window = &window;
    p._launchTrack = &engine::GameObject::createChild(window, "Launch").addComponent<engine::Button>();
    auto& cardGo = engine::GameObject::createChild(window, "CarCard");
    auto& card = cardGo.addComponent<CarIconInstaller>();
    card._carName = &engine::GameObject::createChild(cardGo, "Name").addComponent<engine::Text>();
    card._carRating = &engine::GameObject::createChild(cardGo, "Rating").addComponent<engine::Text>();
    p._carIconInstaller = &card;
    window.setActive(false);
    return p;
  }

  // The garage points at the fixture's own car, so a second call changes the applied car in place.
  // The two ratings differ so that a card showing the base 180 would fail.
  void applyCar(const char* letter) {
    car.Name = "Mini";
    car.RatingLetter = letter;
    car.Rating = 180;
    car.UpgradedRating = 240;
    garage->AppliedCar = &car;
  }
  bool dialog(const char* body) { return messages->_canvas->enabled() && messages->_messageText->text == body; }
  std::string activeScene() {
    engine::Scene* scene = engine.scenes().activeScene();
    return scene ? scene->name() : "";
  }

  MessagePanel* messages = nullptr;
  CarsGarageLoader* garage = nullptr;
  DailyTrackPopup* popup = nullptr;
  Car car;
};

TEST_F(DailyTrackPopupTest, OpeningShowsTheAppliedCarWithItsUpgradedRating) {
  applyCar("C");
  popup->Open();
  EXPECT_TRUE(popup->_window->activeSelf());
  EXPECT_EQ(popup->_carIconInstaller->ShownCar(), &car);
  EXPECT_EQ(popup->_carIconInstaller->_carRating->text, "240");
}

// No fuel amount is stored here, so the tank counts as full and the launch takes it from 20 to 19.
// That step also stores the server's fuelTime as the new timer.
TEST_F(DailyTrackPopupTest, ALaunchFillsTheRunRecordSpendsOneFuelAndLoadsTheBiome) {
  applyCar("C");
  popup->_launchTrack->onClick().invoke();
  const TrackData& data = TrackDataBus::Instance().Data;
  EXPECT_EQ(data.TrackID, 11) << "a pool of one id always gives it";
  EXPECT_EQ(data.TrackClass, CarRatingLetter::C);
  EXPECT_EQ(data.TrackListName, "Fast Race");
  EXPECT_EQ(data.TrackName, "CUP1_1");
  EXPECT_EQ(data.MedalRequirmentsFile.path, "medals/CUP1_1.json");
  EXPECT_EQ(data.CustomData.BiomeType, BiomeType::Night);
  EXPECT_EQ(data.CustomData.TrackType, TrackType::Race);
  EXPECT_EQ(data.TrackMenuCaller, MenuCaller::Carrier);
  EXPECT_EQ(data.TrackLoaderCaller, TrackLoaderCaller::Daily);
  EXPECT_EQ(data.PlayedTracks, (std::deque<std::int32_t>{11}));
  EXPECT_EQ(store().getInt("fuel_amount", -1), -1) << "the spend waits for the server";
  flush();
  EXPECT_EQ(sent(700), (std::vector<Fields>{{{"fuel", "19"}}}));
  EXPECT_EQ(store().getInt("fuel_amount", -1), 19);
  EXPECT_EQ(store().getString("fuel_free_saved_timer", ""), "1800000005") << "a full tank starts to empty";
  EXPECT_TRUE(engine.runUntil([this] { return activeScene() == "Track_night"; }, 200));
}

TEST_F(DailyTrackPopupTest, AFastDriftOnADayTrackLoadsTheDayScene) {
  DailyTrackPopup* drift = nullptr;
  {
    engine::ConstructionScope scope;
    drift = &makePopup(TrackType::Drift);
  }
  applyCar("B");
  // Below a full tank an interval is already running, so the spend from 19 to 18 leaves the
  // reply's fuelTime unused.
  store().setInt("fuel_amount", 19);
  drift->LaunchTrack();
  EXPECT_EQ(TrackDataBus::Instance().Data.TrackID, 12);
  EXPECT_EQ(TrackDataBus::Instance().Data.CustomData.BiomeType, BiomeType::Day);
  EXPECT_EQ(TrackDataBus::Instance().Data.CustomData.TrackType, TrackType::Drift);
  flush();
  EXPECT_EQ(sent(700), (std::vector<Fields>{{{"fuel", "18"}}}));
  EXPECT_EQ(store().getString("fuel_free_saved_timer", ""), "") << "the running interval stays";
  EXPECT_TRUE(engine.runUntil([this] { return activeScene() == "Track_day"; }, 200));
}

TEST_F(DailyTrackPopupTest, ALaunchThatCannotStartSaysWhyAndSpendsNothing) {
  struct Case {
    const char* what;
    const char* letter;
    int tank;
    TrackType type;
    const char* body;
  };
  // Letter C has a race pool, so in the first case the empty tank alone stops the launch. The
  // other cases have fuel and fail on finding a track.
  const Case cases[] = {
      {"an empty tank", "C", 0, TrackType::Race, "No fuel"},
      {"no pool for the car's letter", "A", 5, TrackType::Race, "No track"},
      {"a letter that does not read", "Q", 5, TrackType::Race, "No track"},
      {"a popup of neither type", "C", 5, TrackType::All, "No track"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Three cases expect the same text, so a dialog left open by the case before would pass for a
    // new one.
    messages->Close();
    applyCar(c.letter);
    store().setInt("fuel_amount", c.tank);
    popup->_trackType = c.type;
    popup->LaunchTrack();
    EXPECT_TRUE(dialog(c.body));
    EXPECT_EQ(messages->_buttonText->text, "Continue");
    EXPECT_EQ(store().getInt("fuel_amount", -1), c.tank);
    EXPECT_TRUE(TrackDataBus::Instance().Data.PlayedTracks.empty());
  }
  flush();
  EXPECT_TRUE(sent(700).empty());
  // A backward search from position 0 can match only at the start, so this is a prefix test.
  EXPECT_TRUE(activeScene().rfind("Track_", 0) == std::string::npos) << "no run was loaded";
}

// The S pool gives 99. The level lookup falls back to level 11, whose id goes into the record,
// while the file lookup and the played list keep using 99. The record thus pairs id 11 with the
// name and medals of LOOSE.
TEST_F(DailyTrackPopupTest, AnIdThatNoCupHoldsTakesTheFirstLevelAndItsOwnFiles) {
  applyCar("S");
  popup->LaunchTrack();
  const TrackData& data = TrackDataBus::Instance().Data;
  EXPECT_TRUE(logged("Track ID not found. Returning first level of first levels list"));
  EXPECT_EQ(data.TrackID, 11);
  EXPECT_EQ(data.TrackName, "LOOSE");
  EXPECT_EQ(data.MedalRequirmentsFile.path, "medals/LOOSE.json");
  EXPECT_EQ(data.PlayedTracks, (std::deque<std::int32_t>{99}));
}

}  // namespace
