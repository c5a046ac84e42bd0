/*
 * Places the track pieces from their real template files and checks them with raycasts, component
 * lookups and the shape maths of TrackMeshes. The fixture registers all the pieces before each of
 * its tests and empties the shared tables afterwards. Tests put pieces into the world through
 * Place, which syncs physics so that a cast can follow at once. Because expected positions are
 * computed from the road shapes, a template, mesh or collider that drifts from the others fails
 * here. The centre line test works on shapes alone and needs no fixture.
 */
#include "race/run/TrackPieces.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "editor/kit/LE_Object.h"
#include "engine/assets/Assets.h"
#include "engine/base/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/storage/Files.h"
#include "engine/templates/ComponentTypes.h"
#include "engine/ui/Graphic.h"
#include "race/run/CheckpointTimer.h"
#include "race/run/Finish.h"
#include "race/run/SpawnpointInjecter.h"
#include "race/run/StartRace.h"
#include "race/run/TrackMeshes.h"
#include "race/run/TrackRoute.h"
#include "vehicle/GameLayers.h"

namespace {

using engine::Quaternion;
using engine::Vector3;

// The engine member is built before SetUp and outlives TearDown, so the physics world and the
// tables can be used in both.
class TrackPiecesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::setEcho(false);
    // Listening starts before Register, so errors logged while the piece files are read are caught
    // as well.
    logId_ = engine::Log::addReceiver([this](const std::string& m, const std::string&, engine::LogLevel level) {
      if (level == engine::LogLevel::Error || level == engine::LogLevel::Exception) errors.push_back(m);
    });
    GameLayers::Apply(world());
    registered = TrackPieces::Register();
  }
  void TearDown() override {
    // The receiver holds a pointer to this fixture, so it has to go before the fixture does. The
    // tables below are shared by the whole process and would carry over into the next test.
    engine::Log::removeReceiver(logId_);
    engine::Templates::clear();
    engine::AssetTable::clear();
    engine::ComponentTypes::resetToEngineTypes();
    engine::PhysicMaterial::clearDefined();
  }
  static engine::PhysicsWorld& world() { return engine::PhysicsWorld::current(); }

  // Every template file of the pieces' folder, as resource paths.
  static std::vector<std::string> PiecePaths(const std::string& under = {}) {
    namespace fs = std::filesystem;
    // A file road/Straight.json under this root becomes "track/road/Straight": the path is made
    // relative, loses its extension and gets the prefix.
    const fs::path root = engine::TextResources::root() + "/templates/track";
    std::vector<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
      if (e.path().extension() != ".json") continue;
      std::string rel = fs::relative(e.path(), root).replace_extension().generic_string();
      // Matches only at the start of the relative path; an empty `under` matches every file.
      if (rel.rfind(under, 0) == 0) out.push_back(std::string(TrackPieces::kPrefix) + rel);
    }
    // Directory order is unspecified, so sorting keeps the order of the tests' steps the same on
    // each machine.
    std::sort(out.begin(), out.end());
    return out;
  }

  // Creates a piece and syncs its transforms into physics, without which a raycast straight
  // afterwards could miss it. The check is an EXPECT because ASSERT cannot be used in a function
  // that returns a value.
  engine::GameObject& Place(const std::string& path, Vector3 at, Quaternion rotation = Quaternion::identity()) {
    engine::GameObject* o = engine::Templates::instantiate(path, at, rotation);
    EXPECT_NE(o, nullptr) << path;
    world().syncTransforms();
    return *o;
  }

  engine::Engine engine_;
  int registered = 0;
  std::vector<std::string> errors;

 private:
  int logId_ = 0;
};

