/*
 * Tests the career screens on small object trees built in code. The first test needs just the cup
 * buttons. The screen tests share a fixture that registers templates for a level tile and a reward
 * cell, and they open cups through the container and read the texts, images and active flags that
 * result. Their order is fixed: add cups, runs and pictures, then build(), then set the cup's
 * medals, then open the cup. Some results come frames later, so the tests run frames before they
 * read them.
 */
#include "progression/career/CareerLevelsContainer.h"

#include <gtest/gtest.h>

#include <fstream>

#include "core/config/InterfaceConfig.h"
#include "core/config/RewardsContainer.h"
#include "core/localization/LocalizeUtils.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "progression/career/CareerCompletitionCalculator.h"
#include "progression/career/CareerTestFixture.h"
#include "progression/career/LevelListObjectData.h"
#include "progression/career/LevelObjectData.h"
#include "progression/career/LocalLevelPopup.h"
#include "progression/career/RewardItem.h"
#include "race/run/TrackDataBus.h"

namespace {

// The cup buttons in configuration order: by ListID, id 0 and unknown ids dropped, no gaps, a later
// button of an id replacing an earlier one.
TEST_F(CareerTest, SortByConfigPutsCupButtonsIntoTheCupsOrder) {
  addCup("CUP_1", 1, 1);
  addCup("CUP_2", 2, 1);
  addCup("CUP_3", 3, 1);
  addCup("TUTORIAL", 0, 1);
  makeConfig({levels});
  engine::ConstructionScope scope;
  auto& root = engine::GameObject::create("Cups");
  struct Case {
    const char* what;
    std::vector<int> ids;       // the buttons' CupIDs in the given order
    std::vector<int> expected;  // positions in the given order of the sorted buttons
  };
  // The expected numbers are positions in the list of ids. For {0, 2, 9, 1} the button of cup 1 is
  // at position 3 and that of cup 2 at position 1, which gives {3, 1}.
  const Case cases[] = {
      {"reversed", {3, 2, 1}, {2, 1, 0}},
      {"id 0 and an unknown id dropped", {0, 2, 9, 1}, {3, 1}},
      {"a gap leaves no empty place", {3, 1}, {1, 0}},
      {"a later button of an id wins", {1, 1, 2}, {1, 2}},
      {"none", {}, {}},
  };
  for (const Case& c : cases) {
    std::vector<CupIcon*> icons;
    for (int id : c.ids) icons.push_back(addIcon(root, id).icon);
    std::vector<CupIcon*> expected;
    for (int i : c.expected) expected.push_back(icons[static_cast<std::size_t>(i)]);
    // Compares pointers, so of two buttons with the same id it matters which one was kept.
    EXPECT_EQ(CareerLevelsContainer::SortByConfig(icons), expected) << c.what;
  }
}

}  // namespace

namespace {

// A tile as the menu's template builds it, the cup list and level list panels, the container.
class CareerScreensTest : public CareerTest {
 protected:
  static constexpr const char* kTile = "test/career/LevelTile";
  static constexpr const char* kCell = "test/career/RewardCell";

