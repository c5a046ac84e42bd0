/*
 * Drives a StartScreen built by hand, with rows, picture files and players supplied by the tests.
 * The fixture builds the prompt and the panel, switches them off and points the read-only folder
 * at a temporary one. Tests set the launcher and the track data first, since Open reads them, then
 * call open() and look at what became active and what the texts say. Mode screens are exercised
 * through Open and the button clicks, apart from the owner label, which is called directly.
 */
#include "race/screens/StartScreen.h"

#include <filesystem>
#include <fstream>

#include "editor/sharing/ServerTrackLoader.h"
#include "editor/sharing/SharedTrackTestData.h"
#include "engine/anim/Animator.h"
#include "engine/storage/Files.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "race/screens/ModeStartScreens.h"
#include "race/screens/ScreensTestFixture.h"

namespace {

using engine::GameObject;

class StartScreenTest : public ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    ServerTrackLoader::ResetForTests();
    // The folder is a global setting, so the former value is kept here for TearDown to put back.
    readOnly_ = engine::DataFolders::readOnly();
    std::filesystem::create_directories(folder / "streaming");
    engine::DataFolders::setReadOnly((folder / "streaming").string());
    SaveLoadSystem::InitCurrentRun();
    // Without loaded players the lists hold medal runs or the current run alone; tests that need
    // opponents assign them before opening.
    SaveLoadSystem::LoadedPlayers.reset();
    // Car 1 is the one the expected rows call Arrow, which is why the current run's row ends in
    // that name. Runs made with car index 0 read as Pebble.
    store().setInt("car", 1);
    track().CarBus.CarPrefab.path = cars->Cars[1].PlayablePrefab.path;

    auto& go = GameObject::create("StartScreen");
    screen = &go.addComponent<StartScreen>();
    auto& prompt = GameObject::createChild(go, "PressToStart");
    screen->_pressToStart = &prompt;
    screen->_startRaceBtn = &GameObject::createChild(prompt, "StartRaceButton").addComponent<engine::Button>();
    screen->_defRaceLabel = &GameObject::createChild(prompt, "RaceLabel");
    screen->_defDriftLabel = &GameObject::createChild(prompt, "DriftLabel");
    auto& controls = GameObject::createChild(prompt, "Controls");
    screen->_controlGO = &controls;
    // The order matters: the steering type picks the hint by position, and the Slider test expects
    // index 1.
    for (const char* name : {"Classic", "Slider", "Accelerometer"}) screen->_controlMaps.emplace_back(&GameObject::createChild(controls, name));
    auto controller = engine::AnimatorController::create();
    controller->addState("Idle", engine::AnimationClip::create("Idle", 1));
    controller->addTrigger("Start");
    controller->addTrigger("End");
    // The screen's _pressToStartAm is left unset, so the screen has to find this animator inside
    // the prompt.
    animator = &GameObject::createChild(prompt, "Pulse").addComponent<engine::Animator>();
    animator->setController(controller);
    auto& menu = GameObject::createChild(go, "StartMenu");
    screen->_startMenu = &menu;
    screen->_playBtn = &GameObject::createChild(menu, "PlayButton").addComponent<engine::Button>();
    screen->_cupName = &GameObject::createChild(menu, "Cup").addComponent<engine::Text>();
    screen->_trackName = &GameObject::createChild(menu, "Track").addComponent<engine::Text>();
    screen->_modeLabel = &GameObject::createChild(menu, "Mode").addComponent<engine::Text>();
    // The picture gets a parent of its own because a shared track hides that whole frame, not just
    // the image.
    auto& frame = GameObject::createChild(menu, "Frame");
    auto& picture = GameObject::createChild(frame, "Picture");
    rect = &picture.addComponent<engine::RectTransform>();
    // These numbers are the basis of the picture test: width 100 and x 10 turn into width 200 and
    // x -40.
    rect->sizeDelta = {100, 50};
    rect->anchoredPosition = {10, 0};
    screen->_icon = &picture.addComponent<engine::RawImage>();
    screen->_trackTypeColors = {&GameObject::createChild(menu, "TypeBadge").addComponent<engine::Image>()};
    screen->_trackTypeIcon = &GameObject::createChild(menu, "TypeIcon").addComponent<engine::Image>();
    screen->_trackClassText = &GameObject::createChild(menu, "Class").addComponent<engine::Text>();
    screen->_levelClassColors = {&GameObject::createChild(menu, "ClassBadge").addComponent<engine::Image>()};
    screen->_itemsContainer = &GameObject::createChild(menu, "Items");
    // Everything starts switched off, so whatever is active after an opening was switched on by
    // it.
    for (GameObject* g : {&prompt, &menu, &controls}) g->setActive(false);
    for (auto& hint : screen->_controlMaps) hint->setActive(false);
    screen->_defRaceLabel->setActive(false);
    screen->_defDriftLabel->setActive(false);
    engine.runFrame();
  }
  void TearDown() override {
    engine::DataFolders::setReadOnly(readOnly_);
    ServerTrackLoader::ResetForTests();
    ScreensTest::TearDown();
  }
  // The file name's ending picks the encoder: .png gives PNG bytes, any other ending JPG. The file
  // lands where TrackPicture reads.
  void picture(const std::string& file, int w, int h) {
    auto texture = engine::Texture2D::create(w, h);
    const auto bytes = file.ends_with(".png") ? texture->encodeToPNG() : texture->encodeToJPG();
    std::ofstream(folder / "streaming" / file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                                      static_cast<std::streamsize>(bytes.size()));
  }
  // The picture routine waits one frame before the first format and one more before the png
  // attempt, so four frames cover both. Checking rows without the last frame could still count
  // those of the former opening.
  void open() {
    screen->Open();
    engine.runFrames(4);  // the picture's requests
    engine.runFrame();    // rows made this frame settle, the old ones go
  }
  // Joins each row into "place name car time" in child order, so one comparison covers both texts
  // and sorting. An empty name leaves two spaces, as in "4  Arrow 00:00:00".
  std::vector<std::string> opponents() const {
    std::vector<std::string> out;
    for (engine::Transform* row : screen->_itemsContainer->transform().children()) {
      auto* item = row->gameObject().getComponent<PlayerFinishItem>();
      out.push_back(item->placeText->text + " " + item->playerNameText->text + " " + item->carNameText->text + " " +
                    item->timeText->text);
    }
    return out;
  }
  // Expected race times go through the engine's formatter, while the current run's zero time and
  // the drift points are spelled out in the tests.
  std::string t(float s) const { return engine::text::timeText(s); }

  StartScreen* screen = nullptr;
  engine::Animator* animator = nullptr;
  engine::RectTransform* rect = nullptr;

 private:
  std::string readOnly_;
};