TEST_F(TrackPiecesTest, EveryPieceRegistersByItsResourcePathWithItsLevelObject) {
  const auto paths = PiecePaths();
  // Compares with the number of files on disk, so a file that was found but not registered shows
  // up.
  EXPECT_EQ(registered, static_cast<int>(paths.size()));
  EXPECT_TRUE(errors.empty()) << errors.front();
  for (const std::string& path : paths) {
    engine::GameObject& o = Place(path, {});
    EXPECT_NE(o.getComponent<LE_Object>(), nullptr) << path;
    // Real geometry: every renderer has a mesh with normals and UVs and a material.
    int drawn = 0;
    for (auto* filter : o.getComponentsInChildren<engine::MeshFilter>(true)) {
      const auto& mesh = filter->sharedMesh();
      ASSERT_NE(mesh, nullptr) << path;
      std::string why;
      EXPECT_TRUE(mesh->validate(&why)) << path << ": " << why;
      // One normal and one UV for each vertex; a mesh without them would have empty arrays and
      // fail here.
      EXPECT_EQ(mesh->normals().size(), mesh->vertices().size()) << path;
      EXPECT_EQ(mesh->uv().size(), mesh->vertices().size()) << path;
      auto* renderer = filter->getComponent<engine::MeshRenderer>();
      ASSERT_NE(renderer, nullptr) << path;
      EXPECT_NE(renderer->sharedMaterial(), nullptr) << path;
      ++drawn;
    }
    // Without this a piece with no mesh at all would pass, as the loop above would have nothing to
    // check.
    EXPECT_GT(drawn, 0) << path;
    // Removed at once, since the next piece is placed at the same origin.
    engine::GameObject::destroyImmediate(&o);
  }
}

// The Exit child's pose is stored in the template while the mesh is swept from its shape. Changing
// a shape without moving the Exit to match fails here, within 1 mm and 0.01 degrees.
TEST_F(TrackPiecesTest, RoadPiecesEndWhereTheirMeshEnds) {
  for (const std::string& path : PiecePaths("road/")) {
    engine::GameObject& o = Place(path, {});
    auto* filter = o.getComponent<engine::MeshFilter>();
    ASSERT_NE(filter, nullptr) << path;
    // The shape is looked up by the mesh object itself, so this also proves that the piece uses a
    // mesh filed by Register.
    const TrackMeshes::RoadShape* shape = TrackMeshes::ShapeOf(filter->sharedMesh().get());
    ASSERT_NE(shape, nullptr) << path << " has no road mesh";
    engine::Transform* exit = o.transform().find(TrackPieces::kExit);
    ASSERT_NE(exit, nullptr) << path;
    TrackMeshes::Pose expected = TrackMeshes::ExitPose(*shape);
    EXPECT_LT(Vector3::distance(exit->localPosition(), expected.position), 1e-3f) << path;
    EXPECT_LT(Quaternion::angle(exit->localRotation(), expected.rotation), 0.01f) << path;
    engine::GameObject::destroyImmediate(&o);
  }
}

