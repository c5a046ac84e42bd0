// The game's main road against the gameserver executable on loopback: a new player from a fresh data
// folder through the start-up and the tutorial run to the menu, then every shipped career track launched
// from its career popup and driven to its finish by the headless player, through the keyboard only.
// Then a second device (another device id, its own data folder) opens the first player's duel link on
// the first career track and races that run's ghost, downloaded from the server.
#include <cmath>

#include "app/AppTestSupport.h"
#include "app/RadioSynth.h"
#include "core/server/ServerScript.h"
#include "editor/sharing/DeepLinkBuilder.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Transform.h"
#include "engine/storage/KeyValueStore.h"
#include "progression/Tutorial.h"
#include "progression/audio/PlayersMusic.h"
#include "race/ghosts/ShadowsSpawner.h"
#include "race/records/CheckpointRecord.h"
#include "race/records/SaveLoadSystem.h"
#include "race/run/CheckpointTimer.h"
#include "server/testing/GameServerProcess.h"
#include "vehicle/run/CheckpointDetector.h"

namespace {

// Where a ghost passes the checkpoints of its run, in its own playback time: the moment its pose, as it
// plays, brings the player car's checkpoint trigger (half its length ahead of the car) to the near face
// of a checkpoint's box, as the crossing of a player's car is taken. Ghosts set off no trigger.
class GhostWatch {
 public:
  // After each frame.
  void Sample() {
    ShadowsSpawner* spawner = ShadowsSpawner::Instance.get();
    ShadowRunnerScript* ghost = spawner && !spawner->_spawnedShadows.empty() ? spawner->_spawnedShadows.front().get() : nullptr;
    if (!ghost) return;
    if (recorded.empty() && SaveLoadSystem::LoadedPlayers && !SaveLoadSystem::LoadedPlayers->empty()) {
      recorded = SaveLoadSystem::LoadedPlayers->front().Checkpoints;
      ghostText = SaveLoadSystem::LoadedPlayers->front().ShadowData;
    }
    float reachAhead = 0;
    if (CheckpointDetector* detector = CheckpointDetector::Instance.get())
      if (auto* box = detector->getComponent<engine::BoxCollider>()) reachAhead = box->size().z / 2;
    const float t = ghost->GetLastTime();
    const engine::Vector3 p = ghost->transform().position();
    for (CheckpointTimer* cp : engine::findObjectsOfType<CheckpointTimer>(true)) {
      auto* box = cp->getComponent<engine::BoxCollider>();
      if (!box) continue;
      const engine::Vector3 local = cp->transform().inverseTransformPoint(p) - box->center();
      const float reach = box->size().z / 2 + reachAhead;
      const float z = std::abs(local.z);
      const bool across = std::abs(local.x) <= box->size().x / 2 + reachAhead;
      auto& [before, was] = last_[cp];
      const float key = CheckpointRecord::PositionKey(cp->transform().position());
      if (was && across && before.second > reach && z <= reach && !passed.count(key))
        passed[key] = before.first + (t - before.first) * (before.second - reach) / (before.second - z);
      before = {t, z};
      was = true;
    }
  }
  std::string Passed() const {
    std::string text = "passed:";
    for (auto [key, time] : passed) text += " " + std::to_string(key) + " at " + std::to_string(time) + " s;";
    return text;
  }
  std::vector<Checkpoint> recorded;  // the downloaded run's splits
  std::string ghostText;             // and its ghost
  std::map<float, float> passed;     // checkpoint key: the ghost's time there

 private:
  std::map<CheckpointTimer*, std::pair<std::pair<float, float>, bool>> last_;
};

class MainRoadEndToEndTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    ASSERT_TRUE(server.start());
  }
  server::testing::GameServerProcess server{GAMESERVER_PATH};
};

