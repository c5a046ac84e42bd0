/*
 * Tests the track tool from description text to shipped files, with GoogleTest. One group of tests
 * parses the descriptions under the resource root, builds them with TrackTool::Build, and compares
 * the results with the shipped files or loads them back through the level store and the medal
 * reader. The other group feeds short hand-written roads to TrackDescription::Parse, Lay,
 * MapPicture and MedalsText, and checks both the result and the error line logged. The tests share
 * a fixture that registers layers and track pieces before a test body runs, collects logged
 * errors, and empties the global registries afterwards.
 */
#include "editor/levels/TrackTool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <string>
#include <vector>

#include "core/config/ConfigContainer.h"
#include "core/config/LocalLevelsContainer.h"
#include "core/config/UpgradesContainer.h"
#include "editor/levels/ExampleGame_LoadSave.h"
#include "editor/levels/LE_SaveLoad.h"
#include "editor/levels/LevelBlocks.h"
#include "engine/assets/Assets.h"
#include "engine/base/Log.h"
#include "engine/codecs/Fields.h"
#include "engine/codecs/Json.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/storage/Files.h"
#include "engine/templates/ComponentTypes.h"
#include "engine/codecs/GhostWire.h"
#include "race/ghosts/ShadowFrames.h"
#include "race/records/SaveLoadSystem.h"
#include "race/records/TrackSaveRun.h"
#include "race/run/CheckpointTimer.h"
#include "race/run/Finish.h"
#include "race/run/SpawnpointInjecter.h"
#include "race/run/TrackDataBus.h"
#include "race/run/TrackPieces.h"
#include "vehicle/GameLayers.h"

namespace {

namespace fs = std::filesystem;
using engine::Vector3;

// GoogleTest makes a new fixture object for each test, so the engine and the collected errors
// start fresh. The template, asset, component and material tables are static and outlive it, which
// is why TearDown has to clear them by hand.
class TrackToolTest : public ::testing::Test {
 protected:
  // Puts in place what TrackTool::Build needs, the layers and the registered pieces. A test that
  // calls Build without this setup has no templates to place.
  void SetUp() override {
    engine::Log::setEcho(false);
    // Keeps only errors and exceptions, so a test may demand that the list is empty without
    // tripping over warnings. The lambda captures the fixture, so it must be removed before the
    // fixture dies; TearDown does so first.
    logId_ = engine::Log::addReceiver([this](const std::string& m, const std::string&, engine::LogLevel level) {
      if (level == engine::LogLevel::Error || level == engine::LogLevel::Exception) errors.push_back(m);
    });
    GameLayers::Apply(engine::PhysicsWorld::current());
    TrackPieces::Register();
    // The bus is a singleton, and loading a level's meta block writes into it. Resetting it keeps
    // one test from reading values that another test's level left there.
    TrackDataBus::Instance().Data = TrackData{};
  }
  void TearDown() override {
    engine::Log::removeReceiver(logId_);
    engine::Templates::clear();
    engine::AssetTable::clear();
    engine::ComponentTypes::resetToEngineTypes();
    engine::PhysicMaterial::clearDefined();
  }

  // Directory iteration has no defined order, so the paths are sorted to make failures come in the
  // same order on each machine. The iterator throws when the tracks folder does not exist.
  static std::vector<fs::path> Descriptions() {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(engine::TextResources::root() + "/tracks"))
      if (e.path().extension() == ".json") out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
  }
  // Uses EXPECT and not ASSERT because GoogleTest's ASSERT macros return without a value and so do
  // not compile in a function that returns one. On a bad file the failure is recorded and the
  // caller goes on with a default description.
  static TrackDescription Description(const fs::path& file) {
    auto text = engine::readTextFile(file.string());
    EXPECT_TRUE(text) << file;
    auto d = TrackDescription::Parse(text ? *text : "", file.filename().string());
    EXPECT_TRUE(d) << file;
    return d ? *d : TrackDescription{};
  }
  // A description of the given road, parsed: a drift track unless `extra` names the type.
  std::optional<TrackDescription> Road(const std::string& road, const std::string& extra = "") {
    // `extra` is pasted in front of the road key, so when it is not empty it must end in a comma.
    // Road("\"start\"") gives {"name": "T", "type": "Drift", "road": ["start"]}; an `extra` with
    // its own "type" key drops the default, so the key never stands twice.
    const std::string type = extra.find("\"type\"") == std::string::npos ? R"("type": "Drift", )" : "";
    return TrackDescription::Parse(R"({"name": "T", )" + type + extra + R"("road": [)" + road + "]}", "T.json");
  }
  // Matches any part of any collected line, so a case can name just the place and the reason and
  // leave out the rest of the wording. Clear `errors` before the call under test, or an earlier
  // case's line can satisfy it.
  bool Logged(const std::string& part) const {
    return std::any_of(errors.begin(), errors.end(), [&](const std::string& e) { return e.find(part) != std::string::npos; });
  }