// A car standing anywhere on a road piece stands on its top, on the road's surface, facing up.
TEST_F(TrackPiecesTest, WheelCastsFindTheRoadTopAcrossEveryPiece) {
  // What a wheel should find on a piece: the name of the physics material and the tag of the
  // object hit.
  struct Case {
    const char* piece;
    const char* surface;
    const char* tag;
  };
  // Listed by hand, not read from the folder, so a new road piece needs its own row.
  // ExtremeStraight is the one row with a different surface and tag.
  const Case cases[] = {
      {"Straight", "Road", "Untagged"},        {"StraightShort", "Road", "Untagged"},
      {"ExtremeStraight", "ExtremeRoad", "ExtremeRoad"}, {"CurveSmallLeft", "Road", "Untagged"},
      {"CurveSmallRight", "Road", "Untagged"}, {"CurveLargeLeft", "Road", "Untagged"},
      {"CurveLargeRight", "Road", "Untagged"}, {"BankedLeft", "Road", "Untagged"},
      {"BankedRight", "Road", "Untagged"},     {"SlopeUp", "Road", "Untagged"},
      {"SlopeDown", "Road", "Untagged"},       {"Ramp", "Road", "Untagged"},
  };
  float x = 0;
  for (const Case& c : cases) {
    const std::string path = std::string(TrackPieces::kRoadFolder) + c.piece;
    // Each piece far from the others, turned, so the local frame counts.
    const Vector3 origin{x, 10, 0};
    // The turn makes an error in local axes visible; unrotated, local and world offsets would
    // agree.
    const Quaternion turn = Quaternion::euler(0, 30, 0);
    engine::GameObject& o = Place(path, origin, turn);
    const TrackMeshes::RoadShape& shape = *TrackMeshes::ShapeOf(o.getComponent<engine::MeshFilter>()->sharedMesh().get());
    // Samples near both ends and in the middle. The road is 12 m wide, so 5.5 m to either side is
    // half a metre inside the edge.
    for (float along : {0.1f, 0.5f, 0.9f})
      for (float across : {-5.5f, 0.0f, 5.5f}) {
        // On the ramp only the samples at 0.1 of the length are cast, because further on the
        // kicker stands above the centre line's height.
        if (std::string(c.piece) == "Ramp" && along > 0.2f) continue;  // the kicker, below
        TrackMeshes::Frame f = TrackMeshes::FrameAt(shape, along * shape.length);
        // The frame is in the piece's own space, so the offset is rotated before the origin is
        // added. Stepping along `right` follows the bank, which gives the true height at the edge.
        const Vector3 top = origin + turn * (f.position + f.right * across);
        engine::RaycastHit hit;
        // The ray starts 2 m above the expected top and reaches 2 m below it, so a misplaced
        // surface is still hit and reported by its height.
        ASSERT_TRUE(world().raycast(top + Vector3{0, 2, 0}, Vector3::down(), hit, 4, GameLayers::kWheelsMask))
            << c.piece << " at " << along << ", " << across;
        EXPECT_NEAR(hit.point.y, top.y, 0.02f) << c.piece << " at " << along << ", " << across;
        // A dot product of 0.99 allows about 8 degrees between the normals, and a surface facing
        // down would give a negative value.
        EXPECT_GT(Vector3::dot(hit.normal, turn * f.up), 0.99f) << c.piece;
        ASSERT_NE(hit.sharedMaterial, nullptr) << c.piece;
        EXPECT_EQ(hit.sharedMaterial->name(), c.surface) << c.piece;
        EXPECT_EQ(hit.tag, c.tag) << c.piece;
      }
    // 200 m between origins keeps a cast from hitting the neighbouring piece.
    x += 200;
  }
  // The ramp's kicker: 1.2 m at its top end, a road surface all the way up.
  engine::GameObject& ramp = Place(std::string(TrackPieces::kRoadFolder) + "Ramp", {0, 0, 500});
  engine::RaycastHit hit;
  // The kicker runs from 2 m to 10 m along the ramp. At z = 509.9 the ray is 9.9 m along, 7.9 m up
  // the 8 m kicker, so 1.2 * 7.9 / 8 = 1.185 m is expected.
  ASSERT_TRUE(world().raycast({0, 5, 509.9f}, Vector3::down(), hit, 10, GameLayers::kWheelsMask));
  EXPECT_NEAR(hit.point.y, 1.2f * 7.9f / 8.0f, 0.03f);
  EXPECT_EQ(hit.sharedMaterial->name(), "Road");
  // Half way up the kicker, 4 m of 8, the height is half of 1.2 m.
  ASSERT_TRUE(world().raycast({0, 5, 506}, Vector3::down(), hit, 10, GameLayers::kWheelsMask));
  EXPECT_NEAR(hit.point.y, 0.6f, 0.03f);
  (void)ramp;
}

// Road tops lie at y = 0 and the grass 5 cm lower, so a wheel cast over a road laid on grass meets
// the road first.
TEST_F(TrackPiecesTest, GrassIsAGrassSurfaceJustBelowTheRoad) {
  Place(TrackPieces::kGrass, {});
  engine::RaycastHit hit;
  // The centre and two opposite corners, 1 m inside the edges at 25 m.
  for (Vector3 at : {Vector3{0, 3, 0}, Vector3{24, 3, -24}, Vector3{-24, 3, 24}}) {
    ASSERT_TRUE(world().raycast(at, Vector3::down(), hit, 10, GameLayers::kWheelsMask));
    EXPECT_NEAR(hit.point.y, -0.05f, 0.01f);
    EXPECT_EQ(hit.sharedMaterial->name(), "Grass");
  }
  EXPECT_FALSE(world().raycast({26, 3, 0}, Vector3::down(), hit, 10, GameLayers::kWheelsMask));  // 50 m tiles
}

