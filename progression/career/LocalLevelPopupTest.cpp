/*
 * Checks the popup against a small real garage, config and scene instead of mocks. The fixture
 * builds five cars, one cup and the popup's widgets, then applies a C car, so a test usually just
 * opens a level and reads the widgets, the garage, the key-value store or the track data bus.
 * Medal and best-run files are written to temporary folders by helpers. The table-driven tests
 * share one popup and store across their cases, so they reset what an earlier case may have left
 * before opening the next level.
 */
#include "progression/career/LocalLevelPopup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/config/CarsContainer.h"
#include "core/config/InterfaceConfig.h"
#include "core/localization/Localize.h"
#include "core/localization/LocalizeUtils.h"
#include "core/profile/PlayerInventory.h"
#include "core/startup/GameTestFixture.h"
#include "core/startup/LoadingScreen.h"
#include "core/ui/MessagePanel.h"
#include "engine/render/Texture.h"
#include "engine/storage/Files.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Unicode.h"
#include "garage/CarsGarageLoader.h"
#include "race/run/TrackDataBus.h"
#include "race/screens/ResultRows.h"

namespace {

// A garage of five cars (letters by their step-0 totals: C 180, B 300, C 180, S 750, A 600), a cup of
// four levels and the popup with its widgets.
class LocalLevelPopupTest : public GameTest {
 protected:
  // The order is needed: folders and config come first, then the client and templates, then the
  // scene objects that use them, and last the garage's Init.
  void SetUp() override {
    GameTest::SetUp();
    // Kept so that TearDown can put the process-wide folder back for other tests.
    readOnly_ = engine::DataFolders::readOnly();
    std::filesystem::create_directories(folder / "streaming");
    engine::DataFolders::setReadOnly((folder / "streaming").string());
    cars = std::make_shared<CarsContainer>();
    auto car = [&](const char* name, int perStat, CarClass cls) {
      Car c;
      c.Name = name;
      c.Class = cls;
      c.PlayablePrefab.path = std::string("prefabs/cars/") + name + ".prefab";
      // The same value goes into the three stats, so a car's total is three times perStat: 60
      // gives 180 and 250 gives 750.
      for (auto* steps : {&c.MaxSpeedSteps, &c.ControlSteps, &c.AccelerationSteps}) *steps = {{perStat, 0}};
      cars->Cars.push_back(c);
    };
    car("Mini", 60, CarClass::Civilian);
    car("Beast", 100, CarClass::Muscle);
    car("Van", 60, CarClass::Civilian);
    car("Rocket", 250, CarClass::Supercar);
    car("Brute", 200, CarClass::Muscle);
    cars->CallAwakeLogic();
    auto levels = std::make_shared<LocalLevelsContainer>();
    cup.Name = "CUP_1";
    cup.ListID = 1;
    // Tests pick these by index: 0 is a plain B level, 1 asks for a letter no car has, 2 names a
    // letter and a category, 3 takes any letter. A level without CarCategory has the category ALL.
    cup.Levels = {LocalLevel{.TrackID = 4, .TrackType = TrackType::Race, .BiomeType = BiomeType::Night,
                             .CarRating = CarRatingLetter::B},
                  LocalLevel{.TrackID = 5, .TrackType = TrackType::Drift, .BiomeType = BiomeType::Day,
                             .CarRating = CarRatingLetter::X},
                  LocalLevel{.TrackID = 6, .TrackType = TrackType::Drift, .BiomeType = BiomeType::Day,
                             .CarRating = CarRatingLetter::S, .CarCategory = CarClass::Muscle},
                  LocalLevel{.TrackID = 7, .TrackType = TrackType::Race, .BiomeType = BiomeType::Day,
                             .CarRating = CarRatingLetter::ALL}};
    LevelsList tutorial;
    tutorial.Name = "TUTORIAL";
    // The tutorial goes first so that the cup sits at index 1, which a test can tell from a
    // default of 0.
    levels->LevelsLists = {tutorial, cup};
    for (int id : {4, 5, 6, 7}) {
      TrackFileIDPair files;
      files.TrackID = id;
      // The popup shows the file's name without folder and extension, so track 4 reads CUP1_4.
      files.File.path = "levels/CUP1_" + std::to_string(id) + ".txt";
      files.Medals.path = "medals/CUP1_" + std::to_string(id) + ".json";
      levels->_localTracks.push_back(files);
    }
    ui = std::make_shared<InterfaceConfig>();
    ui->TrackTypeColorPairs.resize(2);
    ui->TrackTypeColorPairs[0].TrackType = TrackType::Race;
    ui->TrackTypeColorPairs[0].Colors = {engine::Color::red(), engine::Color::green(), engine::Color::blue()};
    ui->TrackTypeColorPairs[1].TrackType = TrackType::Drift;
    ui->TrackTypeColorPairs[1].Colors = {engine::Color::red(), engine::Color::green()};  // one short
    ui->ClassColorPairs = {{CarRatingLetter::B, engine::Color::yellow()}, {CarRatingLetter::S, engine::Color(0, 1, 1)}};
    makeConfig({cars, levels, ui});
    makeClient();
    PlayerInventory::InitPrefs();
    ResultRows::RegisterTemplates();
    LocalizeUtils::load(std::string_view("Key;English\ncareer_cup[1];Cup one\nmessage;Message\n"
                                         "message_no_car;No car of the class\nmessage_no_car_ctg;No car of the category\n"),
                        false);
    {
      // The popup's awake subscribes to _playButton, which is assigned after addComponent. The
      // scope therefore spans the whole wiring, so the fields are set by the time awake runs.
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
      auto text = [&](const char* name) { return &engine::GameObject::createChild(*window, name).addComponent<engine::Text>(); };
      auto image = [&](const char* name) { return &engine::GameObject::createChild(*window, name).addComponent<engine::Image>(); };
      popup->_listName = text("CupName");
      // A text unlike any cup title, so that a title which was never written would be noticed.
      popup->_listName->text = "before";
      popup->_levelName = text("LevelName");
      popup->_levelClass = text("LevelClass");
      popup->_ctgText = text("Category");
      popup->_classGO = &popup->_levelClass->gameObject();
      popup->_ctgGO = &popup->_ctgText->gameObject();
      // The resting state that CloseWindow also restores: letter badge shown, category badge
      // hidden.
      popup->_ctgGO->setActive(false);
      popup->_carName = text("CarName");
      popup->_carClass = text("CarClass");
      popup->_carRating = text("CarRating");
      popup->_carIcon = image("CarIcon");
      popup->_trackTypeIcon = image("TrackType");
      popup->_trackTypeColors = {image("TrackTypeColor")};
      popup->_levelClassColors = {image("LevelClassColor")};
      popup->_carClassColors = {image("CarClassColor")};
      popup->_mapIcon = &engine::GameObject::createChild(*window, "Map").addComponent<engine::RawImage>();
      popup->_defaultIconColor = engine::Color::gray();
      popup->_playerItemPrefab = ResultRows::kPlayerFinishItem;
      rows = &engine::GameObject::createChild(*window, "Runs");
      popup->_itemsContainer = rows;
      popup->_playButton = &engine::GameObject::createChild(*window, "Play").addComponent<engine::Button>();
      window->setActive(false);
      tileIcon = &engine::GameObject::create("TilePicture").addComponent<engine::RawImage>();
    }
    engine.runFrame();
    // Stored before Init, which takes the car to apply from here.
    store().setInt("car", 0);  // Mini, a C car, is applied
    garage->Init();
  }
  void TearDown() override {
    // Restored before the base class tears down its own part.
    engine::DataFolders::setReadOnly(readOnly_);
    GameTest::TearDown();
  }