  // As a member it is built before SetUp and destroyed after TearDown, so the registries are
  // filled and cleared while the engine exists.
  engine::Engine engine_;
  std::vector<std::string> errors;

 private:
  int logId_ = 0;
};

// Compares the three shipped files of each track byte for byte with a fresh build. Any change to
// the writer, the pieces, a description or a recorded run therefore needs the tool to be run again
// and its output stored.
TEST_F(TrackToolTest, TheShippedFilesAreWhatTheToolWritesToday) {
  const auto files = Descriptions();
  // Pins the number of descriptions, so an empty or half-copied folder cannot pass by comparing
  // nothing. Adding or removing a track means changing this number.
  ASSERT_EQ(files.size(), 31u);
  for (const fs::path& file : files) {
    TrackDescription d = Description(file);
    auto result = TrackTool::Build(d);
    ASSERT_TRUE(result) << file;
    const std::string shipped = engine::DataFolders::readOnly() + "/" + d.name;
    // A shipped file that cannot be read counts as empty text, so it shows up as a difference with
    // the message below and does not end the loop over the other tracks.
    EXPECT_EQ(engine::readTextFile(shipped + ".txt").value_or(""), result->levelText)
        << shipped << ".txt is not what the tool writes: run tracktool assets/tracks/*.json";
    EXPECT_EQ(engine::readTextFile(shipped + ".json").value_or(""), result->medalsText)
        << shipped << ".json is not what the tool writes: run tracktool assets/tracks/*.json";
    EXPECT_EQ(engine::readFile(shipped + ".png").value_or(engine::Bytes{}), result->picture)
        << shipped << ".png is not what the tool writes: run tracktool assets/tracks/*.json";
  }
}

// The map seen from above: the biome's ground, the road, the start green and a race's finish red, north
// up (a road laid north has its start below its finish); the same bytes every time.
TEST_F(TrackToolTest, TheMapShowsTheRoadFromAboveWithItsStartAndFinish) {
  // These colours are compared exactly, alpha included. The map must keep at least some pixels of
  // road, start and finish in their pure colour; blending all of them with their neighbours would
  // bring the counts below to zero.
  const engine::Color32 dayGround{92, 146, 70, 255}, nightGround{26, 38, 46, 255}, asphalt{62, 62, 70, 255};
  const engine::Color32 start{46, 204, 84, 255}, finish{222, 52, 52, 255};
  struct Case {
    const char* name;
    std::string road, extra;
    engine::Color32 ground;
    bool finished;
  } cases[] = {
      {"day race laid north", R"("Straight", "start", "Straight*8", "finish", "Straight")", R"("type": "Race", )",
       dayGround, true},
      {"night drift loop", R"("start", "CurveLargeRight*8")", R"("biome": "Night", "loop": true, )", nightGround, false},
  };
  for (const Case& c : cases) {
    auto d = Road(c.road, c.extra);
    ASSERT_TRUE(d) << c.name;
    auto layout = TrackTool::Lay(*d);
    ASSERT_TRUE(layout) << c.name;
    const engine::Bytes png = TrackTool::MapPicture(*d, *layout);
    // Draws the same layout a second time. The shipped picture is compared byte for byte in the
    // test above, so drawing may not depend on anything but the description and the layout.
    EXPECT_EQ(TrackTool::MapPicture(*d, *layout), png) << c.name;
    auto picture = engine::Texture2D::fromImage(png);
    ASSERT_TRUE(picture) << c.name;
    ASSERT_EQ(picture->width(), TrackTool::kPictureSide);
    ASSERT_EQ(picture->height(), TrackTool::kPictureSide);
    // Two opposite corners, (0, 0) and (255, 255), must be bare ground: the road is fitted inside
    // the picture and may not reach them.
    EXPECT_EQ(picture->getPixel32(0, 0), c.ground) << c.name;
    EXPECT_EQ(picture->getPixel32(TrackTool::kPictureSide - 1, TrackTool::kPictureSide - 1), c.ground) << c.name;
    int road = 0, starts = 0, finishes = 0;
    float startY = 0, finishY = 0;
    for (int y = 0; y < picture->height(); ++y)
      for (int x = 0; x < picture->width(); ++x) {
        const engine::Color32 p = picture->getPixel32(x, y);
        road += p == asphalt;
        // Sums the rows of the marker pixels so that their mean row can be compared below. The
        // comma operator keeps both updates under the one condition.
        if (p == start) ++starts, startY += static_cast<float>(y);
        if (p == finish) ++finishes, finishY += static_cast<float>(y);
      }
    EXPECT_GT(road, 0) << c.name;
    EXPECT_GT(starts, 0) << c.name;
    // Works both ways: the race must show finish red, and the drift loop, which has no finish,
    // must show none.
    EXPECT_EQ(finishes > 0, c.finished) << c.name;
    // Compares the mean rows of the two markers. The road is laid north, so the start having the
    // smaller row means that row 0 is the picture's southern edge. The guard skips the loop, where
    // dividing by zero finish pixels would give no usable number.
    if (starts > 0 && finishes > 0) { EXPECT_LT(startY / starts, finishY / finishes) << c.name; }
  }
}

