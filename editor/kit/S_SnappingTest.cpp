// Grid, world and object snapping.
#include <gtest/gtest.h>

#include <cmath>

#include "editor/game/GridManager.h"
#include "editor/kit/EditorTestFixture.h"
#include "editor/kit/S_SnapToGrid.h"
#include "editor/kit/S_SnapToObject.h"
#include "editor/kit/S_SnapToObjectPreview.h"
#include "editor/kit/S_SnapToWorld.h"
#include "engine/camera/Camera.h"
#include "engine/physics/Collider.h"

using engine::GameObject;
using engine::Vector3;

TEST(S_SnapToGridTest, GridTargets) {
  struct Case {
    float v;
    float cell;
    float expected;  // NAN: on the grid, nothing to do
  };
  // The quotient decides each case: 25 / 10 is 2.5 and goes to 2, giving 20, while 35 / 10 is 3.5
  // and goes to 4, giving 40. 56.25 / 22.5 is also 2.5, hence 45. 19.9995 lies just below a line,
  // with a fraction near 1, so it is moved, unlike 20.0005.
  const Case cases[] = {
      {14.9f, 10, 10},   {15, 10, 20},           {25, 10, 20},  // exact halves go to the even line
      {35, 10, 40},      {20.0005f, 10, NAN},    // a hair above a line is on it
      {19.9995f, 10, 20}, {50, 22.5f, 45},       {56.25f, 22.5f, 45},
      {0.26f, 0, 0.3f},  // a cell of 0 is 0.1
  };
  for (const Case& c : cases) {
    // Only x is switched on, so the other two axes can neither cause a snap nor hide a missing
    // one.
    auto t = S_SnapToGrid::GridTarget({c.v, 0, 0}, {0, 0, 0}, {c.cell, 10, 10}, {true, false, false}, 0.001f);
    if (std::isnan(c.expected)) {
      EXPECT_FALSE(t) << c.v;
    } else {
      ASSERT_TRUE(t) << c.v;
      EXPECT_NEAR(t->x, c.expected, 1e-4f) << c.v;
    }
  }
  // On x, (13 - 1) / 10 is 1.2, which rounds to 1 and gives 1 + 10 = 11. On z, 0.4 rounds to 0.
  auto offset = S_SnapToGrid::GridTarget({13, 7, 4}, {1, 0, 0}, {10, 10, 10}, {true, false, true}, 0.001f);
  ASSERT_TRUE(offset);
  EXPECT_EQ(*offset, Vector3(11, 7, 0)) << "the offset is the origin; axes switched off keep their value";
}

class SnapSceneTest : public EditorTest {};

TEST_F(SnapSceneTest, StillModeSnapsOnlyAfterAPauseAndTheGridClosesHalfTheGap) {
  GameObject& o = GameObject::create("Box");
  LE_Object& le = o.addComponent<LE_Object>();
  S_SnapToGrid& snap = o.addComponent<S_SnapToGrid>();
  snap.m_snapCondition = S_SnapToGrid::ESnapCondition::WHEN_STILL;
  // The height cell is left at 0 on purpose: start turns it into 0.1, which later takes the height
  // from 4.02 to 4.0.
  snap.m_gridCellSize = {10, 0, 10};
  GridManager& grid = GameObject::create("Grid").addComponent<GridManager>();
  grid.GridMesh = &GameObject::createChild(grid.gameObject(), "Mesh");
  engine_.runFrame();
  EXPECT_EQ(snap.m_gridCellSize.y, 0.1f);
  // Dragged on steadily: never still, never snapped.
  for (int i = 0; i < 30; ++i) {
    // 0.1 units in a frame of 0.02 s is 5 units per second, far over the still limit of 0.001, so
    // the timer goes back to 0 each time.
    o.transform().setPosition({13.0f + 0.1f * static_cast<float>(i), 4.02f, 0});
    engine_.runFrame();
  }
  EXPECT_NEAR(o.transform().position().x, 15.9f, 1e-4f);
  grid.UpdateGridYPos({0, 0, 0}, &o);  // the player edits this object: the grid is at height 0
  // Let go: snapped once 0.2 s have passed without movement (10 frames of 0.02 s).
  engine_.runFrames(9);
  // Nine still frames add up to 0.18 s, just short of the pause.
  EXPECT_NEAR(o.transform().position().x, 15.9f, 1e-4f);
  // Two frames instead of one, so that a float sum landing a hair under 0.2 cannot fail the test.
  engine_.runFrames(2);
  // 15.9 / 10 is 1.59, so the nearest line is 20, not the 10 the drag began near.
  EXPECT_NEAR(o.transform().position().x, 20, 1e-4f);
  EXPECT_NEAR(o.transform().position().y, 4.0f, 1e-4f);
  const float first = grid.transform().position().y;
  engine_.runFrame();
  const float second = grid.transform().position().y;
  EXPECT_NEAR(4.0f - second, (4.0f - first) / 2, 0.05f) << "half the remaining gap each frame";
  (void)le;
}