  // Registers what the container instantiates by name. The parts of a tile start in the state
  // opposite to what some tests expect, such as a disabled button and hidden medals, so a passing
  // check shows that the tile's own code changed them.
  void SetUp() override {
    CareerTest::SetUp();
    engine::Templates::registerTemplate(kTile, [](engine::GameObject& root) {
      root.addComponent<engine::RectTransform>();
      auto& button = root.addComponent<engine::Button>();
      button.setInteractable(false);
      auto& tile = root.addComponent<LevelObjectData>();
      tile._button = &button;
      auto& map = engine::GameObject::createChild(root, "Map");
      // The map's starting size, which the picture test builds on: with the pivot at 0.5 and x at
      // 0 the left edge lies at 0 - 0.5 * 100 = -50.
      map.addComponent<engine::RectTransform>().sizeDelta = {100, 60};
      tile._icon = &map.addComponent<engine::RawImage>();
      auto text = [&](const char* name) { return &engine::GameObject::createChild(root, name).addComponent<engine::Text>(); };
      auto image = [&](const char* name) { return &engine::GameObject::createChild(root, name).addComponent<engine::Image>(); };
      tile._levelName = text("Name");
      tile._trackClassText = text("Class");
      tile._classGO = &tile._trackClassText->gameObject();
      tile._ctgText = text("Category");
      tile._ctgGO = &tile._ctgText->gameObject();
      tile._ctgGO->setActive(false);
      tile._levelClassColors = {image("ClassColor")};
      tile._trackTypeIcon = image("TrackType");
      // Three images against two configured colours, so the last one shows what happens past the
      // end of the colour list.
      tile._trackTypeColors = {image("Color0"), image("Color1"), image("Color2")};
      auto& record = engine::GameObject::createChild(root, "Record");
      engine::GameObject::createChild(record, "Text").addComponent<engine::Text>();
      tile._recordObject = &record;
      for (const char* name : {"Medal0", "Medal1", "Medal2"}) {
        tile._medals.push_back(image(name));
        tile._medals.back()->setEnabled(false);
      }
      tile._completeHightlight = &engine::GameObject::createChild(root, "Complete");
      tile._completeHightlight->setActive(false);
      tile._lockImage = &engine::GameObject::createChild(root, "Lock");
      tile._lockText = &engine::GameObject::createChild(*tile._lockImage, "Text").addComponent<engine::Text>();
    });
    engine::Templates::registerTemplate(kCell, [](engine::GameObject& root) {
      auto& cell = root.addComponent<RewardItem>();
      cell._fill = &engine::GameObject::createChild(root, "Fill").addComponent<engine::Image>();
      cell._neededMedalsText = &engine::GameObject::createChild(root, "Needed").addComponent<engine::Text>();
    });
    rewards = std::make_shared<RewardsContainer>();
    RewardTypePrefabPair pair;
    pair.RewardType = RewardType::Bucks;
    pair.RewardPrefab.path = kCell;
    // Only Bucks gets a cell, so a reward of type Car takes the path on which the container logs a
    // warning and goes on.
    rewards->RewardTypePrefabPairs = {pair};
    ui = std::make_shared<InterfaceConfig>();
    ui->TrackTypeColorPairs.resize(1);
    ui->TrackTypeColorPairs[0].TrackType = TrackType::Race;
    ui->TrackTypeColorPairs[0].Colors = {engine::Color::red(), engine::Color::green()};  // one short of three
    ui->ClassColorPairs = {{CarRatingLetter::B, engine::Color::blue()}};
    // The lock text and the record text are built from these rows, with {0} replaced by the number
    // or the time, so the expected strings below depend on them.
    LocalizeUtils::load(std::string_view("Key;English\nneed_medals;{0} more medals\nrecord:;Best {0}\n"), false);
  }

  // The screens once the configuration holds what the test added.
  void build() {
    makeConfig({levels, rewards, ui});
    engine::ConstructionScope scope;
    calculator = &engine::GameObject::create("Calculator").addComponent<CareerCompletitionCalculator>();
    auto& canvas = engine::GameObject::create("Canvas");
    cupList = &engine::GameObject::createChild(canvas, "CupList");
    levelList = &engine::GameObject::createChild(canvas, "LevelList");
    medalsText = &engine::GameObject::createChild(*levelList, "GainedMedals").addComponent<engine::Text>();
    rewardRow = &engine::GameObject::createChild(*levelList, "Rewards");
    tiles = &engine::GameObject::createChild(*levelList, "Tiles");
    tiles->addComponent<engine::RectTransform>();
    // Starts hidden, so that finding it active later proves that opening a cup showed it.
    levelList->setActive(false);
    auto& popupGo = engine::GameObject::create("Popup");
    popup = &popupGo.addComponent<LocalLevelPopup>();
    testCup = &engine::GameObject::create("TestTracksCup");
    // The fields are filled while the construction scope is still open. The opening test expects
    // the test tracks' cup to be hidden right after build(), so awake() has to find these fields
    // already set.
    container = &engine::GameObject::create("Career").addComponent<CareerLevelsContainer>();
    container->_localLevelPopup = popup;
    container->_trackIconPrefab = kTile;
    container->_tracksIconsContainer = tiles;
    container->_playMenu = cupList;
    container->_playEpisodesMenu = levelList;
    container->_gainedMedals = medalsText;
    container->_rewardsContainer = rewardRow;
    container->_testTracksIcon = testCup;
  }
  // The cup's medal count as the calculator found it.
  void cupMedals(const LevelsList& cup, int medals) {
    // Init() is not called in these tests, so Instance is set by hand and the medals are entered
    // straight into the table. Entries of one cup name add up: a second call for the same cup
    // needs the table cleared first.
    CareerCompletitionCalculator::Instance = calculator;
    calculator->LevelsListGainedMedals.add(cup, medals);
  }
  // Leaves out tiles that are marked for destruction but still hang under the parent until a frame
  // has run.
  std::vector<LevelObjectData*> shownTiles() {
    std::vector<LevelObjectData*> out;
    for (engine::Transform* child : tiles->transform().children())
      if (!child->gameObject().destroyPending()) out.push_back(child->gameObject().getComponent<LevelObjectData>());
    return out;
  }
  static std::string recordText(LevelObjectData& tile) { return tile._recordObject->getComponentInChildren<engine::Text>(true)->text; }
  // Counts enabled medal images, not the number the tile reports, so that what is shown and
  // MedalsOnLevel() can be checked apart.
  static int medalsShown(LevelObjectData& tile) {
    int n = 0;
    for (auto& m : tile._medals) n += m->enabled() ? 1 : 0;
    return n;
  }
  void picture(const std::string& file, int w, int h) {
    auto texture = engine::Texture2D::create(w, h);
    // The file's ending picks the encoding: ".png" gives a PNG, anything else a JPG.
    const std::vector<std::uint8_t> bytes = file.ends_with(".png") ? texture->encodeToPNG() : texture->encodeToJPG();
    std::ofstream(folder / "streaming" / file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                                       static_cast<std::streamsize>(bytes.size()));
  }