TEST_F(TrackToolTest, TheCareerAndTutorialTracksShipWithTheirLevelAndMedalFiles) {
  // The career list is fetched through the config container, so the object that carries it is
  // created before the first GetConfigFile call.
  engine::GameObject::create("config").addComponent<ConfigContainer>();
  auto* levels = ConfigContainer::GetConfigFile<LocalLevelsContainer>();
  ASSERT_NE(levels, nullptr);
  int checked = 0, listed = 0;
  for (const LevelsList& cup : levels->LevelsLists) {
    listed += static_cast<int>(cup.Levels.size());
    for (const LocalLevel& level : cup.Levels) {
      // The first entry is the level file and the second the medal file; both must be there before
      // their names are used.
      auto files = levels->GetTrackFiles(level.TrackID);
      ASSERT_TRUE(files[0] && files[1]) << level.TrackID;
      const std::string base = engine::DataFolders::readOnly() + "/";
      auto text = engine::readTextFile(base + files[0]->name() + ".txt");
      ASSERT_TRUE(text) << files[0]->name();
      auto blocks = ExampleGame_LoadSave::LoadFromStr(*text);
      ASSERT_TRUE(blocks) << files[0]->name();
      // The level says what the career says of it: biome, track type and class letter.
      LE_SaveLoad::LoadLevelMetaFromByteArray(blocks->second, true);
      // A reference into the bus, which the meta load just above has filled. The next level's load
      // overwrites it, so it is only good for this round of the loop.
      const TrackData& run = TrackDataBus::Instance().Data;
      EXPECT_EQ(run.SafeCustomData.CarRating, level.CarRating) << level.TrackID;
      // Biome and track type are read from the level's data block, the first of the pair, while
      // the car rating above came through the meta block. Both blocks have to agree with the
      // career list.
      TrackCustomData custom;
      auto customText = LevelBlocks::readCustomData(blocks->first);
      ASSERT_TRUE(customText && engine::readJsonText(*customText, custom, "custom data")) << level.TrackID;
      EXPECT_EQ(custom.BiomeType, level.BiomeType) << level.TrackID;
      EXPECT_EQ(custom.TrackType, level.TrackType) << level.TrackID;
      // Three medal runs, bronze to gold, each a threshold better than the one before.
      auto medalsText = engine::readTextFile(base + files[1]->name() + ".json");
      ASSERT_TRUE(medalsText) << files[1]->name();
      auto medals = engine::parseJson(*medalsText);
      ASSERT_TRUE(medals && medals->is_array() && medals->size() == 3) << files[1]->name();
      std::vector<TrackSaveRun> runs(3);
      for (std::size_t i = 0; i < 3; ++i) ASSERT_TRUE(engine::readJson((*medals)[i], runs[i], "medal run"));
      EXPECT_EQ(runs[0].EntryRole, EntryRole::Bronze);
      EXPECT_EQ(runs[2].EntryRole, EntryRole::Gold);
      for (std::size_t i = 1; i < 3; ++i) {
        // A race record is a time, so a better medal is a smaller number, as in 100, 90, 80. For
        // the other tracks the better medal has the larger number. Equal records fail in both
        // cases.
        if (level.TrackType == TrackType::Race) EXPECT_LT(runs[i].Record, runs[i - 1].Record) << level.TrackID;
        else EXPECT_GT(runs[i].Record, runs[i - 1].Record) << level.TrackID;
      }
      // Medal runs and racing lines are different files.
      EXPECT_NE(files[1]->name(), levels->GetTrajectory(level.TrackID).name()) << level.TrackID;
      ++checked;
    }
  }
  // Without a lower bound, a career list that loads empty would pass with nothing checked.
  EXPECT_GE(checked, 7);
  EXPECT_EQ(checked, listed);
}