TEST_F(SnapSceneTest, WorldSnapCadenceSelfExclusionAndHeading) {
  GameObject& ground = GameObject::create("Ground");
  ground.addComponent<engine::BoxCollider>().setSize({100, 1, 100});
  // The box is 1 high and centred at -0.5, so its top lies at height 0.
  ground.transform().setPosition({0, -0.5f, 0});
  // A slope: +x rises 45 degrees.
  GameObject& slope = GameObject::create("Slope");
  slope.addComponent<engine::BoxCollider>().setSize({10, 1, 10});
  slope.transform().setPosition({30, 5, 0});
  slope.transform().setRotation(engine::Quaternion::euler(0, 0, 45));
  GameObject& o = GameObject::create("Crate");
  // Seen from above, this collider is met before the ground, so the snap has to pass over it.
  o.addComponent<engine::BoxCollider>().setSize({1, 1, 1});  // its own collider, on layer 0 too
  S_SnapToWorld& snap = o.addComponent<S_SnapToWorld>();
  o.transform().setPosition({0, 20, 0});
  engine_.runFrame();
  // The counter starts at -1, so the first update does not wait.
  EXPECT_NEAR(o.transform().position().y, 0, 1e-3f) << "snapped in the first frame, not onto itself";
  int snaps = 0;
  for (int i = 0; i < 12; ++i) {
    // Lifted again before every frame, so a low height afterwards can only come from a snap in
    // that frame.
    o.transform().setPosition({0, 20, 0});
    engine::PhysicsWorld::current().syncTransforms();
    engine_.runFrame();
    if (o.transform().position().y < 1) ++snaps;
  }
  // The first snap left the counter at 5, so the loop's 6th and 12th frames snap.
  EXPECT_EQ(snaps, 2) << "one snap every 6 frames";

  // Onto the slope: up follows the normal, the heading is kept about it.
  o.transform().setPosition({30, 20, 0});
  o.transform().setRotation(engine::Quaternion::euler(0, 90, 0));
  engine::PhysicsWorld::current().syncTransforms();
  // Called directly, so the result does not depend on where the frame counter stands.
  ASSERT_TRUE(snap.DoSnap());
  const Vector3 up = o.transform().up();
  const Vector3 normal = engine::Quaternion::euler(0, 0, 45) * Vector3::up();
  EXPECT_NEAR(Vector3::dot(up, normal), 1, 1e-3f);
  // It headed +x; now along +x laid onto the slope.
  const Vector3 heading = (Vector3(1, 0, 0) - normal * Vector3::dot(Vector3(1, 0, 0), normal)).normalized();
  // The expected heading is +x less its part along the normal, about (0.707, 0.707, 0): uphill, as
  // the slope rises towards +x.
  EXPECT_NEAR(Vector3::dot(o.transform().forward(), heading), 1, 1e-3f);
}

namespace {
// A point on a piece with three entries, seen from above.
struct RingScene {
  explicit RingScene(Vector3 at = {0, 0, 0}) {
    point = &GameObject::create("Point").addComponent<S_SnapToObject>();
    point->transform().setPosition(at);
    // A new point starts with one blank entry, which has no resource path and would only log an
    // error when the ring opens.
    point->m_prefabs.clear();
    for (int i = 0; i < 3; ++i) {
      S_SnapToObjectPrefab p;
      p.m_prefabResourcePath = "track/props/Cone";
      point->m_prefabs.push_back(p);
    }
  }
  S_SnapToObject* point;
};
}  // namespace