  // The file lies directly in the streaming folder, without "medals/", because the popup passes on
  // the medal file's bare name. Without this call the track has no medals.
  void medalFile(int trackID, const std::string& text) {
    std::ofstream(folder / "streaming" / ("CUP1_" + std::to_string(trackID) + ".json")) << text;
  }
  // The best run is saved under the track's number, such as 4.json. The record is pasted in as
  // JSON text, and role 3 is shown as the personal record.
  void bestRun(int trackID, const std::string& record) {
    std::ofstream(dataPath(std::to_string(trackID) + ".json")) << R"({"Record":)" << record << R"(,"EntryRole":3})";
  }
  // The pointer goes into the container's own vector, so it can be compared with the garage's
  // pointers. It stays valid because no test adds cars after SetUp.
  Car* carNamed(const std::string& name) {
    for (Car& c : cars->Cars)
      if (c.Name == name) return &c;
    return nullptr;
  }
  // The rows' places, names and times, as shown.
  std::vector<std::string> shownRows() {
    std::vector<std::string> out;
    for (engine::Transform* child : rows->transform().children()) {
      // A destroyed row stays among the children until the frame ends, so it is skipped as no
      // longer shown.
      if (child->gameObject().destroyPending()) continue;
      auto* row = child->gameObject().getComponent<PlayerFinishItem>();
      out.push_back(row->placeText->text + " " + row->playerNameText->text + " " + row->timeText->text);
    }
    return out;
  }