TEST_F(MainRoadEndToEndTest, ANewPlayerFinishesTheTutorialAndEveryCareerTrack) {
  const std::string kLinkBase = R"("shareLinkBase": "https://cargame.example",)";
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
  // The player's own music, as scripts/run puts it: two short MP3 files in the data folder's "vlradio".
  ASSERT_TRUE(RadioSynth::WriteOwn((folder / "data" / PlayersMusic::kFolder).string()));
  boot(writeConfig(server.baseUrl(), server.phrasePath, "main-road-device", kLinkBase), "data", true, options);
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
  // The tutorial's two hints were taken, and the first career race was paused and went on.
  auto told = [&](const std::string& start) {
    int n = 0;
    for (const std::string& line : app->player().Story()) n += line.rfind(start, 0) == 0;
    return n;
  };
  EXPECT_EQ(told("the tutorial stopped the game at its nitro hint"), 1) << story();
  EXPECT_EQ(told("the tutorial stopped the game at its rewind hint"), 1) << story();
  EXPECT_EQ(told("paused CUP1_1 at "), 1) << story();
  EXPECT_EQ(told("continued CUP1_1 from the pause menu"), 1) << story();
  // What plays, as scripts/run prints it: "Apex" for the tutorial, other radio clips after it, the own
  // files once the settings switched to them, and the muffle of the pause.
  EXPECT_EQ(told("music: the tutorial run begins to \"Apex\" by House Band"), 1) << story();
  std::size_t switched = 0, radioAfterApex = 0, own = 0;
  const auto& lines = app->player().Story();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i] == "music: 2 own files loaded; the settings switch to them") switched = i;
    if (lines[i].rfind("music: the radio plays ", 0) == 0 && lines[i].find("\"Apex\"") == std::string::npos)
      radioAfterApex = radioAfterApex ? radioAfterApex : i;
    if (lines[i].rfind("music: own music plays ", 0) == 0 && lines[i].find(" by Your Music, ") != std::string::npos)
      own = own ? own : i;
  }
  EXPECT_GT(radioAfterApex, 0u) << story();
  ASSERT_GT(switched, radioAfterApex) << story();
  EXPECT_GT(own, switched) << story();
  EXPECT_EQ(told("music: own music plays \"Garage Demo\" by Your Music") + told("music: own music plays \"Late Lap\" by Your Music"),
            told("music: own music plays ")) << "only the two files";
  EXPECT_EQ(told("music: paused on CUP1_1: the cut-off at 1000 Hz, the effects at "), 1) << story();
  EXPECT_EQ(told("music: the run went on: the cut-off at 22000 Hz, the effects at 0 dB"), 1) << story();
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

  // The second device: a new player who opens the duel link the first one shared from the results of
  // CUP1_1 (owner 0, track 1).
  const int first = ServerScript::PlayerID;
  ASSERT_GT(first, 0);
  const HeadlessPlayer::RunResult firstRun = runs[1];
  // Its nitro runs on the last straight, across the finish line; the run still reaches the server.
  EXPECT_TRUE(firstRun.nitro) << story();
  const int ids[] = {first, 0, 1};
  EXPECT_EQ(firstRun.duelLink, DeepLinkBuilder::BuildDeepLink(DeepLinkCase::ShareDuel, ids));
  for (std::size_t i = 2; i < runs.size(); ++i) EXPECT_EQ(runs[i].duelLink, "") << "one duel shared";
  app.reset();
  ProcessState::Reset();
  engine::Device::reset();
  GameOptions second;
  second.headless = true;
  second.mainRoad = true;
  second.link = firstRun.duelLink;
  boot(writeConfig(server.baseUrl(), server.phrasePath, "duel-device", kLinkBase, "game2.json"), "data2", true, second);
  app->Start();
  GhostWatch watch;
  ASSERT_TRUE(runUntil(
      [&] {
        watch.Sample();
        return app->player().Done();
      },
      600));
  std::printf("%s", story().c_str());
  ASSERT_FALSE(app->player().GaveUp()) << story();
  EXPECT_NE(ServerScript::PlayerID, first) << "another player";
  const auto& duelRuns = app->player().Runs();
  ASSERT_EQ(duelRuns.size(), 2u) << "the tutorial, then the duel\n" << story();
  const HeadlessPlayer::RunResult& duel = duelRuns[1];
  EXPECT_EQ(duel.track, "CUP1_1");
  EXPECT_EQ(duel.duelPlayer, std::to_string(first));
  EXPECT_EQ(duel.ghosts, std::vector<std::string>{"Driver"}) << "the first player's ghost, by its nickname";
  EXPECT_TRUE(duel.newBest) << "the first finish on this device";
  EXPECT_NE(watch.ghostText.find('_'), std::string::npos) << "the downloaded ghost carries its nitro use";

  // The ghost passes each checkpoint within 0.2 s of the split its run recorded.
  ASSERT_EQ(watch.recorded.size(), firstRun.splits.size()) << "the downloaded run holds every split";
  for (std::size_t i = 0; i < watch.recorded.size(); ++i) {
    const Checkpoint& split = watch.recorded[i];
    EXPECT_NEAR(split.LastRecord, firstRun.splits[i], 0.01f) << "split " << i << " as the first device took it";
    // Keys travel as their whole part.
    auto at = watch.passed.lower_bound(split.PositionMag);
    ASSERT_TRUE(at != watch.passed.end() && at->first < split.PositionMag + 1)
        << "the ghost passed no checkpoint at the key " << split.PositionMag << "\n" << watch.Passed();
    std::printf("checkpoint %zu: split %.2f s, ghost %.2f s\n", i, split.LastRecord, at->second);
    EXPECT_NEAR(at->second, split.LastRecord, 0.2f) << "checkpoint " << i;
  }
}

}  // namespace