TEST_F(SnapSceneTest, RingOpensWithTheFadeOneAtATimeAndClosesAnimated) {
  GameObject& camera = GameObject::create("Camera");
  camera.setTag("MainCamera");
  camera.addComponent<engine::Camera>();
  camera.transform().setPosition({0, 50, 0});
  // The camera looks straight down, so the up hint has to be a level direction; world up would run
  // along the view.
  camera.transform().lookAt(Vector3(0, 0, 0), Vector3::forward());
  RingScene a, b({20, 0, 0});
  engine_.runFrame();
  a.point->OnClicked();
  EXPECT_TRUE(a.point->IsPrefabSelectionOpen());
  engine_.runFrames(10);  // 0.2 s of 0.4: half open
  auto angleOf = [&](S_SnapToObject& p, std::size_t i) {
    auto* cam = engine::Camera::main();
    const Vector3 s = cam->worldToScreenPoint(p.transform().position());
    const Vector3 e = cam->worldToScreenPoint(p.m_prefabs[i].m_currentInstance->transform().position());
    float deg = std::atan2(e.y - s.y, e.x - s.x) * engine::math::kRad2Deg;
    // Brings atan2's -120 to 240, yet leaves a value just under 0 alone, so entry 0 compares with
    // 0 and not with 360.
    return deg < -1 ? deg + 360 : deg;
  };
  ASSERT_NE(a.point->m_prefabs[2].m_currentInstance.get(), nullptr);
  EXPECT_NEAR(angleOf(*a.point, 1), 60, 2) << "half of 120 degrees while half open";
  // 25 frames make 0.5 s in all, past the 0.4 s the ring takes to open.
  engine_.runFrames(15);
  EXPECT_EQ(a.point->m_animState, S_SnapToObject::EAnimState::IDLE);
  EXPECT_NEAR(angleOf(*a.point, 0), 0, 1);
  EXPECT_NEAR(angleOf(*a.point, 1), 120, 1);
  EXPECT_NEAR(angleOf(*a.point, 2), 240, 1);
  for (auto& entry : a.point->m_prefabs)
    EXPECT_EQ(entry.m_currentInstance->getComponentInChildren<LE_Object>(true), nullptr) << "a preview is no level object";

  b.point->OpenSelection();
  EXPECT_FALSE(a.point->IsPrefabSelectionOpen()) << "only one ring is open";
  EXPECT_EQ(S_SnapToObject::OpenSelectionPoint(), b.point);
  // Nine frames are 0.18 s of the 0.2 s closing time; the three after them carry it past the end.
  engine_.runFrames(9);
  EXPECT_NE(a.point->m_prefabs[0].m_currentInstance.get(), nullptr) << "still closing";
  engine_.runFrames(3);
  EXPECT_EQ(a.point->m_prefabs[0].m_currentInstance.get(), nullptr) << "closed after 0.2 s";
}

TEST_F(SnapSceneTest, APreviewTapBecomesTheSnapCommandAndItsUndoShowsThePointAgain) {
  GameObject& camera = GameObject::create("Camera");
  camera.setTag("MainCamera");
  camera.addComponent<engine::Camera>();
  camera.transform().setPosition({0, 60, -30});
  camera.transform().lookAt(Vector3(0, 0, 10));
  LE_Object* road = place(kStraight);
  ASSERT_NE(road, nullptr);
  engine_.runFrame();
  S_SnapToObject* end = road->m_objectSnapPoints.at(1).get();
  // The undo below can only bring the point back if using it hides it instead of destroying it.
  ASSERT_TRUE(end->m_isDeactivatedAfterSnap);
  end->OpenSelection();
  // Half a second, so the ring is fully open and its previews are in place before the choice.
  engine_.runFrames(25);
  ASSERT_TRUE(end->IsPrefabSelectionOpen());
  const std::size_t before = objects(kStraight).size();
  // Calling the handler directly leaves out the screen tap, so the test does not depend on where
  // the preview appears.
  ASSERT_TRUE(end->OnEntryClicked(0));  // what a tap on the first preview does
  EXPECT_FALSE(end->IsPrefabSelectionOpen()) << "a placement closes the ring at once";
  EXPECT_EQ(objects(kStraight).size(), before + 1);
  EXPECT_FALSE(end->gameObject().activeSelf()) << "the used point hides";
  EXPECT_EQ(end->SnapCounter(), 1);
  ASSERT_TRUE(mgr().Undo());
  // A frame passes before the count, so that a removal put off until then has taken effect.
  engine_.runFrame();
  EXPECT_EQ(objects(kStraight).size(), before);
  EXPECT_TRUE(end->gameObject().activeSelf()) << "its only piece gone, the point shows again";
  // The count must be back at 0 as well, or the next release would not show the point at the right
  // time.
  EXPECT_EQ(end->SnapCounter(), 0);
}
