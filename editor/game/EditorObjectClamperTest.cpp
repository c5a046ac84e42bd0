#include "editor/game/EditorObjectClamper.h"

#include <gtest/gtest.h>

#include "core/data/Zelm.h"
#include "core/services/ObjectsHolderScript.h"
#include "editor/game/GridManager.h"
#include "editor/game/PlacementLimiter.h"
#include "editor/kit/LE_GUI3dObject.h"
#include "editor/kit/LE_Object.h"
#include "editor/kit/S_SnapToGrid.h"
#include "engine/base/Log.h"
#include "engine/camera/Camera.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"

using engine::GameObject;
using engine::Vector3;

namespace {

class PlacementBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::setEcho(false);
    EditorObjectClamper::Reset();
    gui = &GameObject::create("LE_GUI3dObject").addComponent<LE_GUI3dObject>();
  }
  void TearDown() override { engine::Log::setEcho(true); }

  // A level object at `at`, with grid snapping of that cell and clamp borders when cell is given.
  GameObject& object(Vector3 at, std::optional<Vector3> cell = std::nullopt, Vector3 borders = {0, 0, 0}) {
    GameObject& go = GameObject::create("Piece");
    go.addComponent<LE_Object>();
    if (cell) {
      auto& grid = go.addComponent<S_SnapToGrid>();
      grid.m_gridCellSize = *cell;
      grid.GridClampBorders = borders;
    }
    go.transform().setPosition(at);
    return go;
  }

  engine::Engine engine;
  LE_GUI3dObject* gui = nullptr;
};

TEST_F(PlacementBoxTest, OnePositionIsClampedWithTheObjectsCellAndBorders) {
  struct Case {
    const char* what;
    Vector3 cell, borders;
    bool multiple;
    Vector3 to, expected;
  };
  const Case cases[] = {
      {"x past the side: W - c + b", {4, 4, 4}, {1, 0, 1}, false, {600, 200, 0}, {517, 200, 0}},
      {"a group ignores the borders", {4, 4, 4}, {1, 0, 1}, true, {600, 200, 0}, {516, 200, 0}},
      {"the far side: c - W - b", {4, 4, 4}, {1, 0, 1}, false, {-600, 200, -600}, {-517, 200, -517}},
      {"below the floor: +YDown, not -YDown", {4, 4, 4}, {1, 5, 1}, false, {0, 100, 0}, {0, 150, 0}},
      {"above: YUp - c, borders never widen y", {4, 4, 4}, {1, 5, 1}, false, {0, 400, 0}, {0, 296, 0}},
      {"inside stays", {4, 4, 4}, {1, 0, 1}, false, {10, 170, -20}, {10, 170, -20}},
  };
  for (const Case& c : cases) {
    gui->MultipleSelection = c.multiple;
    GameObject& go = object({0, 200, 0}, c.cell, c.borders);
    EXPECT_EQ(EditorObjectClamper::ClampNewPosition(go, c.to), c.expected) << c.what;
    EXPECT_EQ(EditorObjectClamper::GridCellSize, c.cell) << c.what;
    EXPECT_EQ(EditorObjectClamper::GridClamp, c.multiple ? Vector3(0, 0, 0) : c.borders) << c.what;
  }
}

TEST_F(PlacementBoxTest, AnObjectWithoutGridKeepsTheLastCellAndAnEmptyIntervalGivesTheLowerBound) {
  GameObject& snapped = object({0, 200, 0}, Vector3{4, 4, 4}, {1, 0, 1});
  EditorObjectClamper::ClampNewPosition(snapped, {0, 200, 0});
  GameObject& plain = object({0, 200, 0});
  EXPECT_EQ(EditorObjectClamper::ClampNewPosition(plain, {600, 200, 0}).x, 517) << "the cell and borders clamped last";

  auto& limiter = GameObject::create("Limiter").addComponent<PlacementLimiter>();
  limiter.GridPlacementWidth = 2;  // the cell (4) is wider than the box: [2, -1] on x
  limiter.GridPlacementYUp = 100;  // below YDown: [150, 96] on y
  // Below both bounds the lower one wins; above both, the upper one.
  EXPECT_EQ(EditorObjectClamper::ClampNewPosition(snapped, {-50, 120, 0}), Vector3(4 - 2 - 1, 150, 0));
  EXPECT_EQ(EditorObjectClamper::ClampNewPosition(snapped, {50, 400, 0}), Vector3(2 - 4 + 1, 96, 0));
}

TEST_F(PlacementBoxTest, OutsideTheGridMeansMoreThanTwoUnitsOut) {
  struct Case {
    Vector3 at;
    bool outside;
  };
  for (Case c : {Case{{0, 147.9f, 0}, true}, Case{{0, 148, 0}, false}, Case{{0, 302, 0}, false},
                 Case{{0, 302.1f, 0}, true}, Case{{522, 200, 0}, false}, Case{{-522.5f, 200, 0}, true},
                 Case{{0, 200, 522.5f}, true}, Case{{0, 200, -522}, false}}) {
    GameObject& go = object(c.at);
    EXPECT_EQ(EditorObjectClamper::OutsideTheGrid(go), c.outside) << c.at.x << " " << c.at.y << " " << c.at.z;
  }
}