  std::shared_ptr<RewardsContainer> rewards;
  std::shared_ptr<InterfaceConfig> ui;
  CareerCompletitionCalculator* calculator = nullptr;
  CareerLevelsContainer* container = nullptr;
  LocalLevelPopup* popup = nullptr;
  engine::GameObject *cupList = nullptr, *levelList = nullptr, *rewardRow = nullptr, *tiles = nullptr, *testCup = nullptr;
  engine::Text* medalsText = nullptr;
};

TEST_F(CareerScreensTest, RecordValuesByTrackType) {
  // Race records read as minutes, seconds and hundredths: 75.5 is 1 minute, 15 seconds and 50
  // hundredths. The drift values 0.125 and 0.375 lie exactly between two hundredths and go to the
  // even digit, 0.12 and 0.38, while 2500 shows no decimals. A record of 0 means no run and gives
  // dashes for both types.
  struct Case {
    float record;
    TrackType type;
    const char* shown;
  } cases[] = {{75.5f, TrackType::Race, "01:15:50"}, {0.125f, TrackType::Drift, "0.12"},
               {0.375f, TrackType::Drift, "0.38"}, {2500, TrackType::Drift, "2500"},
               {0, TrackType::Race, "--:--:--"},    {0, TrackType::Drift, "--:--:--"}};
  for (const Case& c : cases) EXPECT_EQ(LevelObjectData::RecordValue(c.record, c.type), c.shown) << c.record;
}

// A cup opens as its level list: one tile per level in order, each named after its track, the cup's medals,
// one reward cell per milestone; the back button takes it all away again.
TEST_F(CareerScreensTest, OpeningACupBuildsItsTilesAndRewardsAndBackClearsThem) {
  addCup("CUP_1", 1, 1);
  LevelsList& second = addCup("CUP_2", 2, 3);
  // The middle reward has no cell template, so two cells are expected for three milestones.
  second.Rewards = {{RewardType::Bucks, "100", 2}, {RewardType::Car, "3", 5}, {RewardType::Bucks, "200", 8}};
  build();
  EXPECT_FALSE(testCup->activeSelf()) << "the test tracks' cup is hidden";
  cupMedals(second, 6);
  // The index counts from 0, so 1 opens the second cup, and its tiles carry the names T21 to T23.
  container->LoadCareerTracks(1);
  EXPECT_TRUE(levelList->activeSelf());
  EXPECT_FALSE(cupList->activeSelf());
  EXPECT_EQ(medalsText->text, "6");
  const auto shown = shownTiles();
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0]->gameObject().name(), "T21");
  EXPECT_EQ(shown[2]->_levelName->text, "T23");
  // Each cell fills from the milestone before it: 6 medals fill the first (2) and a third of the last
  // (from 5 to 8: the car's milestone between them has no cell template here, but still counts).
  std::vector<std::pair<std::string, float>> cells;
  for (engine::Transform* child : rewardRow->transform().children()) {
    auto* cell = child->gameObject().getComponent<RewardItem>();
    ASSERT_TRUE(cell);
    cells.emplace_back(cell->_neededMedalsText->text, cell->_fill->fillAmount());
  }
  EXPECT_EQ(cells, (std::vector<std::pair<std::string, float>>{{"2", 1.0f}, {"8", 1.0f / 3.0f}}));
  EXPECT_EQ(count(warnings, "no reward cell"), 1) << "a reward type without a cell is left out";

  // Moved by hand, so that the check for position 0 after the back button can't pass by chance.
  tiles->getComponent<engine::RectTransform>()->anchoredPosition = {-300, 0};  // scrolled
  container->BackButton();
  // Destroyed tiles and cells leave their parents when a frame runs; the child count of the reward
  // row would otherwise still include them.
  engine.runFrames(1);
  EXPECT_TRUE(shownTiles().empty());
  EXPECT_EQ(rewardRow->transform().childCount(), 0u);
  EXPECT_EQ(tiles->getComponent<engine::RectTransform>()->anchoredPosition, engine::Vector2(0, 0));
  EXPECT_FALSE(levelList->activeSelf());
  EXPECT_TRUE(cupList->activeSelf());

  container->LoadCareerTrackList(second);  // the same cup by its record
  EXPECT_EQ(shownTiles().size(), 3u);
  // Dropped so that the count below sees just the message of the next call.
  errors.clear();
  container->LoadCareerTracks(7);
  EXPECT_EQ(count(errors, "no cup at index 7"), 1);
  // The failed opening neither adds tiles nor removes the three already there.
  EXPECT_EQ(shownTiles().size(), 3u);
}

