/*
 * Checks how a track's recorded route becomes a chain of tube objects, from the arithmetic of the
 * pieces up to a component built in a running engine. The plain test covers PieceStarts alone; the
 * fixture tests write a line file into a temporary streaming folder, set the run's caller and the
 * "setTraj" setting, then create a Trajectory and let frames pass so that its loading can finish.
 * Results are read from the children of the component's transform and from the captured log lines.
 * TrackDataBus and the read-only data folder are shared state, so the fixture puts them in order
 * around each test.
 */
#include "race/ghosts/Trajectory.h"

#include <filesystem>
#include <fstream>

#include "core/config/LocalLevelsContainer.h"
#include "core/startup/GameTestFixture.h"
#include "engine/codecs/Base64.h"
#include "engine/render/Renderer.h"
#include "engine/render/Spline.h"
#include "engine/storage/Files.h"
#include "race/ghosts/ShadowFrames.h"
#include "race/run/TrackDataBus.h"

namespace {

// A racing-line text of these points, as the recorder writes it, plus `extra` stray bytes.
std::string lineText(const std::vector<engine::Vector3>& points, int extra = 0) {
  // Each point gives six bytes, x, y and z in turn as 16-bit values with the low byte first, which
  // matches Trajectory::kPointBytes.
  engine::Bytes bytes;
  for (const engine::Vector3& p : points)
    for (float v : {p.x, p.y, p.z}) {
      const std::uint16_t q = ShadowFrames::Position(v);
      bytes.push_back(static_cast<std::uint8_t>(q & 0xFF));
      bytes.push_back(static_cast<std::uint8_t>(q >> 8));
    }
  // With `extra` below six, these bytes are too few to form another point, so the reader has a
  // partial one to deal with at the end.
  for (int i = 0; i < extra; ++i) bytes.push_back(7);
  return engine::base64Encode(bytes);
}

// Here z is twice the index, so a knot's z tells which point it came from: z 18 is point 9. The x
// value cycles through 0, 0.5 and 1, which keeps the route from being perfectly straight.
std::vector<engine::Vector3> straight(int n) {
  std::vector<engine::Vector3> points;
  for (int i = 0; i < n; ++i) points.push_back({0.5f * static_cast<float>(i % 3), 1.2f, 2.0f * static_cast<float>(i)});
  return points;
}

// Gives each test a config with one track, id 1, whose racing-line path ends in the same file name
// that lineFile writes. The track id on TrackDataBus must match that entry, and the streaming
// folder must be redirected before a component is made.
class TrajectoryTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    auto levels = std::make_shared<LocalLevelsContainer>();
    TrackFileIDPair pair;
    pair.TrackID = 1;
    pair.Trajectory.path = "trajectories/CUP1_1_line.json";
    levels->_localTracks.push_back(pair);
    makeConfig({levels});
    engine.runFrame();
    // The old folder is kept before it is replaced, since TearDown has to put it back for whatever
    // runs next in the same process.
    readOnly_ = engine::DataFolders::readOnly();
    std::filesystem::create_directories(folder / "streaming");
    engine::DataFolders::setReadOnly((folder / "streaming").string());
    TrackDataBus::Instance().Data = TrackData{};
    TrackDataBus::Instance().Data.TrackID = 1;
  }
  void TearDown() override {
    engine::DataFolders::setReadOnly(readOnly_);
    TrackDataBus::Instance().Data = TrackData{};
    GameTest::TearDown();
  }
  // The stream is a temporary that closes at the end of the statement, so the content is on disk
  // before a component is made to read it.
  void lineFile(const std::string& content) { std::ofstream(folder / "streaming" / "CUP1_1_line.json") << content; }
  // The run scene's component, made as the scene makes it.
  Trajectory& make(int pointsPerSpline = 10) {
    // The scope holds back the component's awake until make returns; by then the piece size and
    // the material are set. Without it the line could be built with the default of 10 points.
    engine::ConstructionScope scope;
    auto& t = engine::GameObject::create("Trajectory").addComponent<Trajectory>();
    t._pointsPerSpline = pointsPerSpline;
    t._mat = engine::Material::create("Standard", "Line");
    return t;
  }
  // Three frames are given to the loading routine, which does not finish inside awake. Tests that
  // expect no line wait equally long, so an empty result is not just an early look.
  Trajectory& made(int pointsPerSpline = 10) {
    Trajectory* t = nullptr;
    t = &make(pointsPerSpline);
    engine.runFrames(3);
    return *t;
  }
  // One pair per child, in child order. Doubled indices make the overlap visible: {0, 18} followed
  // by {16, 34} means that points 8 and 9 are in both pieces.
  static std::vector<std::pair<float, float>> pieces(const Trajectory& t) {
    std::vector<std::pair<float, float>> out;  // the z of each piece's first and last knot
    for (engine::Transform* piece : t.transform().children()) {
      const auto& knots = piece->gameObject().getComponent<engine::SplineComponent>()->spline.knots();
      out.emplace_back(knots.front().position.z, knots.back().position.z);
    }
    return out;
  }

 private:
  std::string readOnly_;
};

