/*
 * Runs the tutorial against a small made-up config and checks what it leaves in the run record,
 * the key-value store, the log and the sent messages. SetUp builds the config, the client, the
 * loading screen and the tutorial object, then runs one frame before a test body starts. The quest
 * counter test at the end stands apart from the fixture and installs its own store.
 */
#include "progression/Tutorial.h"

#include "core/config/CarsContainer.h"
#include "core/config/LocalLevelsContainer.h"
#include "core/startup/GameTestFixture.h"
#include "core/startup/LoadingScreen.h"
#include "progression/quests/QuestProgressTracker.h"
#include "race/run/TrackDataBus.h"

namespace {

class TutorialTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    auto cars = std::make_shared<CarsContainer>();
    // Only position 1 gets a name and a rating, so choosing another car would show up as an empty
    // name.
    cars->Cars.resize(3);
    cars->Cars[1].Name = "Second";
    cars->Cars[1].UpgradedRating = 310;
    cars->CallAwakeLogic();
    auto levels = std::make_shared<LocalLevelsContainer>();
    // The tutorial cup is placed second and holds two levels, so taking the first cup would give
    // track 1 and taking the wrong level would give track 101, not 100.
    LevelsList career, tutorial;
    career.Name = "CUP 1";
    career.Levels = {LocalLevel{.TrackID = 1}};
    tutorial.Name = "TUTORIAL";
    tutorial.Levels = {LocalLevel{.TrackID = 100, .TrackType = TrackType::Race, .BiomeType = BiomeType::Day},
                       LocalLevel{.TrackID = 101}};
    levels->LevelsLists = {career, tutorial};
    TrackFileIDPair files;
    // The same ID as the cup's first level, which is how the track and medals files are found.
    files.TrackID = 100;
    files.File.path = "levels/TUTORIAL_1.txt";
    files.Medals.path = "medals/TUTORIAL_1.json";
    levels->_localTracks = {files};
    makeConfig({cars, levels});
    makeClient();
    {
      engine::ConstructionScope scope;
      screen = &makeLoadingScreen();
      tutorial_ = &engine::GameObject::create("Tutorial").addComponent<Tutorial>();
    }
    engine.runFrame();
  }
  LoadingScreen* screen = nullptr;
  Tutorial* tutorial_ = nullptr;
};

}  // namespace

TEST_F(TutorialTest, BeginFillsTheRunRecordFromTheTutorialCupAndLoadsItsBiome) {
  ASSERT_EQ(Tutorial::Instance.get(), tutorial_);
  // The key is still missing here, and a missing key reads as 0, not finished.
  EXPECT_FALSE(Tutorial::IsTutorialFinished());
  tutorial_->BeginTutorial();
  EXPECT_TRUE(logged("Tutorial Start"));
  EXPECT_TRUE(tutorial_->TutorialActive);
  // The fallback of -1 tells a stored 0 from a key that was never written.
  EXPECT_EQ(store().getInt("tutorial_finished", -1), 0);
  const TrackData& d = TrackDataBus::Instance().Data;
  EXPECT_EQ(d.TrackID, 100);
  EXPECT_EQ(d.TrackName, "TUTORIAL_1");
  EXPECT_EQ(d.TrackListName, "TUTORIAL");
  EXPECT_EQ(d.MedalRequirmentsFile.path, "medals/TUTORIAL_1.json");
  EXPECT_EQ(d.TrackMenuCaller, MenuCaller::Carrier);
  EXPECT_EQ(d.TrackLoaderCaller, TrackLoaderCaller::Menu);
  EXPECT_EQ(d.CustomData.BiomeType, BiomeType::Day);
  EXPECT_EQ(d.CarBus.Name, "Second") << "the car at position 1 of the list";
  EXPECT_EQ(d.CarBus.CarRating, 310);
  EXPECT_FALSE(store().hasKey("car")) << "the tutorial's car is not stored as the last car";

  engine.runFrames(3);
  EXPECT_TRUE(screen->IsLoadingScreenActive()) << "a track switch runs behind the overlay";
  EXPECT_EQ(count(errors, "Track_day"), 1) << "the day biome's scene was asked for (it comes with the run)";
}

TEST_F(TutorialTest, FinishEndsTheTutorialOnceAndReportsTheResult) {
  struct Case {
    bool success;
    const char* result;
  };
  // Both rounds start inactive: the first because nothing began a tutorial, the second because the
  // first round ended it.
  for (Case c : {Case{true, "2"}, Case{false, "1"}}) {
    fake->clearSent();
    tutorial_->FinishTutorial(c.success);
    flush();
    EXPECT_TRUE(sent(700).empty()) << "not active: nothing happens";

    // Set by hand, so the ending is tested without loading a track. The stored 0 below makes sure
    // that the later finished check sees a fresh write.
    tutorial_->TutorialActive = true;
    store().setInt("tutorial_finished", 0);
    tutorial_->FinishTutorial(c.success);
    tutorial_->FinishTutorial(c.success);
    flush();
    EXPECT_FALSE(tutorial_->TutorialActive);
    EXPECT_TRUE(Tutorial::IsTutorialFinished());
    EXPECT_EQ(sent(700), (std::vector<Fields>{{{"tutorial", c.result}}})) << "sent once";
    EXPECT_TRUE(logged(std::string("Tutorial finished with result ") + c.result + ", Response: data"));
  }
}

TEST(QuestProgressTrackerTest, ActionsCountUnderTheirOwnKeys) {
  // A fresh in-memory store makes the counts start from nothing, so two recorded ads must read
  // exactly 2 and an action never recorded must have no key.
  engine::KeyValueStore::setGlobal(std::make_unique<engine::MemoryKeyValueStore>());
  QuestProgressTracker::RecordAction(QuestAction::watch_ads);
  QuestProgressTracker::RecordAction(QuestAction::watch_ads);
  QuestProgressTracker::RecordAction(QuestAction::use_nitro);
  auto& store = engine::KeyValueStore::global();
  EXPECT_EQ(store.getInt("Q_watch_ads"), 2);
  EXPECT_EQ(store.getInt("Q_use_nitro"), 1);
  EXPECT_FALSE(store.hasKey("Q_race_tracks"));
  EXPECT_EQ(QuestProgressTracker::GetActionCount(QuestAction::use_nitro), 1);
}