// A level is open when it needs no medals or the cup holds enough; a locked one tells how many more and
// hides its record.
TEST_F(CareerScreensTest, ATileIsLockedUntilTheCupHoldsItsMedals) {
  LevelsList& cup = addCup("CUP_1", 1, 2);
  // The first level keeps its need of zero and serves as the control: it must be open in all
  // cases.
  cup.Levels[1].NeededMedals = 5;
  build();
  // The lock text gives what is still lacking: 5 - 0 = 5 and 5 - 3 = 2. The case of exactly 5
  // medals pins down that reaching the need is enough, and an open level has an empty lock text.
  struct Case {
    int medals;
    bool secondOpen;
    const char* lockText;
  } cases[] = {{0, false, "5 more medals"}, {3, false, "2 more medals"}, {5, true, ""}, {6, true, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.medals);
    // Without this the medals of the earlier cases would add up: the third case would find 0 + 3 +
    // 5 = 8 instead of 5.
    calculator->LevelsListGainedMedals.clear();
    cupMedals(cup, c.medals);
    container->LoadCareerTracks(0);
    const auto shown = shownTiles();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_TRUE(shown[0]->_button->interactable()) << "a level of no need is always open";
    EXPECT_FALSE(shown[0]->_lockImage->activeSelf());
    EXPECT_EQ(shown[1]->_button->interactable(), c.secondOpen);
    EXPECT_EQ(shown[1]->_lockImage->activeSelf(), !c.secondOpen);
    EXPECT_EQ(shown[1]->_recordObject->activeSelf(), c.secondOpen);
    EXPECT_EQ(shown[1]->_lockText->text, c.lockText);
    EXPECT_EQ(shown[1]->MedalsInCup(), c.medals);
    // Opening a cup does not remove tiles that are already there, so the list is emptied before
    // the next case; otherwise it would hold more than two tiles.
    container->BackButton();
    engine.runFrames(1);
  }
}