TEST_F(PlacementBoxTest, AGroupStopsAxisByAxisWhenAMemberReachesTheBox) {
  GameObject& parent = object({-500, 200, 0}, Vector3{4, 4, 4});
  GameObject& member = object({-516, 200, 10}, Vector3{4, 4, 4});
  auto* parentObject = parent.getComponent<LE_Object>();
  parentObject->Children = {member.getComponent<LE_Object>()};
  gui->MultipleSelection = true;
  gui->ParentObject = parentObject;

  const Vector3 left{-2, 0, 3};
  Vector3 r = EditorObjectClamper::GetClampedPos(parent, left, parent.transform().position() + left);
  EXPECT_EQ(r, Vector3(-500, 200, 3)) << "the left-most member at the box: x stays, z moves";

  const Vector3 right{2, 0, 3};
  r = EditorObjectClamper::GetClampedPos(parent, right, parent.transform().position() + right);
  EXPECT_EQ(r, Vector3(-498, 200, 3)) << "away from the side nothing stops";

  // A member that went away is skipped.
  GameObject::destroyImmediate(&member);
  r = EditorObjectClamper::GetClampedPos(parent, left, parent.transform().position() + left);
  EXPECT_EQ(r, Vector3(-502, 200, 3));
}

class GridTest : public PlacementBoxTest {
 protected:
  void SetUp() override {
    PlacementBoxTest::SetUp();
    GameObject::create("Holder").addComponent<ObjectsHolderScript>();
    auto& cam = GameObject::create("Camera");
    camera = &cam.addComponent<engine::Camera>();
    GameObject& plane = GameObject::create("Grid");
    GameObject::createChild(plane, "GridMesh");
    grid = &plane.addComponent<GridManager>();
    grid->_camera = camera;
    plane.setActive(false);
  }
  bool shown() const { return grid->gameObject().activeSelf(); }
  float height() const { return grid->transform().position().y; }

  engine::Camera* camera = nullptr;
  GridManager* grid = nullptr;
};

TEST_F(GridTest, TheGridFollowsTheObjectsHeightWithinItsOwnBounds) {
  EXPECT_EQ(grid->GridMesh.get()->name(), "GridMesh");
  struct Case {
    float objectY, gridY;
  };
  for (Case c : {Case{120, 120}, Case{400, 300}, Case{-300, -150}, Case{-150, -150}}) {
    grid->gameObject().setActive(false);
    GameObject& go = object({5, c.objectY, 5});
    grid->UpdateGridYPos(go.transform().position(), &go);
    EXPECT_EQ(height(), c.gridY) << c.objectY;
    EXPECT_TRUE(grid->ObjectSelected());
    EXPECT_EQ(grid->GetCurrentObject(), &go);
    EXPECT_FALSE(shown()) << "shown one frame later";
    engine.runFrame();
    EXPECT_TRUE(shown());
  }
}

TEST_F(GridTest, ADragBelowTheCameraCutsToMultiplesOfSix) {
  struct Case {
    float cameraY, gridY;
  };
  for (Case c : {Case{80, 30}, Case{90, 36}, Case{-300, -150}, Case{400, 300}}) {
    camera->transform().setPosition({0, c.cameraY, 0});
    grid->UpdateGridYPosByCamera();
    EXPECT_EQ(height(), c.gridY) << c.cameraY;
    EXPECT_TRUE(shown()) << "at once";
  }
  EXPECT_EQ(GridManager::ClosestNumber(57, 6), 54);
  EXPECT_EQ(GridManager::ClosestNumber(-57, 6), -54);
}

TEST_F(GridTest, AnEmptyLevelShowsTheGridAtTheOriginUntilAnObjectOrADragComes) {
  grid->transform().setPosition({0, 40, 0});
  grid->UpdateGrid();
  EXPECT_EQ(height(), 0);
  engine.runFrame();
  EXPECT_TRUE(shown());

  grid->gameObject().setActive(false);
  grid->StartDrag = true;
  grid->UpdateGrid();
  engine.runFrame();
  EXPECT_FALSE(shown()) << "a drag runs";
  grid->StartDrag = false;

  object({0, 200, 0});
  grid->transform().setPosition({0, 40, 0});
  grid->UpdateGrid();
  engine.runFrame();
  EXPECT_FALSE(shown()) << "the level has an object";
  EXPECT_EQ(height(), 40);
}

TEST_F(GridTest, SelectionAndDragEndsHideTheGridOnlyWhenNothingHoldsIt) {
  GameObject& go = object({0, 200, 0});
  grid->UpdateGridYPos({0, 200, 0}, &go);
  engine.runFrame();
  grid->DisableGrid(false);
  EXPECT_TRUE(shown()) << "a drag's end leaves the grid of a selected object";

  grid->StartDrag = true;
  grid->SelectedNothing();
  EXPECT_TRUE(shown()) << "a drag keeps it";
  EXPECT_TRUE(grid->ObjectSelected());

  grid->DisableGrid(false);
  EXPECT_FALSE(grid->StartDrag);
  grid->SelectedNothing();
  EXPECT_FALSE(shown());
  EXPECT_FALSE(grid->ObjectSelected());

  grid->DisableGrid(true);
  EXPECT_TRUE(shown()) << "told to ignore the selection, it shows";
  grid->DisableGrid(false);
  EXPECT_FALSE(shown()) << "nothing selected: the drag's end hides it";
}

TEST_F(PlacementBoxTest, TheUnconnectedDropCheckRefusesFarHits) {
  std::string message;
  EXPECT_TRUE(PlacementLimiter::IsDropInBounds({100, 0, -100}, message));
  EXPECT_EQ(message, "");
  EXPECT_FALSE(PlacementLimiter::IsDropInBounds({100.5f, 0, 0}, message));
  EXPECT_EQ(message, "Object is out of bounds!");
  message = "max. # reached!";
  EXPECT_FALSE(PlacementLimiter::IsDropInBounds({0, 0, -101}, message));
  EXPECT_EQ(message, "max. # reached!\nObject is out of bounds!");
}

}  // namespace
