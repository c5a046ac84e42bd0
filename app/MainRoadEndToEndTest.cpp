// The game's main road against the gameserver executable on loopback: a new player from a fresh data
// folder through the start-up and the tutorial run to the menu, then every shipped career track launched
// from its career popup and driven to its finish by the headless player, through the keyboard only.
#include "app/AppTestSupport.h"
#include "engine/storage/KeyValueStore.h"
#include "progression/Tutorial.h"
#include "server/testing/GameServerProcess.h"

namespace {

class MainRoadEndToEndTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    ASSERT_TRUE(server.start());
  }
  server::testing::GameServerProcess server{GAMESERVER_PATH};
};

TEST_F(MainRoadEndToEndTest, ANewPlayerFinishesTheTutorialAndEveryCareerTrack) {
  struct Track {
    int id;
    const char* name;
    bool drift;
    float limit;  // s of game time from the start screen to the finish
  };
  const Track tracks[] = {{1, "CUP1_1", false, 150}, {2, "CUP1_2", false, 150}, {3, "CUP1_3", true, 90},
                          {4, "CUP1_4", false, 150}, {5, "CUP1_5", true, 90},  {6, "CUP1_6", false, 180}};
  GameOptions options;
  options.headless = true;
  options.mainRoad = true;
  for (const Track& t : tracks) options.careerTracks.push_back(t.id);
  boot(writeConfig(server.baseUrl(), server.phrasePath, "main-road-device"), "data", true, options);
  app->Start();

  // The start-up ends at the tutorial's start; its run goes to its finish and back to the menu.
  // The bounds in real time only stop a hang; the runs' own bounds are in game time, below.
  ASSERT_TRUE(runUntil([&] { return app->player().StartedTutorial() || app->player().Done(); }, 300));
  auto story = [&] {
    std::string text;
    for (const std::string& line : app->player().Story()) text += line + "\n";
    return text;
  };
  ASSERT_TRUE(app->player().StartedTutorial()) << "a new player begins with the tutorial\n" << story();
  ASSERT_TRUE(runUntil([&] { return app->player().ReachedMenu() || app->player().Done(); }, 300));
  ASSERT_FALSE(app->player().GaveUp()) << story();
  ASSERT_EQ(app->player().Runs().size(), 1u) << "the tutorial run finished before the menu";
  EXPECT_EQ(engine::KeyValueStore::global().getInt(Tutorial::kFinishedKey, 0), 1);

  ASSERT_TRUE(runUntil([&] { return app->player().Done(); }, 1200));
  std::printf("%s", story().c_str());
  ASSERT_FALSE(app->player().GaveUp()) << story();
  const auto& runs = app->player().Runs();
  ASSERT_EQ(runs.size(), 1 + std::size(tracks)) << story();
  EXPECT_EQ(runs[0].track, "TUTORIAL_1");
  EXPECT_GT(runs[0].result, 0);
  for (std::size_t i = 0; i < std::size(tracks); ++i) {
    const Track& t = tracks[i];
    const HeadlessPlayer::RunResult& run = runs[i + 1];
    EXPECT_EQ(run.track, t.name);
    EXPECT_EQ(run.drift, t.drift) << t.name;
    EXPECT_LT(run.took, t.limit) << t.name;
    if (t.drift) {
      EXPECT_GT(run.result, 0) << t.name << ": a drift run scores";
    } else {
      // The clock at the finish is past the last checkpoint's split.
      EXPECT_GE(run.splits.size(), 4u) << t.name;
      EXPECT_GT(run.result, 0) << t.name;
      if (!run.splits.empty()) {
        EXPECT_GT(run.result, run.splits.back()) << t.name;
      }
    }
  }
  EXPECT_EQ(activeScene(), "MenuScene") << "the road ends back in the menu";
}

}  // namespace