TEST_F(CareerScreensTest, ATileShowsItsBadgesRecordAndMedals) {
  LevelsList& cup = addCup("CUP_1", 1, 4);
  // Class and category are set on different levels, so each of the two tiles must show one badge
  // and hide the other.
  cup.Levels[0].CarRating = CarRatingLetter::B;
  cup.Levels[1].CarCategory = CarClass::Muscle;
  bests(1, {2, 3});  // 75 s: two medals; 65 s: all three
  best(13, 1);
  // The third level keeps its record of 85 s, shown as 01:25:00, but without a medal file it can
  // earn no medal. The fourth level has no run at all and shows dashes.
  removeMedalFile(13);  // a best run but no medal file
  build();
  container->LoadCareerTracks(0);
  // A tile's medals depend on its medal file, which is waited for, so frames must pass before they
  // are read.
  engine.runFrames(3);
  const auto shown = shownTiles();
  ASSERT_EQ(shown.size(), 4u);
  EXPECT_EQ(shown[0]->_trackClassText->text, "B");
  EXPECT_EQ(shown[0]->_levelClassColors[0]->color, engine::Color::blue());
  EXPECT_TRUE(shown[0]->_classGO->activeSelf());
  EXPECT_FALSE(shown[0]->_ctgGO->activeSelf());
  EXPECT_FALSE(shown[1]->_classGO->activeSelf());
  EXPECT_TRUE(shown[1]->_ctgGO->activeSelf());
  EXPECT_EQ(shown[1]->_ctgText->text, "Muscle");
  EXPECT_EQ(shown[0]->_trackTypeColors[1]->color, engine::Color::green());
  EXPECT_EQ(shown[0]->_trackTypeColors[2]->color, engine::Color::clear()) << "past the configured colours";

  // One row per level in cup order; the completion highlight belongs to three medals alone, so the
  // second row is the one that has it.
  struct Row {
    const char* record;
    int medals;
    bool complete;
  } rows[] = {{"Best 01:15:00", 2, false}, {"Best 01:05:00", 3, true}, {"Best 01:25:00", 0, false},
              {"Best --:--:--", 0, false}};
  for (std::size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(recordText(*shown[i]), rows[i].record);
    EXPECT_EQ(medalsShown(*shown[i]), rows[i].medals);
    EXPECT_EQ(shown[i]->MedalsOnLevel(), rows[i].medals);
    EXPECT_EQ(shown[i]->_completeHightlight->activeSelf(), rows[i].complete);
  }
}

// The map picture: "jpg" first, then "png", no third try; a wide one widens its rect from the left edge.
TEST_F(CareerScreensTest, TheMapPictureTriesJpgThenPngAndKeepsItsLeftEdge) {
  addCup("CUP_1", 1, 4);
  // Both files exist for the first track and differ in width, so the texture width of 60 tells
  // that the jpg was taken.
  picture("T11.jpg", 60, 60);
  picture("T11.png", 200, 100);  // not looked at: the jpg is there
  picture("T12.png", 200, 100);
  picture("T13.png", 50, 100);
  // The file exists but holds plain text, which makes this the case of a picture that is found and
  // can't be decoded: the icon stays disabled and one warning is logged.
  std::ofstream(folder / "streaming" / "T14.jpg") << "not a picture";
  build();
  container->LoadCareerTracks(0);
  engine.runFrames(4);
  const auto shown = shownTiles();
  ASSERT_EQ(shown.size(), 4u);
  // The wide picture takes the rect to a width of 200 and moves the pivot to 0 and x to -50, so
  // the left edge is -50 - 0 * 200 = -50, as before. The square and the tall picture and the one
  // that fails leave the width at 100, with the edge at 0 - 0.5 * 100 = -50.
  struct Row {
    int textureWidth;  // 0: no picture
    float width, pivotX, x;
  } rows[] = {{60, 100, 0.5f, 0}, {200, 200, 0, -50}, {50, 100, 0.5f, 0}, {0, 100, 0.5f, 0}};
  for (std::size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    engine::RawImage& icon = *shown[i]->_icon;
    auto& rect = *icon.getComponent<engine::RectTransform>();
    EXPECT_EQ(icon.texture() ? icon.texture()->width() : 0, rows[i].textureWidth);
    EXPECT_EQ(icon.enabled(), rows[i].textureWidth != 0);
    EXPECT_FLOAT_EQ(rect.sizeDelta.x, rows[i].width);
    EXPECT_FLOAT_EQ(rect.sizeDelta.y, 60);
    EXPECT_FLOAT_EQ(rect.pivot.x, rows[i].pivotX);
    EXPECT_FLOAT_EQ(rect.anchoredPosition.x, rows[i].x);
    // The left edge stays where it was: x - pivot * width.
    EXPECT_FLOAT_EQ(rect.anchoredPosition.x - rect.pivot.x * rect.sizeDelta.x, -50);
  }
  EXPECT_EQ(count(warnings, "T14.jpg does not read"), 1);
}