// The step between pieces is perPiece - 2. For 25 points and 10 per piece it is 8: the pieces from
// 0 and 8 end at 9 and 17, and the one from 16 reaches past point 24, so the chain stops there.
// Eleven points need a second piece for the sake of the last one alone.
TEST(TrajectoryPieces, PiecesShareTwoPointsAndReachTheLast) {
  struct Case {
    int points, perPiece;
    std::vector<int> starts;
  } cases[] = {
      {25, 10, {0, 8, 16}},
      {10, 10, {0}},
      {11, 10, {0, 8}},
      {2, 10, {0}},
      {0, 10, {}},
      {5, 3, {0, 1, 2}},
      {5, 2, {}},  // a piece would not move past the one before
      {5, 0, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Trajectory::PieceStarts(c.points, c.perPiece), c.starts) << c.points << " / " << c.perPiece;
  // The starts run 0, 8, up to 96. The piece from 88 ends at 97, short of point 99, so a
  // thirteenth is needed; its full length would end at 105.
  const std::vector<int> hundred = Trajectory::PieceStarts(100, 10);
  EXPECT_EQ(hundred.size(), 13u);
  EXPECT_EQ(hundred.back() + 10 - 1, 105) << "the last piece runs out at point 99";
}

TEST_F(TrajectoryTest, PointsReadBackAsGhostPositions) {
  const auto points = Trajectory::GetMotionData(lineText({{1.25f, -3.5f, 1000}, {-3276.8f, 0, 3276.7f}}, 5));
  ASSERT_TRUE(points);
  ASSERT_EQ(points->size(), 2u) << "a trailing partial point is ignored";
  EXPECT_NEAR((*points)[0].x, 1.2f, 1e-3f);  // 1.25 to the nearest tenth, ties to even
  EXPECT_NEAR((*points)[0].y, -3.5f, 1e-3f);
  EXPECT_NEAR((*points)[0].z, 1000, 1e-2f);
  EXPECT_NEAR((*points)[1].x, -3276.8f, 1e-2f);
  EXPECT_NEAR((*points)[1].z, 3276.7f, 1e-2f);
  EXPECT_FALSE(Trajectory::GetMotionData("not base64 !"));
  // One error so far means that the stray bytes were dropped without a log line and that only the
  // bad text was reported. Empty text is valid and gives an empty list.
  EXPECT_EQ(errors.size(), 1u);
  EXPECT_TRUE(Trajectory::GetMotionData("")->empty());
}

TEST_F(TrajectoryTest, ACareerRunBuildsTheLineFromItsFile) {
  lineFile("\"" + lineText(straight(25)) + "\"");
  Trajectory& t = made();
  // The third piece is short: it starts at point 16 and has only nine points left, so its last
  // knot is at z 48, point 24.
  EXPECT_EQ(pieces(t), (std::vector<std::pair<float, float>>{{0, 18}, {16, 34}, {32, 48}})) << "points 0-9, 8-17, 16-24";
  for (engine::Transform* piece : t.transform().children()) {
    EXPECT_EQ(piece->gameObject().name(), "Spline");
    EXPECT_EQ(piece->gameObject().layer(), Trajectory::kLayer);
    auto* tube = piece->gameObject().getComponent<engine::TubeGenerator>();
    EXPECT_EQ(tube->mesh()->name(), "RuntimeSplineMesh");
    EXPECT_FLOAT_EQ(tube->settings.radius, 0.5f);
    EXPECT_EQ(tube->settings.sides, 3);
    auto* renderer = piece->gameObject().getComponent<engine::MeshRenderer>();
    EXPECT_EQ(renderer->shadowCastingMode, engine::ShadowCastingMode::Off);
    EXPECT_EQ(renderer->sharedMaterial(), t._mat);
  }
  EXPECT_GT(t.CheckTrianglesCount(), 0);
  EXPECT_NE(std::find(logs.begin(), logs.end(), "Trajectory found and loaded"), logs.end());
  t.DeleteTrajectory();
  // The children are counted after a frame has passed, so their removal need not be immediate.
  engine.runFrame();
  EXPECT_EQ(t.transform().childCount(), 0);
  t.CreateTrajectory();
  engine.runFrames(3);
  EXPECT_EQ(t.transform().childCount(), 3) << "switched on again in the run";
}

// Each row changes what stands between a run and its line: the setting, the caller, the file's
// content or the piece size. Rows without a log text only demand that nothing is built.
TEST_F(TrajectoryTest, WhatBuildsNoLine) {
  struct Case {
    const char* what;
    std::optional<std::string> file;  // none: no file
    TrackLoaderCaller caller = TrackLoaderCaller::Menu;
    int setting = 1;
    int perPiece = 10;
    const char* log = nullptr;
  } cases[] = {
      {"the setting off", "\"" + lineText(straight(25)) + "\"", TrackLoaderCaller::Menu, -1},
      {"an editor run", "\"" + lineText(straight(25)) + "\"", TrackLoaderCaller::Editor},
      {"a shared track", "\"" + lineText(straight(25)) + "\"", TrackLoaderCaller::CustomTracks},
      {"no file", std::nullopt, TrackLoaderCaller::Menu, 1, 10, "No trajectory found for this track"},
      {"an empty JSON string", "\"\""},
      {"a blank file", "  \n"},
      {"not a JSON string", "[1, 2]", TrackLoaderCaller::Daily, 1, 10, "Trajectory: "},
      {"not Base64", "\"%%%\"", TrackLoaderCaller::Menu, 1, 10, "Trajectory: the racing line is not Base64; no racing line"},
      {"two points per piece", "\"" + lineText(straight(25)) + "\"", TrackLoaderCaller::Menu, 1, 2, "Trajectory: 2 points"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The file of the row before must go first, or the "no file" row would find it.
    std::filesystem::remove(folder / "streaming" / "CUP1_1_line.json");
    if (c.file) lineFile(*c.file);
    TrackDataBus::Instance().Data.TrackLoaderCaller = c.caller;
    store().setInt("setTraj", c.setting);
    logs.clear();
    Trajectory& t = made(c.perPiece);
    EXPECT_EQ(t.transform().childCount(), 0);
    if (c.log) {
      // A match at position 0 makes this a prefix test, so a row can name just the start of a
      // longer message.
      EXPECT_TRUE(std::any_of(logs.begin(), logs.end(), [&](const std::string& l) { return l.rfind(c.log, 0) == 0; }));
    }
    engine::GameObject::destroy(&t.gameObject());
  }
}

// Nothing here writes "setTraj", so the line appears through its default of 1. The 100 points give
// 13 pieces, and point 99 lies at z 198.
TEST_F(TrajectoryTest, AFastRaceShowsTheLineWhenTheSettingIsAbsent) {
  TrackDataBus::Instance().Data.TrackLoaderCaller = TrackLoaderCaller::Daily;
  lineFile("\"" + lineText(straight(100)) + "\"");
  Trajectory& t = made();
  ASSERT_EQ(t.transform().childCount(), 13);
  EXPECT_FLOAT_EQ(pieces(t).back().second, 198) << "the last piece holds point 99";
}

}  // namespace