// The trigger has to be invisible to rays yet still meet the car body, which depends on its layer
// and the collision matrix as much as on the trigger flag.
TEST_F(TrackPiecesTest, CheckpointAndFinishTriggersAreOutOfTheWheelsAndTheRaysWay) {
  for (const char* path : {TrackPieces::kCheckpoint, TrackPieces::kFinish}) {
    engine::GameObject& o = Place(path, {0, 0, 0});
    engine::Transform* trigger = o.transform().find("Trigger");
    ASSERT_NE(trigger, nullptr) << path;
    EXPECT_EQ(trigger->gameObject().layer(), GameLayers::Checkpoints) << path;
    auto* box = trigger->gameObject().getComponent<engine::BoxCollider>();
    ASSERT_NE(box, nullptr) << path;
    EXPECT_TRUE(box->isTrigger()) << path;
    // Looked up by the base type, which covers the checkpoint and the finish in one loop; the
    // concrete types are checked at the end.
    auto* split = trigger->gameObject().getComponent<ITrackFrameTimer>();
    ASSERT_NE(split, nullptr) << path;
    ASSERT_NE(split->_timerText.get(), nullptr) << path;
    EXPECT_EQ(split->_trigger.get(), &trigger->gameObject()) << path;
    EXPECT_EQ(split->GetTimerValueString(), "00:00:00") << path;
    // Neither the suspension (which asks for triggers) nor a default ray sees the trigger.
    engine::RaycastHit hit;
    // The ray runs from y = 5 down to 0.1, stopping short of anything at ground level, so a hit
    // could only come from something standing in the gate.
    EXPECT_FALSE(world().raycast({0, 5, 0}, Vector3::down(), hit, 4.9f, GameLayers::kWheelsMask,
                                 engine::QueryTriggerInteraction::Collide)) << path;
    EXPECT_FALSE(world().raycast({0, 5, 0}, Vector3::down(), hit, 4.9f)) << path;
    // If this pair of layers were ignored, the car would drive through without setting off the
    // trigger.
    EXPECT_FALSE(world().getIgnoreLayerCollision(GameLayers::Checkpoints, GameLayers::CarBody)) << path;
    engine::GameObject::destroyImmediate(&o);
  }
  engine::GameObject& cp = Place(TrackPieces::kCheckpoint, {});
  EXPECT_NE(cp.transform().find("Trigger")->gameObject().getComponent<CheckpointTimer>(), nullptr);
  engine::GameObject& finish = Place(TrackPieces::kFinish, {0, 0, 100});
  EXPECT_NE(finish.transform().find("Trigger")->gameObject().getComponent<Finish>(), nullptr);
}

// Placing the start is enough to set both Instance pointers. The turned, shifted pose shows that
// the spawn point follows its parent.
TEST_F(TrackPiecesTest, TheStartHoldsTheSpawnPointOnTheRoadAndTheCountdownLabel) {
  engine::GameObject& start = Place(TrackPieces::kStart, {10, 0, 20}, Quaternion::euler(0, 90, 0));
  ASSERT_NE(SpawnpointInjecter::Instance.get(), nullptr);
  engine::Transform& spawn = SpawnpointInjecter::Instance->GetSpawnpoint();
  EXPECT_TRUE(spawn.isChildOf(start.transform()));
  // The spawn point sits 0.7 m straight above the start's origin, so the turn leaves x and z at 10
  // and 20.
  EXPECT_LT(Vector3::distance(spawn.position(), {10, 0.7f, 20}), 1e-4f);
  EXPECT_LT(Quaternion::angle(spawn.rotation(), Quaternion::euler(0, 90, 0)), 0.01f);
  ASSERT_EQ(StartRace::Instance.get(), start.getComponent<StartRace>());
  ASSERT_NE(StartRace::Instance->Timer.get(), nullptr);
  EXPECT_EQ(StartRace::Instance->Timer->text, "- : -");
}