// A click hands the popup the tile's picture and the cup's medals won on other levels, then opens it.
TEST_F(CareerScreensTest, AClickTellsThePopupThePictureAndTheOtherLevelsMedals) {
  LevelsList& cup = addCup("CUP_1", 1, 2);
  bests(1, {2, 1});
  build();
  // The two runs earn 2 and 1 medals; their sum of 3 is entered by hand, as no count runs here.
  cupMedals(cup, 3);
  int opened = 0;
  // The tile is made directly and not through the container, so the list that build() left hidden
  // is shown by hand.
  levelList->setActive(true);
  LevelObjectData* tile = engine::Templates::instantiate(kTile, &tiles->transform())->getComponent<LevelObjectData>();
  // A counter stands in for the handler the container would pass, so the click is seen without
  // opening the popup's window.
  tile->Init(cup.Levels[0], cup, popup, [&opened] { ++opened; });
  // The tile first has to learn its own 2 medals; the number handed over is the cup's total less
  // these.
  engine.runFrames(3);
  ASSERT_TRUE(tile->_button->interactable());
  tile->_button->click();
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(TrackDataBus::Instance().Data.MedalsGainedInThisList, 1) << "3 in the cup, 2 of them on this level";
  // The popup gets the very image object of the tile, not one that looks like it.
  EXPECT_EQ(popup->Icon.get(), tile->_icon.get());
}

}  // namespace

namespace {

// A cup button widget's track type: of every level of the cup named so, the last such cup deciding.
TEST_F(CareerTest, ACupButtonShowsTheTrackTypeOfItsLevels) {
  LevelsList& race = addCup("RACES", 1, 2);
  LevelsList& mixed = addCup("MIXED", 2, 2);
  // One level differs from the other, so the cup as a whole comes out as All.
  mixed.Levels[1].TrackType = TrackType::Drift;
  LevelsList& drift = addCup("DRIFTS", 3, 1);
  drift.Levels[0].TrackType = TrackType::Drift;
  // The first cup of this name has no drift level, so the expected Drift can come from this later
  // one alone.
  LevelsList& twice = addCup("RACES", 4, 1);  // a later cup of the same name
  twice.Levels[0].TrackType = TrackType::Drift;
  (void)race;
  struct Case {
    const char* name;
    std::optional<TrackType> type;
  } cases[] = {{"RACES", TrackType::Drift}, {"MIXED", TrackType::All}, {"DRIFTS", TrackType::Drift},
               {"NONE", std::nullopt}};
  for (const Case& c : cases) EXPECT_EQ(LevelListObjectData::CupTrackType(*levels, c.name), c.type) << c.name;

  auto ui = std::make_shared<InterfaceConfig>();
  ui->TrackTypeColorPairs.resize(1);
  // Colours are configured for All and no other type, so the red and green seen below also prove
  // that the widget took MIXED for a mixed cup.
  ui->TrackTypeColorPairs[0].TrackType = TrackType::All;
  ui->TrackTypeColorPairs[0].Colors = {engine::Color::red(), engine::Color::green(), engine::Color::blue()};
  makeConfig({levels, ui});
  auto& go = engine::GameObject::create("CupButton");
  auto& widget = go.addComponent<LevelListObjectData>();
  widget._listName = &engine::GameObject::createChild(go, "Name").addComponent<engine::Text>();
  widget._button = &go.addComponent<engine::Button>();
  // Two images for three colours: the images are filled in order, and the third colour finds no
  // place.
  widget._trackTypeColors = {&engine::GameObject::createChild(go, "C0").addComponent<engine::Image>(),
                             &engine::GameObject::createChild(go, "C1").addComponent<engine::Image>()};
  int clicks = 0;
  widget.Init("MIXED", nullptr, [&clicks] { ++clicks; });
  widget._button->click();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(widget._listName->text, "MIXED");
  EXPECT_EQ(widget._trackTypeColors[0]->color, engine::Color::red());
  EXPECT_EQ(widget._trackTypeColors[1]->color, engine::Color::green());
}

}  // namespace