  std::shared_ptr<CarsContainer> cars;
  std::shared_ptr<InterfaceConfig> ui;
  LevelsList cup;
  // The scene owns the objects behind these plain pointers; the fixture just refers to them.
  LoadingScreen* screen = nullptr;
  CarsGarageLoader* garage = nullptr;
  LocalLevelPopup* popup = nullptr;
  engine::GameObject* window = nullptr;
  engine::GameObject* rows = nullptr;
  engine::RawImage* tileIcon = nullptr;

 private:
  std::string readOnly_;
};

TEST_F(LocalLevelPopupTest, PlayLaunchesTheLevelWithACarOfItsLetter) {
  // Level 0 needs a B car while Mini, a C car, is applied, so the pick has to go through the
  // finder.
  popup->OpenWindow(cup, cup.Levels[0], true);
  EXPECT_TRUE(window->activeSelf());
  // The applied C car does not fit a B level: the B car is found and shown, the applied car cleared.
  ASSERT_EQ(popup->CurrentCar(), &cars->Cars[1]);
  EXPECT_EQ(garage->CurrentCar, &cars->Cars[1]);
  EXPECT_EQ(garage->AppliedCar, nullptr);

  // A real click, so the subscription made in awake is covered too.
  popup->_playButton->click();
  EXPECT_EQ(garage->AppliedCar, &cars->Cars[1]);
  EXPECT_EQ(store().getInt("car", -1), 1);
  EXPECT_EQ(store().getString("B", ""), "Beast");
  EXPECT_EQ(store().getString("ALL", "?"), "Beast") << "the level's class is ALL";
  // The default of -2 differs from -1, the value stored for an unknown cup, so a missing key
  // cannot pass for a result.
  EXPECT_EQ(store().getInt("last_cup", -2), 1);
  const TrackData& d = TrackDataBus::Instance().Data;
  EXPECT_EQ(d.TrackLoaderCaller, TrackLoaderCaller::Menu);
  EXPECT_EQ(d.TrackName, "CUP1_4");
  EXPECT_EQ(d.TrackID, 4);
  EXPECT_EQ(d.TrackListName, "CUP_1");
  EXPECT_EQ(d.MedalRequirmentsFile.path, "medals/CUP1_4.json");
  EXPECT_EQ(d.CustomData.BiomeType, BiomeType::Night);
  EXPECT_EQ(d.CarBus.CarPrefab.path, "prefabs/cars/Beast.prefab");
  // The launch is spread over frames, so the overlay and the scene request are checked after a few
  // of them.
  engine.runFrames(3);
  EXPECT_TRUE(screen->IsLoadingScreenActive());
  // The test has no such scene, so the request shows up as one logged error with the scene's name.
  EXPECT_EQ(count(errors, "Track_night"), 1) << "the night biome's scene was asked for";
}

TEST_F(LocalLevelPopupTest, WithoutACarOfTheLetterThePanelSaysSoAndThePopupStaysHidden) {
  popup->OpenWindow(cup, cup.Levels[1], true);  // an X level: no X car
  EXPECT_FALSE(window->activeSelf());
  // The pick clears the current car before searching, so a failed search leaves none.
  EXPECT_EQ(popup->CurrentCar(), nullptr);
  ASSERT_NE(MessagePanel::Instance.get(), nullptr);
  EXPECT_TRUE(MessagePanel::Instance->_canvas->enabled());
  // Closing outside pick mode applies the last car again.
  EXPECT_EQ(garage->AppliedCar, &cars->Cars[0]);
}

// The car that will drive: the applied one when it has the level's letter, else the finder's by category
// (when the level names one) or by letter; none applied counts as one of another letter.
TEST_F(LocalLevelPopupTest, TheCarPickFollowsTheLettersCategoriesAndAppliedCar) {
  // The message matters just for cases that expect no car, and its default is the one for a
  // missing letter.
  struct Case {
    const char* what;
    CarRatingLetter letter;
    CarClass category;
    const char* applied;  // nullptr: the garage has no applied car
    bool selectCar;
    const char* expected;  // nullptr: none found
    MessagePanel::MessageType message = MessagePanel::MessageType::NoCarOfThisClass;
  };
  // Mini and Van are both C cars, which is how the finder's choice is told from the applied car:
  // with Beast applied, a C level gives Van. No car is of the Rally category, and that case
  // expects the category message although its letter X is missing as well.
  const Case cases[] = {
      {"the applied car fits the letter", CarRatingLetter::C, CarClass::ALL, "Mini", true, "Mini"},
      {"another letter: the last car of it", CarRatingLetter::C, CarClass::ALL, "Beast", true, "Van"},
      {"letter ALL: a C car is sought among all", CarRatingLetter::ALL, CarClass::ALL, "Mini", true, "Brute"},
      {"the letter fits though the category does not", CarRatingLetter::S, CarClass::Muscle, "Rocket", true, "Rocket"},
      {"by category: an A car of it", CarRatingLetter::S, CarClass::Muscle, "Mini", true, "Brute"},
      {"no car of the letter", CarRatingLetter::X, CarClass::ALL, "Mini", true, nullptr},
      {"no car of the category", CarRatingLetter::X, CarClass::Rally, "Mini", true, nullptr,
       MessagePanel::MessageType::NoCarOfThisCategory},
      {"no applied car", CarRatingLetter::B, CarClass::ALL, nullptr, true, "Beast"},
      {"no applied car, back from the garage", CarRatingLetter::C, CarClass::ALL, nullptr, false, "Van"},
      {"back from the garage: the applied car whatever its letter", CarRatingLetter::S, CarClass::ALL, "Beast",
       false, "Beast"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Ends the previous case: it hides the window, removes the rows and puts the badges back.
    popup->CloseWindow();
    // A panel left open by an earlier case would make the check for an open panel pass without a
    // new message.
    MessagePanel::Instance->_canvas->setEnabled(false);
    Car* applied = c.applied ? carNamed(c.applied) : nullptr;
    if (applied) {
      // Applying works on the shown car, so the car is selected first.
      garage->SelectAndShowCar(applied->ID);
      garage->SafeApplyCar(false);
    } else {
      // Needed because the CloseWindow above has applied the last car again.
      garage->UnapplyCar();
    }
    LocalLevel level{.TrackID = 4, .CarRating = c.letter, .CarCategory = c.category};
    // Emptied so that the text compared below must come from this opening.
    MessagePanel::Instance->_messageText->text.clear();
    popup->OpenWindow(cup, level, c.selectCar);
    if (!c.expected) {
      EXPECT_FALSE(window->activeSelf());
      EXPECT_EQ(popup->CurrentCar(), nullptr);
      EXPECT_TRUE(MessagePanel::Instance->_canvas->enabled());
      EXPECT_EQ(MessagePanel::Instance->_messageText->text, MessagePanel::GetLabel_Message(c.message).second);
      // The checks that follow need a current car, and there is none in this case.
      continue;
    }
    ASSERT_NE(popup->CurrentCar(), nullptr);
    EXPECT_EQ(popup->CurrentCar()->Name, c.expected);
    EXPECT_TRUE(window->activeSelf());
    EXPECT_EQ(garage->CurrentCar, popup->CurrentCar()) << "the garage shows the car that will drive";
    // Back from the garage the applied car is used as it is and stays applied, so this holds for
    // selectCar true alone.
    if (c.selectCar) EXPECT_EQ(garage->AppliedCar, nullptr) << "no applied car while the popup waits";
    // The car panel.
    EXPECT_EQ(popup->_carName->text, engine::ui::toUpper(c.expected));
    EXPECT_EQ(popup->_carClass->text, popup->CurrentCar()->RatingLetter);
    EXPECT_EQ(popup->_carRating->text, std::to_string(popup->CurrentCar()->UpgradedRating));
  }
}

// Play remembers the car under the level's letter and category only when the car has the letter, or the
// level takes any letter.
TEST_F(LocalLevelPopupTest, PlayRemembersTheCarForTheLetterAndCategory) {
  // The car before opening and the car driven are separate, since the pick may replace the first:
  // Mini on the ALL level ends up as Brute.
  struct Case {
    const char* what;
    int level;            // of the cup
    const char* applied;  // before the popup opens
    const char* driven;
    std::vector<std::pair<const char*, const char*>> keys;  // key, stored name ("" = not stored)
  };
  // The last case drives Brute, an A car found by category, on an S level. Its letter does not
  // match, so neither key may be written.
  const Case cases[] = {
      {"a B car on a B level", 0, "Beast", "Beast", {{"B", "Beast"}, {"ALL", "Beast"}}},
      {"any car on an ALL level", 3, "Mini", "Brute", {{"ALL", "Brute"}}},
      {"an S car on an S Muscle level", 2, "Rocket", "Rocket", {{"S", "Rocket"}, {"Muscle", "Rocket"}}},
      {"an A Muscle car on an S Muscle level", 2, "Mini", "Brute", {{"S", ""}, {"Muscle", ""}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The store outlives a case: the third one writes "S" and "Muscle", which the fourth expects
    // to be absent.
    for (const char* key : {"B", "S", "ALL", "Muscle"}) store().deleteKey(key);
    Car* applied = carNamed(c.applied);
    garage->SelectAndShowCar(applied->ID);
    garage->SafeApplyCar(false);
    popup->OpenWindow(cup, cup.Levels[static_cast<std::size_t>(c.level)], true);
    ASSERT_NE(popup->CurrentCar(), nullptr);
    EXPECT_EQ(popup->CurrentCar()->Name, c.driven);
    popup->LoadTrack();
    for (const auto& [key, name] : c.keys) EXPECT_EQ(store().getString(key, ""), name) << key;
    // Hides the overlay again, as SetUp left it, before the next launch.
    screen->_loadingScreen->setActive(false);
  }
}

TEST_F(LocalLevelPopupTest, LastCupIsTheCupsPositionOrMinusOne) {
  popup->OpenWindow(cup, cup.Levels[0], true);
  popup->LoadTrack();
  EXPECT_EQ(store().getInt("last_cup", -2), 1);
  // The levels stay the same and just the name differs, which shows that the position is looked up
  // by name. The run is still launched with such a cup.
  LevelsList other = cup;
  other.Name = "NOT_A_CUP";
  popup->OpenWindow(other, cup.Levels[0], true);
  popup->LoadTrack();
  EXPECT_EQ(store().getInt("last_cup", -2), -1);
}

// The table of runs: medal runs and the best, by record (a drift track's highest score first), places from
// 1; a run of Record 0 is never listed; without a medal file the best alone.
TEST_F(LocalLevelPopupTest, TheRunsTableOrdersTheMedalRunsAndTheBest) {
  // Replaces the fixture's texts with the row labels that the expected rows contain.
  Localize::Reset();
  LocalizeUtils::load(std::string_view("Key;English\ngold_medal;Gold\nsilver_medal;Silver\nbronze_medal;Bronze\n"
                                       "personal_record;Record\n"),
                      false);
  // An absent medal or best file is a null pointer, which is different from a file holding a
  // Record of 0.
  struct Case {
    const char* what;
    int level;
    const char* medals;  // nullptr: no medal file
    const char* best;    // nullptr: no best run
    std::vector<std::string> rows;
  };
  // In the race case the medals 90, 80, 70 and the best 75 sort to 70, 75, 80, 90, and 70 seconds
  // reads 01:10:00. The drift case sorts the same way and is then reversed, so 3000 leads and 2500
  // takes place 2.
  const Case cases[] = {
      {"race: fastest first", 0, R"([{"Record":90.0,"EntryRole":2},{"Record":80.0,"EntryRole":1},{"Record":70.0,"EntryRole":0}])",
       "75.0", {"1 Gold 01:10:00", "2 Record 01:15:00", "3 Silver 01:20:00", "4 Bronze 01:30:00"}},
      {"drift: highest score first", 1,
       R"([{"Record":1000.0,"EntryRole":2},{"Record":2000.0,"EntryRole":1},{"Record":3000.0,"EntryRole":0}])", "2500.0",
       {"1 Gold 3000", "2 Record 2500", "3 Silver 2000", "4 Bronze 1000"}},
      {"a medal run of Record 0 is left out", 0,
       R"([{"Record":0.0,"EntryRole":2},{"Record":80.0,"EntryRole":1},{"Record":70.0,"EntryRole":0}])", nullptr,
       {"1 Gold 01:10:00", "2 Silver 01:20:00"}},
      {"no medal file: the best alone", 0, nullptr, "75.0", {"1 Record 01:15:00"}},
      {"nothing at all", 0, nullptr, nullptr, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int id = cup.Levels[static_cast<std::size_t>(c.level)].TrackID;
    // Several cases use track 4, so files from an earlier one would turn up in the cases without
    // medals or a best run.
    std::filesystem::remove(folder / "streaming" / ("CUP1_" + std::to_string(id) + ".json"));
    std::filesystem::remove(dataPath(std::to_string(id) + ".json"));
    if (c.medals) medalFile(id, c.medals);
    if (c.best) bestRun(id, c.best);
    // Car 0 is Mini. Opening with selectCar false then accepts it on any level, even the X level
    // that no car fits, so the table is filled in every case.
    garage->SelectAndShowCar(0);
    garage->SafeApplyCar(false);
    popup->OpenWindow(cup, cup.Levels[static_cast<std::size_t>(c.level)], false);
    // The rows are made by a routine that waits for the medal file, so they are not there right
    // after OpenWindow.
    engine.runFrames(3);
    EXPECT_EQ(shownRows(), c.rows);
    popup->CloseWindow();
    engine.runFrames(1);
    EXPECT_TRUE(shownRows().empty()) << "closing removes the rows";
  }
}

TEST_F(LocalLevelPopupTest, TheLevelDataShowsNamesBadgesAndPicture) {
  auto texture = engine::Texture2D::create(4, 2);
  tileIcon->setTexture(texture);
  // Set before opening, as a tile does, because the picture is read while the window is being
  // filled.
  popup->Icon = tileIcon;
  popup->OpenWindow(cup, cup.Levels[2], true);  // S Muscle drift, the driven car found by category
  ASSERT_TRUE(window->activeSelf());
  EXPECT_EQ(popup->_listName->text, "CUP ONE");
  EXPECT_EQ(popup->_levelName->text, "CUP1_6");
  EXPECT_EQ(popup->_levelClass->text, "S");
  EXPECT_FALSE(popup->_classGO->activeSelf());
  EXPECT_TRUE(popup->_ctgGO->activeSelf());
  EXPECT_EQ(popup->_ctgText->text, "Muscle");
  // The colour the fixture's config pairs with the letter S.
  EXPECT_EQ(popup->_levelClassColors[0]->color, engine::Color(0, 1, 1));
  EXPECT_EQ(popup->_trackTypeColors[0]->color, engine::Color::clear()) << "the drift set has no third colour";
  EXPECT_EQ(popup->_mapIcon->texture(), texture);
  EXPECT_EQ(popup->_mapIcon->color, engine::Color::white());
  popup->CloseWindow();
  // The Muscle level swapped the badges, and closing must swap them back for a level without a
  // category.
  EXPECT_TRUE(popup->_classGO->activeSelf());
  EXPECT_FALSE(popup->_ctgGO->activeSelf());

  // The tile stays assigned and just loses its texture, so the popup must drop the picture it
  // showed before.
  tileIcon->setTexture(nullptr);
  popup->OpenWindow(cup, cup.Levels[0], true);  // B race
  EXPECT_EQ(popup->_trackTypeColors[0]->color, engine::Color::blue()) << "the third colour of the set";
  EXPECT_EQ(popup->_mapIcon->texture(), nullptr);
  EXPECT_EQ(popup->_mapIcon->color, engine::Color::gray()) << "a level without a picture";
  EXPECT_EQ(popup->_listName->text, "CUP ONE");
  popup->CloseWindow();

  LevelsList unknown = cup;
  unknown.Name = "NO_SUCH_CUP";
  popup->OpenWindow(unknown, cup.Levels[0], true);
  // The title was "CUP ONE" just before, so an empty text proves that it was overwritten and not
  // merely left alone.
  EXPECT_EQ(popup->_listName->text, "") << "an unknown cup has no title";
}

}  // namespace