// The ghost's pose at `t` s of its run as the ghost car shows it: frames interpolated at their rate.
Vector3 GhostPosition(const ShadowFrames::GhostText& ghost, float t) {
  // The pose runs one frame behind the clock. At rate 10 and t = 0.25, `at` is 2.5, `e` is 2 and
  // `f` is 0.5, which gives the point halfway between frames 1 and 2.
  const float at = t * static_cast<float>(ghost.rate);
  // Held between 1 and the last index so that `e - 1` is a frame too. Before one frame has passed
  // `f` clamps to 0 and gives frame 0; past the end it clamps to 1 and gives the last frame. The
  // ghost needs at least two frames, since std::clamp requires the lower bound not to exceed the
  // upper.
  const int e = std::clamp(static_cast<int>(std::floor(at)), 1, static_cast<int>(ghost.frames.size()) - 1);
  const float f = std::clamp(at - static_cast<float>(e), 0.0f, 1.0f);
  const Vector3 from = ghost.frames[static_cast<std::size_t>(e - 1)].pos, to = ghost.frames[static_cast<std::size_t>(e)].pos;
  return from + (to - from) * f;
}
// Distance on the ground plane only. Height is left out, so a car's position and a gate's position
// may sit at different heights without counting as a miss.
float Across(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

// Every race track ships three recorded medal runs: ghosts that read, bronze slowest, each passing the
// track's checkpoints in order at its splits and the finish line at its time (within 6 m: 0.2 s at speed).
TEST_F(TrackToolTest, TheShippedMedalRunsOfRaceTracksAreRunsOfThatTrack) {
  for (const fs::path& file : Descriptions()) {
    TrackDescription d = Description(file);
    if (d.type != TrackType::Race) continue;
    // Checked before building because MedalsText does not fail without a recorded file: it falls
    // back to runs that hold only records, which have no ghost to follow.
    ASSERT_TRUE(fs::exists(TrackTool::RunsFolder() + "/" + d.name + ".json"))
        << d.name << " has no recorded medal runs: run medalruns " << d.name << ", then tracktool";
    auto result = TrackTool::Build(d);
    ASSERT_TRUE(result) << d.name;
    auto runs = SaveLoadSystem::ReadMedalsText(result->medalsText, d.name);
    ASSERT_TRUE(runs) << d.name;
    // Gathered in layout order, which follows the road, so gate `c` here is matched with split `c`
    // of a run below.
    std::vector<Vector3> gates;
    for (const TrackTool::Placement& p : result->layout.objects)
      if (p.path == TrackPieces::kCheckpoint) gates.push_back(p.position);
    auto finish = std::find_if(result->layout.objects.begin(), result->layout.objects.end(),
                               [](const TrackTool::Placement& p) { return p.path == TrackPieces::kFinish; });
    ASSERT_NE(finish, result->layout.objects.end()) << d.name;
    for (std::size_t m = 0; m < 3; ++m) {
      const TrackSaveRun& run = (*runs)[m];
      if (m > 0) { EXPECT_LT(run.Record, (*runs)[m - 1].Record) << d.name << ": medal " << m; }
      // Driven in a car of the track's letter, as a player who may race there.
      EXPECT_EQ(GetRatingLetter(run.CarRating), d.letter) << d.name << ": medal " << m;
      auto ghost = ShadowFrames::ReadGhostText(run.ShadowData);
      ASSERT_TRUE(ghost) << d.name << ": medal " << m;
      ASSERT_GT(ghost->rate, 0) << d.name;
      engine::GhostWire::Summary summary{ghost->version, ghost->rate, static_cast<int>(ghost->frames.size()), {}};
      EXPECT_TRUE(engine::GhostWire::framesFitTime(summary, run.Record)) << d.name << ": medal " << m;
      // Has to stop the test on a mismatch, as the loop below indexes the run's checkpoints by the
      // number of gates.
      ASSERT_EQ(run.Checkpoints.size(), gates.size()) << d.name << ": medal " << m;
      for (std::size_t c = 0; c < gates.size(); ++c) {
        // Looks up where the ghost was at the moment of the split and measures from there to the
        // gate, which ties the recorded times to this layout. Moving a checkpoint in the
        // description makes old runs fail here.
        EXPECT_LT(Across(GhostPosition(*ghost, run.Checkpoints[c].LastRecord), gates[c]), 6.0f)
            << d.name << ": medal " << m << ", checkpoint " << c;
        if (c > 0) { EXPECT_GT(run.Checkpoints[c].LastRecord, run.Checkpoints[c - 1].LastRecord) << d.name; }
      }
      EXPECT_LT(Across(GhostPosition(*ghost, run.Record), finish->position), 6.0f) << d.name << ": medal " << m;
    }
  }
}

TEST_F(TrackToolTest, RecordedMedalRunsThatAreNotThreeRunsInMedalOrderAreRefused) {
  auto d = Road(R"("start", "Straight*2", "finish", "Straight")", R"("type": "Race", "medals": [100, 90, 80], )");
  ASSERT_TRUE(d);
  // The process id in the name keeps test processes running at the same time from writing to each
  // other's folder.
  const fs::path folder = fs::temp_directory_path() / ("tracktool-runs-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  // Makes one run as JSON text. Its ghost text is not empty, unlike that of the fallback runs
  // checked at the end of this test.
  auto run = [](float record, EntryRole role) {
    TrackSaveRun r;
    r.Record = record;
    r.EntryRole = role;
    r.ShadowData = "AwUAAAA=";
    return engine::jsonDump(engine::toJson(r));
  };
  const std::string bronze = run(90, EntryRole::Bronze), silver = run(80, EntryRole::Silver), gold = run(70, EntryRole::Gold);
  struct Case {
    std::string text;
    bool ok;
  };
  const Case cases[] = {
      {"[" + bronze + "," + silver + "," + gold + "]", true},
      {"not json", false},
      {"[" + bronze + "," + silver + "]", false},
      {"[" + gold + "," + silver + "," + bronze + "]", false},                           // roles the wrong way
      {"[" + bronze + "," + run(95, EntryRole::Silver) + "," + gold + "]", false},       // silver slower
      {"[" + bronze + "," + run(80, EntryRole::Gold) + "," + gold + "]", false},         // two golds
      {"[" + run(0, EntryRole::Bronze) + "," + silver + "," + gold + "]", false},        // no record
  };
  for (const Case& c : cases) {
    // The temporary stream closes at the end of this statement, so the text is on disk before
    // MedalsText reads it. Opening it also truncates the file, so nothing of the previous case is
    // left.
    std::ofstream(folder / (d->name + ".json")) << c.text;
    errors.clear();
    auto text = TrackTool::MedalsText(*d, folder.string());
    EXPECT_EQ(text.has_value(), c.ok) << c.text;
    // An error line must appear exactly when the runs are refused: a silent refusal fails, and so
    // does a complaint about good runs.
    EXPECT_EQ(errors.empty(), c.ok) << c.text;
    if (c.ok && text) { EXPECT_EQ(*text, c.text) << "the recorded runs are written as they are"; }
  }
  // Without recorded runs the medal runs hold the description's records.
  fs::remove(folder / (d->name + ".json"));
  auto records = TrackTool::MedalsText(*d, folder.string());
  ASSERT_TRUE(records);
  auto runs = SaveLoadSystem::ReadMedalsText(*records, "records");
  ASSERT_TRUE(runs);
  for (std::size_t i = 0; i < 3; ++i) {
    // Exact comparison is fine here because 100, 90 and 80 are whole numbers that a float holds
    // exactly, and the order is the description's: bronze first.
    EXPECT_EQ((*runs)[i].Record, d->medals[i]);
    EXPECT_TRUE((*runs)[i].ShadowData.empty());
  }
  fs::remove_all(folder);
}

// 200 to 600 objects; race tracks with curves of both radii, slopes, a jump and four checkpoints; drift
// tracks a loop of long sweeping bends. Each loads into a run scene whole.
TEST_F(TrackToolTest, TheShippedTracksAreWorthDrivingAndLoadWhole) {
  for (const fs::path& file : Descriptions()) {
    TrackDescription d = Description(file);
    auto result = TrackTool::Build(d);
    ASSERT_TRUE(result) << file;
    const TrackTool::Layout& layout = result->layout;
    const int objects = static_cast<int>(layout.objects.size());
    EXPECT_GE(objects, 200) << d.name;
    EXPECT_LE(objects, 600) << d.name;
    // Compares the whole resource path, so "SlopeUp" does not also count pieces whose names merely
    // begin that way.
    auto count = [&](const std::string& piece) {
      return std::count_if(layout.objects.begin(), layout.objects.end(), [&](const TrackTool::Placement& p) {
        return p.path == std::string(TrackPieces::kRoadFolder) + piece;
      });
    };
    float sweeping = 0, turning = 0;
    for (const auto& s : layout.route.samples()) {
      turning += std::fabs(s.curvature);
      // Curvature is one over the radius. A sample of 0.02 is a 50 m bend and counts in both sums;
      // one of 0.05 is a 20 m bend and counts only as turning. Straights have curvature 0 and are
      // skipped before the division.
      if (s.curvature != 0 && std::fabs(1 / s.curvature) >= 40) sweeping += std::fabs(s.curvature);
    }
    EXPECT_GT(count("SlopeUp"), 0) << d.name;
    if (d.type == TrackType::Race) {
      EXPECT_GE(layout.checkpoints, 4) << d.name;
      EXPECT_EQ(layout.finishes, 1) << d.name;
      EXPECT_GT(count("Ramp"), 0) << d.name;
      EXPECT_GT(count("CurveSmallLeft") + count("CurveSmallRight"), 0) << d.name;
      EXPECT_GT(count("CurveLargeLeft") + count("CurveLargeRight"), 0) << d.name;
    } else {
      EXPECT_TRUE(layout.route.closed()) << d.name;
      EXPECT_EQ(layout.finishes, 0) << d.name;  // a drift run ends with its countdown
      // At least nine tenths of the turning must come from bends of 40 m radius or more. The
      // comparison is strict, so a drift track with no bends at all fails too, as 0 is not greater
      // than 0.
      EXPECT_GT(sweeping, 0.9f * turning) << d.name << ": the bends are not long and sweeping";
    }

    // Built as the run builds it: every record a template, one spawn point, the checkpoints' splits.
    auto blocks = ExampleGame_LoadSave::LoadFromStr(result->levelText);
    ASSERT_TRUE(blocks) << d.name;
    TerrainTextures textures;
    std::vector<engine::Vector2> sizes, offsets;
    // Drops whatever was logged earlier, so that the check below speaks only of this load.
    errors.clear();
    auto level = LE_SaveLoad::LoadLevelDataFromByteArray(&blocks->first, 28, &textures, &sizes, &offsets);
    ASSERT_TRUE(level) << d.name;
    // GoogleTest evaluates the streamed message only when the check fails, so front() is not
    // called on an empty list.
    EXPECT_TRUE(errors.empty()) << d.name << ": " << errors.front();
    EXPECT_EQ(static_cast<int>(level->m_levelObjects.size()), objects) << d.name;
    EXPECT_TRUE(std::all_of(level->m_levelObjects.begin(), level->m_levelObjects.end(),
                            [](const ObjectData& o) { return o.m_loadResult == EResult::INSTANCE; })) << d.name;
    LE_SaveLoad::DisableLevelEditing(*level);
    EXPECT_EQ(engine::findObjectsOfType<SpawnpointInjecter>().size(), 1u) << d.name;
    EXPECT_EQ(static_cast<int>(engine::findObjectsOfType<CheckpointTimer>().size()), layout.checkpoints) << d.name;
    EXPECT_EQ(static_cast<int>(engine::findObjectsOfType<Finish>().size()), layout.finishes) << d.name;
    // Rebuilds the route from the objects now in the scene, beginning at the spawn point, and not
    // from the layout. This shows that the pieces still join up after the trip through the level
    // text.
    auto route = TrackRoute::FromScene(SpawnpointInjecter::Instance->GetSpawnpoint().position());
    ASSERT_TRUE(route) << d.name;
    // From the start on (a loop all round): the pieces laid before the start are behind the car.
    auto start = std::find_if(layout.objects.begin(), layout.objects.end(),
                              [](const TrackTool::Placement& p) { return p.path == TrackPieces::kStart; });
    // Counts the road pieces placed before the start object. If 3 of 10 pieces lie before it, an
    // open track must chain 7 pieces from the spawn point, while a loop comes round to them and
    // must chain all 10.
    const auto behind = std::count_if(layout.objects.begin(), start, [](const TrackTool::Placement& p) {
      return p.path.rfind(TrackPieces::kRoadFolder, 0) == 0;
    });
    EXPECT_EQ(route->pieces(), layout.roadPieces - (d.loop ? 0 : static_cast<int>(behind)))
        << d.name << ": the loaded road does not chain whole";
    EXPECT_EQ(route->closed(), d.loop) << d.name;
    // Empties the scene before the next description is built. Objects left over would be found by
    // the next round's searches and spoil its counts of spawn points, checkpoints and finishes.
    for (const ObjectData& o : level->m_levelObjects)
      if (o.m_gameObject) engine::GameObject::destroyImmediate(o.m_gameObject.get());
  }
}

TEST_F(TrackToolTest, DescriptionsThatAreNotTracksAreRefusedWithTheirPlace) {
  struct Case {
    const char* text;
    const char* logged;
  };
  // Each row breaks one rule and gives the part of the log line that names the place, such as
  // road[0].walls, along with the reason where there is one. Rewording a parser message means
  // changing its row.
  const Case cases[] = {
      {"not json", "is not a JSON object"},
      {R"({"road": []})", "name: is missing"},
      {R"({"name": "T"})", "road: is missing"},
      {R"({"name": "../up", "road": []})", "name: is not a level name"},
      {R"({"name": "T", "colour": 1, "road": []})", "colour: is not a key"},
      {R"({"name": "T", "biome": "Dusk", "road": []})", "\"Dusk\" is neither Day nor Night"},
      {R"({"name": "T", "class": "Q", "road": []})", "\"Q\" is not a class letter"},
      {R"({"name": "T", "road": ["Straight*0"]})", "road[0]: \"Straight*0\" does not end in a count"},
      {R"({"name": "T", "road": ["../../config/x"]})", "road[0]: \"../../config/x\" is not a piece name"},
      {R"({"name": "T", "road": [{"piece": "Straight", "walls": "sideways"}]})", "road[0].walls: \"sideways\""},
      {R"({"name": "T", "road": [{"prop": "Cone", "count": 2}]})", "road[0]: a prop takes no count"},
      {R"({"name": "T", "road": [7]})", "road[0]: is neither a text nor an object"},
      {R"({"name": "T", "medals": [1, 2], "road": []})", "medals: is not a list of three"},
      {R"({"name": "T", "props": {"every": 10}, "road": []})", "props: scatters props but names no kinds"},
  };
  for (const Case& c : cases) {
    errors.clear();
    EXPECT_FALSE(TrackDescription::Parse(c.text, "T.json")) << c.text;
    // Being refused is not enough: the right reason must be logged, otherwise a row could pass
    // because of some other mistake in its text.
    EXPECT_TRUE(Logged(c.logged)) << c.text << " logged " << (errors.empty() ? "nothing" : errors.front());
  }
  auto d = Road(R"("Straight*3", "start", {"piece": "CurveLargeLeft", "count": 2, "walls": "outer"}, "finish")",
                R"("class": "ALL", "loop": true, "seed": 9, "medals": [1, 2, 3.5], )");
  ASSERT_TRUE(d);
  EXPECT_EQ(d->letter, CarRatingLetter::ALL);
  EXPECT_TRUE(d->loop);
  EXPECT_EQ(d->seed, 9u);
  EXPECT_EQ(d->medals[2], 3.5f);
  // A step with a count stays one entry, so "Straight*3" does not become three. The four texts and
  // objects give four steps, which puts the curve at index 2 and the finish at index 3.
  ASSERT_EQ(d->road.size(), 4u);
  EXPECT_EQ(d->road[0].count, 3);
  EXPECT_EQ(d->road[2].walls, TrackDescription::Walls::Outer);
  EXPECT_EQ(d->road[3].kind, TrackDescription::Step::Kind::Finish);
}

// These descriptions are well formed and name their steps correctly, but the road they describe
// cannot be laid. They mark the line between what Parse refuses and what is left to Lay.
TEST_F(TrackToolTest, RoadsThatCannotBeBuiltAreRefused) {
  struct Case {
    const char* road;
    const char* extra;
    const char* logged;
  };
  // The loop row is one curve short: eight large curves make the full ring checked below, so each
  // turns 45 degrees, and seven stop at 315 degrees with a gap before the start.
  const Case cases[] = {
      {R"("Straight", "Bridge")", "", "road[1]: there is no road piece \"Bridge\""},
      {R"("Straight", "start", {"prop": "Statue"})", "", "road[2]: there is no prop \"Statue\""},
      {R"("Straight*2")", "", "the road has no start"},
      {R"("start", "start", "Straight")", "", "a second start"},
      {R"("start", "Straight*2")", R"("type": "Race", )", "a race track without a finish"},
      {R"("start", "CurveLargeRight*7")", R"("loop": true, )", "the loop ends"},
      {R"("start", "SlopeDown")", "", "the road goes below the ground"},
      {R"("start", "CurveSmallRight*8", "Straight")", "", "runs into the road"},
  };
  for (const Case& c : cases) {
    errors.clear();
    auto d = Road(c.road, c.extra);
    // Parsing must succeed, so that the refusal that follows is known to come from Lay.
    ASSERT_TRUE(d) << c.road;
    EXPECT_FALSE(TrackTool::Lay(*d)) << c.road;
    EXPECT_TRUE(Logged(c.logged)) << c.road << " logged " << (errors.empty() ? "nothing" : errors.front());
  }
  // A ring of eight large curves closes.
  auto ring = Road(R"("start", "CurveLargeRight*8")", R"("loop": true, )");
  ASSERT_TRUE(ring);
  auto layout = TrackTool::Lay(*ring);
  ASSERT_TRUE(layout);
  EXPECT_TRUE(layout->route.closed());
}

TEST_F(TrackToolTest, WallsStandOnTheRoadsEdgeOnTheSidesAsked) {
  // One step for each rule: "both" on a straight, "outer" on a bend, and "outer" on a straight,
  // which has no outer side and so gets nothing.
  auto d = Road(R"("start", {"piece": "Straight", "walls": "both"}, {"piece": "CurveLargeRight", "walls": "outer"},
                {"piece": "Straight", "walls": "outer"})");
  ASSERT_TRUE(d);
  auto layout = TrackTool::Lay(*d);
  ASSERT_TRUE(layout);
  std::vector<Vector3> walls, barriers;
  for (const auto& p : layout->objects) {
    if (p.path == TrackPieces::kWall) walls.push_back(p.position);
    if (p.path == TrackPieces::kBarrier) barriers.push_back(p.position);
  }
  // The straight: one 20 m wall each side, 5.7 m out, in its middle. "outer" on a straight: none.
  ASSERT_EQ(walls.size(), 2u);
  // The road starts out along +z with +x on its right, so -5.7 is the left wall and it comes first
  // in the layout.
  EXPECT_NEAR(walls[0].x, -5.7f, 1e-4f);
  EXPECT_NEAR(walls[1].x, 5.7f, 1e-4f);
  // The middle of a 20 m straight that begins at z = 0.
  EXPECT_NEAR(walls[0].z, 10, 1e-4f);
  // The right bend: barriers 4 m apart along its left edge only, each 5.7 m from the centre line.
  ASSERT_GE(barriers.size(), 10u);
  for (Vector3 b : barriers) {
    int at = layout->route.Nearest(b);
    const auto& s = layout->route.samples()[static_cast<std::size_t>(at)];
    // `right` points to the road's right-hand side, so a negative product puts the barrier on the
    // left, which is the outer side of a right bend.
    EXPECT_LT(Vector3::dot(b - s.position, s.right), 0) << "on the left";
    // Measured to the nearest sample and not to the line itself, hence the slack: a barrier 5.7 m
    // out whose nearest sample lies about 1.5 m further along already measures 5.9 m.
    EXPECT_NEAR(Vector3::distance(b, s.position), 5.7f, 0.2f);
  }
}

}  // namespace