// Checks the shape maths against known geometry, without templates or physics.
TEST(TrackMeshes, CentreLinesEndWhereTheirShapeSays) {
  // Worked by hand: a 45 degree arc of radius 25 m ends 25 (1 - cos 45) to the side and 25 sin 45 ahead.
  const TrackMeshes::RoadShape* right = TrackMeshes::Find("meshes/track/CurveR25Right");
  ASSERT_NE(right, nullptr);
  TrackMeshes::Pose exit = TrackMeshes::ExitPose(*right);
  EXPECT_NEAR(exit.position.x, 7.3223f, 1e-3f);
  EXPECT_NEAR(exit.position.z, 17.6777f, 1e-3f);
  EXPECT_NEAR(exit.rotation.eulerAngles().y, 45, 0.01f);
  TrackMeshes::Pose left = TrackMeshes::ExitPose(*TrackMeshes::Find("meshes/track/CurveR25Left"));
  EXPECT_NEAR(left.position.x, -7.3223f, 1e-3f);
  // Angles are read in the range 0 to 360, so a left turn of 45 degrees comes out as 315.
  EXPECT_NEAR(left.rotation.eulerAngles().y, 315, 0.01f);

  // Slopes rise eased: flat at both ends, the full rise at the exit.
  const TrackMeshes::RoadShape& up = *TrackMeshes::Find("meshes/track/SlopeUp");
  EXPECT_NEAR(TrackMeshes::FrameAt(up, up.length).position.y, 3, 1e-4f);
  EXPECT_NEAR(TrackMeshes::FrameAt(up, 0).forward.y, 0, 1e-4f);
  EXPECT_NEAR(TrackMeshes::FrameAt(up, up.length).forward.y, 0, 1e-4f);
  // The easing puts the steepest part in the middle, where the slope must be clearly visible in
  // `forward`.
  EXPECT_GT(TrackMeshes::FrameAt(up, up.length / 2).forward.y, 0.2f);

  // No road top ever dips below its ends' height, where the grass lies: the car would stand on grass.
  for (const TrackMeshes::RoadMesh& m : TrackMeshes::All())
    for (float s = 0; s <= m.shape.length; s += 0.5f) {
      TrackMeshes::Frame f = TrackMeshes::FrameAt(m.shape, s);
      // A piece that falls may go down to its exit: with a rise of -3 the limit is -3, with any
      // positive rise it is 0.
      const float lowEnd = std::min(0.0f, m.shape.rise);
      for (float side : {-1.0f, 1.0f})
        EXPECT_GE((f.position + f.right * (side * TrackMeshes::kRoadWidth / 2)).y, lowEnd - 1e-4f) << m.path << " at " << s;
    }

  // A right-hand bank lifts the left (outer) edge, most in the middle, none at the ends.
  const TrackMeshes::RoadShape& bank = *TrackMeshes::Find("meshes/track/BankedR40Right");
  EXPECT_NEAR(TrackMeshes::FrameAt(bank, 0).right.y, 0, 1e-4f);
  EXPECT_NEAR(TrackMeshes::FrameAt(bank, bank.length).right.y, 0, 1e-4f);
  // The right axis points at the inner, lower side, hence the minus sign. With 12 degrees its y is
  // about -0.208, which over the 12 m width puts the outer edge some 2.5 m above the inner one.
  EXPECT_NEAR(TrackMeshes::FrameAt(bank, bank.length / 2).right.y, -std::sin(12 * 3.14159265f / 180), 1e-4f);
}

// Pieces laid end to end by their exits chain into one route; a closed ring reads as a loop.
TEST_F(TrackPiecesTest, TheRouteChainsTheRoadPiecesOfAScene) {
  // `at` carries the world pose of the last exit to the next piece. Eight arcs of 45 degrees make
  // the full circle, so the last exit falls back on the first entry.
  TrackMeshes::Pose at{{}, Quaternion::identity()};
  const std::string ring = std::string(TrackPieces::kRoadFolder) + "CurveLargeRight";
  float length = 0;
  for (int i = 0; i < 8; ++i) {
    engine::GameObject& o = Place(ring, at.position, at.rotation);
    engine::Transform* exit = o.transform().find(TrackPieces::kExit);
    at = {exit->position(), exit->rotation()};
    // Sums true arc lengths, while the route adds up straight chords between samples and comes out
    // slightly shorter; hence the half metre of tolerance below.
    length += TrackMeshes::Find("meshes/track/CurveR60Right")->length;
  }
  Place(std::string(TrackPieces::kRoadFolder) + "Straight", {500, 0, 500});  // far away: not on the ring
  // The start point lies about 1.2 m from the first piece's entry, which therefore becomes the
  // head of the chain.
  auto route = TrackRoute::FromScene({0, 0.7f, 1});
  ASSERT_TRUE(route);
  EXPECT_TRUE(route->closed());
  EXPECT_EQ(route->pieces(), 8);
  EXPECT_NEAR(route->length(), length, 0.5f);
  // Half way round a ring of radius 60: 120 m to the right, heading back.
  TrackRoute::Sample half = route->At(length / 2);
  EXPECT_NEAR(half.position.x, 120, 0.2f);
  EXPECT_NEAR(half.forward.z, -1, 1e-3f);
  EXPECT_NEAR(half.curvature, 1 / 60.0f, 1e-6f);
  EXPECT_NEAR(route->At(route->length() + 10).position.z, route->At(10).position.z, 1e-3f);  // round again
  // The point is 1 m outside the ring at its far side, so the nearest sample must lie within one
  // step of half the length.
  int nearest = route->Nearest({121, 0, 0});
  EXPECT_NEAR(route->samples()[static_cast<std::size_t>(nearest)].distance, length / 2, TrackRoute::kStep);
  EXPECT_FALSE(TrackRoute::FromScene({300, 0, -300}));  // no road near
}

}  // namespace