TEST_F(StartScreenTest, EachLauncherOpensItsScreenAndItsPlayPressStartsTheRun) {
  struct Case {
    TrackLoaderCaller caller;
    bool panel;
  } cases[] = {{TrackLoaderCaller::Menu, false}, {TrackLoaderCaller::Editor, false},
               {TrackLoaderCaller::Daily, true}, {TrackLoaderCaller::CustomTracks, true}};
  // One screen serves the four openings in turn, so this also covers switching from one mode to
  // another, and the animator's history adds up across the cases.
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.caller));
    track().TrackLoaderCaller = c.caller;
    open();
    EXPECT_TRUE(screen->NotPressedPlay);
    EXPECT_EQ(screen->_startMenu->activeSelf(), c.panel);
    EXPECT_EQ(screen->_pressToStart->activeSelf(), !c.panel);
    engine::Button* press = c.panel ? screen->_playBtn.get() : screen->_startRaceBtn.get();
    press->onClick().invoke();
    EXPECT_FALSE(screen->NotPressedPlay);
    EXPECT_FALSE(screen->_startMenu->activeSelf());
    EXPECT_FALSE(screen->_pressToStart->activeSelf());
  }
  // Menu and Editor give a Start and an End each. The two panel launchers add a single End each
  // and no Start, which makes six triggers in total.
  EXPECT_EQ(animator->firedTriggers(), (std::vector<std::string>{"Start", "End", "Start", "End", "End", "End"}))
      << "the prompt's animator, found inside it at the first opening";
}

TEST_F(StartScreenTest, TheDefaultScreenShowsTheModeLabelAndTheSteeringHint) {
  track().SteerInputType = Tarvik::SteerInputType::Slider;
  open();
  EXPECT_TRUE(screen->_defRaceLabel->activeSelf());
  EXPECT_FALSE(screen->_defDriftLabel->activeSelf());
  EXPECT_TRUE(screen->_controlGO->activeSelf());
  EXPECT_FALSE(screen->_controlMaps[0]->activeSelf());
  EXPECT_TRUE(screen->_controlMaps[1]->activeSelf());
  EXPECT_FALSE(screen->_controlMaps[2]->activeSelf());

  track().CustomData.TrackType = TrackType::Drift;
  // Switched off by hand because the first opening left the hints on; if they were active
  // afterwards, the second opening would have done it.
  screen->_controlGO->setActive(false);
  open();
  EXPECT_TRUE(screen->_defDriftLabel->activeSelf());
  EXPECT_FALSE(screen->_defRaceLabel->activeSelf());
  EXPECT_FALSE(screen->_controlGO->activeSelf()) << "no control hints on drift tracks";
}

