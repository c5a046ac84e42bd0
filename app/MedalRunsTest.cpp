// The medal runs: the tool records what the shipped runs hold, and in a career run the medal ghosts drive
// beside the player.
#include "app/MedalRuns.h"

#include <gtest/gtest.h>

#include <cmath>

#include "app/AppTestSupport.h"
#include "engine/codecs/Base64.h"
#include "engine/codecs/Fields.h"
#include "engine/codecs/Json.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Transform.h"
#include "engine/storage/Files.h"
#include "race/ghosts/ShadowFrames.h"
#include "race/ghosts/ShadowRunnerRecorder.h"
#include "race/ghosts/ShadowsSpawner.h"
#include "race/records/SaveLoadSystem.h"
#include "race/run/CarStartTimer.h"
#include "vehicle/physics/OndrimaVehicleController.h"
#include "vehicle/run/PlayerSetup.h"

namespace {

class MedalRunsTest : public AppTest {};

std::array<TrackSaveRun, 3> ShippedRuns(const std::string& name) {
  const std::string file = std::string(GAME_SOURCE_DIR) + "/assets/tracks/runs/" + name + ".json";
  auto text = engine::readTextFile(file);
  auto runs = text ? SaveLoadSystem::ReadMedalsText(*text, file) : std::nullopt;
  EXPECT_TRUE(runs) << file;
  return runs ? *runs : std::array<TrackSaveRun, 3>{};
}

// One run of the shortest track, recorded again, is the shipped one to the byte: the tool is deterministic
// and the shipped runs are what it writes today. After a change that moves the runs (the car, the driver,
// a track), record them again: medalruns CUP1_1 CUP1_2 CUP1_4 CUP1_6 TUTORIAL_1 (which writes the racing
// lines too), then tracktool.
TEST_F(MedalRunsTest, ARunRecordedAgainIsTheShippedOne) {
  MedalRuns::RacingLine line;
  auto gold = MedalRuns::RecordRun("TUTORIAL_1", RecordMedal::Gold, &line);
  ASSERT_TRUE(gold);
  const TrackSaveRun shipped = ShippedRuns("TUTORIAL_1")[2];
  EXPECT_EQ(engine::jsonDump(engine::toJson(*gold)), engine::jsonDump(engine::toJson(shipped)))
      << "assets/tracks/runs/TUTORIAL_1.json is not what medalruns records";
  // The gold run's racing line is the shipped one, and recording it changed nothing of the run.
  EXPECT_EQ(line.file, "TUTORIAL_1_line");
  EXPECT_FALSE(line.points.empty());
  const std::string file = std::string(GAME_SOURCE_DIR) + "/assets/streaming/" + line.file + ".json";
  EXPECT_EQ(engine::readTextFile(file).value_or(""), MedalRuns::RacingLineFileText(line))
      << file << " is not what medalruns records";
  EXPECT_FALSE(ShadowRunnerRecorder::RacingLineMode) << "switched off after the tool's run";
}

// Drift tracks have no medal runs; their racing line is one gold-style run cut to its first lap.
TEST_F(MedalRunsTest, ADriftTracksRacingLineRecordedAgainIsTheShippedOne) {
  auto line = MedalRuns::RecordDriftLine("CUP1_5");
  ASSERT_TRUE(line);
  EXPECT_EQ(line->file, "CUP1_5_line");
  const std::string file = std::string(GAME_SOURCE_DIR) + "/assets/streaming/CUP1_5_line.json";
  EXPECT_EQ(engine::readTextFile(file).value_or(""), MedalRuns::RacingLineFileText(*line)) << file;
  EXPECT_FALSE(MedalRuns::RecordDriftLine("CUP1_1")) << "a race track";
}

TEST(MedalRunsLap, TheLineEndsWhereTheCarFirstComesBack) {
  auto text = [](const std::vector<float>& zs) {
    engine::Bytes bytes;
    for (float z : zs)
      for (float v : {0.0f, 0.0f, z}) {
        const std::uint16_t q = ShadowFrames::Position(v);
        bytes.push_back(static_cast<std::uint8_t>(q & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(q >> 8));
      }
    return engine::base64Encode(bytes);
  };
  struct Case {
    std::vector<float> zs, lap;
  } cases[] = {
      {{0, 30, 60, 30, 5, 0, 30, 60}, {0, 30, 60, 30, 5}},  // back within 8 m after 60 m away
      {{0, 4, 30, 40}, {0, 4, 30, 40}},                     // never back: all of it
      {{0, 4, 2, 30}, {0, 4, 2, 30}},                       // near the start before going away counts for nothing
  };
  for (const Case& c : cases) EXPECT_EQ(MedalRuns::FirstLap(text(c.zs)), text(c.lap));
}

TEST_F(MedalRunsTest, WhatIsNoShippedRaceLevelIsRefused) {
  for (const char* name : {"CUP1_3", "NO_SUCH_TRACK"}) {
    errors.clear();
    EXPECT_FALSE(MedalRuns::RecordRun(name, RecordMedal::Bronze)) << name;
    EXPECT_FALSE(errors.empty()) << name;
  }
}

// A returning player's career run on CUP1_1: at "GO" the three medal ghosts start, and ten seconds later
// each has driven its recorded run away from the start, near the player.
TEST_F(MedalRunsTest, InACareerRunTheMedalGhostsDriveBesideThePlayer) {
  bootOnFake(R"("workWithoutInternet": true,)");
  engine::KeyValueStore::global().setInt("tutorial_finished", 1);
  engine::KeyValueStore::global().setString("nickname", "Ace");
  app->player().PlayMainRoad({1});
  app->Start();
  auto going = [] {
    PlayerSetup* setup = PlayerSetup::Instance.get();
    return setup && setup->GetSVC() && CarStartTimer::Instance && CarStartTimer::Instance->TimeWorking();
  };
  int frames = 0;
  for (; frames < 20000 && !going(); ++frames) app->RunFrame();
  ASSERT_TRUE(going());
  const engine::Vector3 start = PlayerSetup::Instance->GetSVC()->transform().position();
  const float go = engine::Time::time();
  while (engine::Time::time() - go < 10 && going()) app->RunFrame();
  ASSERT_TRUE(going()) << "the run ended within 10 s";

  ASSERT_TRUE(ShadowsSpawner::Instance);
  const auto& ghosts = ShadowsSpawner::Instance->_spawnedShadows;
  ASSERT_EQ(ghosts.size(), 3u) << "a ghost for each medal run, none yet for a personal best";
  const engine::Vector3 car = PlayerSetup::Instance->GetSVC()->transform().position();
  EXPECT_GT(engine::Vector3::distance(car, start), 100.0f);
  for (std::size_t i = 0; i < ghosts.size(); ++i) {
    ShadowRunnerScript* ghost = ghosts[i].get();
    ASSERT_TRUE(ghost);
    const engine::Vector3 at = ghost->transform().position();
    EXPECT_NEAR(ghost->lastTime, engine::Time::time() - go, 0.1f) << "ghost " << i;
    EXPECT_GT(engine::Vector3::distance(at, start), 100.0f) << "ghost " << i << " left the start";
    EXPECT_LT(engine::Vector3::distance(at, car), 60.0f) << "ghost " << i << " drives beside the player";
  }
}

}  // namespace