TEST_F(StartScreenTest, AFastRacePictureFallsBackToPngAndIsSizedFromItsFirstRect) {
  track().TrackLoaderCaller = TrackLoaderCaller::Daily;
  // With no jpg in the folder the first read fails, and the icon has no texture yet, so the
  // routine goes on to the png.
  picture("CUP1_1.png", 200, 100);
  open();
  ASSERT_TRUE(screen->_icon->texture());
  EXPECT_TRUE(screen->_icon->enabled());
  EXPECT_EQ(screen->_icon->texture()->width(), 200);
  // The first pass checks the opening above and the second checks a reopening. Were the rect not
  // restored in between, x would move from -40 to -140, half of the widened 200 further left.
  for (int opening = 0; opening < 2; ++opening) {
    EXPECT_FLOAT_EQ(rect->pivot.x, 0);
    EXPECT_FLOAT_EQ(rect->sizeDelta.x, 200) << "twice the width of the first rect, at every opening";
    EXPECT_FLOAT_EQ(rect->sizeDelta.y, 50);
    EXPECT_FLOAT_EQ(rect->anchoredPosition.x, -40);
    open();
  }
}

TEST_F(StartScreenTest, AFastRaceWithoutAPictureDisablesIt) {
  track().TrackLoaderCaller = TrackLoaderCaller::Daily;
  // Both formats fail here, and as nothing was loaded before, the icon keeps no texture as well as
  // being disabled.
  open();
  EXPECT_FALSE(screen->_icon->enabled());
  EXPECT_FALSE(screen->_icon->texture());
}

TEST_F(StartScreenTest, AFastRaceListsItsPlayersBestFirstAndThePlayerLast) {
  track().TrackLoaderCaller = TrackLoaderCaller::Daily;
  track().TrackClass = CarRatingLetter::A;
  // Given out of order, so the expected 39, 41, 45 shows the sorting. The current run has time
  // zero and would come first if it were sorted with them; it is expected last.
  SaveLoadSystem::LoadedPlayers = std::vector<TrackSaveRun>{run(41, EntryRole::Player, 0, "Bo"), run(39, EntryRole::Player, 0, "Al"),
                                                            run(45, EntryRole::Player, 1, "Cy")};
  store().setString("nickname", "Ace");
  open();
  EXPECT_EQ(screen->_cupName->text, "FAST_RACE") << "without a table the key, upper-cased";
  EXPECT_EQ(screen->_modeLabel->text, "racing_info");
  EXPECT_EQ(screen->_trackName->text, "CUP1_1");
  EXPECT_EQ(screen->_trackClassText->text, "A");
  EXPECT_EQ(screen->_levelClassColors[0]->color, kClassA);
  EXPECT_EQ(opponents(), (std::vector<std::string>{"1 Al Pebble " + t(39), "2 Bo Pebble " + t(41), "3 Cy Arrow " + t(45),
                                                   "4 Ace Arrow 00:00:00"}));
  // Four rows again, where adding without clearing would give eight.
  open();
  EXPECT_EQ(opponents().size(), 4u) << "a new opening replaces the rows";

  // On drift tracks the records are points, so the higher one leads: 1200 comes before 800. They
  // are printed as plain numbers, and the current run shows 0.
  track().CustomData.TrackType = TrackType::Drift;
  SaveLoadSystem::LoadedPlayers = std::vector<TrackSaveRun>{run(800, EntryRole::Player, 0, "Bo"), run(1200, EntryRole::Player, 0, "Al")};
  open();
  EXPECT_EQ(opponents(), (std::vector<std::string>{"1 Al Pebble 1200", "2 Bo Pebble 800", "3 Ace Arrow 0"}));
}

TEST_F(StartScreenTest, AFastRaceWithoutPlayersListsTheMedalRuns) {
  track().TrackLoaderCaller = TrackLoaderCaller::Daily;
  auto medals = SaveLoadSystem::InitMedalsRequirments();
  // The medals are stored from bronze to gold, so the last entry has the best time. Sorted by
  // time, the list turns round and gold at 40 comes first.
  medals[0].Record = 50;
  medals[1].Record = 45;
  medals[2].Record = 40;
  SaveLoadSystem::MedalsRequirments = medals;
  open();
  // No nickname is stored in this test, which leaves the name in the last row empty.
  EXPECT_EQ(opponents(), (std::vector<std::string>{"1 gold_medal Pebble " + t(40), "2 silver_medal Pebble " + t(45),
                                                   "3 bronze_medal Pebble " + t(50), "4  Arrow 00:00:00"}));
}

TEST_F(StartScreenTest, ASharedTrackShowsItsOwnersIdInHex) {
  struct Case {
    const char* owner;  // nullptr: no shared track record
    // 1234 is 4 * 256 + 13 * 16 + 2, hence 4D2. Zero is a valid id with a label of its own, while
    // a missing record falls back to the track's name.
    const char* label;
  } cases[] = {{"1234", "ID:4D2"}, {"0", "ID:0"}, {nullptr, "CUP1_1"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.owner ? c.owner : "none");
    // Drops the shared track of the case before; otherwise the last case, which loads none, would
    // still find an owner.
    ServerTrackLoader::ResetForTests();
    if (c.owner) {
      ServerTrackLoader::ServerTrackData shared;
      shared.Owner = c.owner;
      shared.Slot = "1";
      shared.TrackVersion = "1";
      shared.TrackName = "Hill";
      ServerTrackLoader::LoadTrackFromServer(shared, std::nullopt,
                                             SharedTrackText(BiomeType::Day, TrackType::Race, CarRatingLetter::C),
                                             ServerTrackLoader::LoadCause::Deeplink, true);
    }
    track().TrackLoaderCaller = TrackLoaderCaller::CustomTracks;
    track().IsTrackFromServer = true;
    track().TrackName = "CUP1_1";
    // Emptied for each case because the count below expects exactly one owner warning without a
    // record and none with one.
    warnings.clear();
    open();
    EXPECT_EQ(screen->_trackName->text, c.label);
    EXPECT_EQ(screen->_cupName->text, "CUSTOM_TRACKS");
    EXPECT_EQ(std::count_if(warnings.begin(), warnings.end(), [](const std::string& w) { return w.find("owner id") != std::string::npos; }),
              c.owner ? 0 : 1);
    EXPECT_FALSE(screen->_icon->gameObject().transform().parent()->gameObject().activeSelf()) << "no picture";
    EXPECT_EQ(opponents(), (std::vector<std::string>{"1  Arrow 00:00:00"})) << "no players: the current run alone";
  }
}

// The whole text has to be a decimal integer that fits 32 bits. -1 is shown by its bit pattern,
// FFFFFFFF; 99999999999 is too large, and "12ab" is refused rather than read as 12. A refused text
// gives no label at all, not an empty one.
TEST_F(StartScreenTest, OwnerIdsReadAsDecimalIntegersOnly) {
  struct Case {
    const char* owner;
    std::optional<std::string> label;
  } cases[] = {{"1234", "ID:4D2"}, {"255", "ID:FF"}, {"-1", "ID:FFFFFFFF"}, {"12ab", std::nullopt},
               {"", std::nullopt}, {"99999999999", std::nullopt}, {"1.5", std::nullopt}};
  for (const Case& c : cases) EXPECT_EQ(ServerStartScreen::OwnerLabel(c.owner), c.label) << c.owner;
}

TEST_F(StartScreenTest, ASharedTrackFromTheLevelStoreShowsItsCup) {
  track().TrackLoaderCaller = TrackLoaderCaller::CustomTracks;
  // With this flag off the screen shows the track's name instead of an owner id. The list name
  // matches no cup, so the cup text is expected empty.
  track().IsTrackFromServer = false;
  track().TrackListName = "no such cup";
  SaveLoadSystem::LoadedPlayers = std::vector<TrackSaveRun>{run(41, EntryRole::Player, 0, "Bo")};
  open();
  EXPECT_EQ(screen->_trackName->text, "CUP1_1");
  EXPECT_EQ(screen->_cupName->text, "");
  EXPECT_EQ(opponents(), (std::vector<std::string>{"1 Bo Pebble " + t(41), "2  Arrow 00:00:00"}));
}

}  // namespace
