// The editor camera's operations, its pivot and framing, and the touch and key devices that drive it.
#include <gtest/gtest.h>

#include <cmath>

#include "editor/kit/EditorControlsFixture.h"
#include "editor/kit/LE_GUI3dObject.h"
#include "editor/kit/LE_LevelEditorMain.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

namespace {
class CameraControlsTest : public EditorControlsTest {
 protected:
  void SetUp() override {
    EditorControlsTest::SetUp();
    auto& editor = GameObject::create("Editor");
    main = &editor.addComponent<LE_LevelEditorMain>();
    main->SetCam(camera);
    // Lets the new components start before a test moves the camera, so their set-up cannot disturb
    // the pose under test.
    engine_.runFrame();
  }
  engine::Transform& cam() { return camera->transform(); }
  LE_LevelEditorMain* main = nullptr;
};
// A NaN would fail the comparisons without saying why; this checks the whole pose for NaN and
// infinity directly.
bool finite(const engine::Transform& t) {
  const Vector3 p = t.position();
  const engine::Quaternion q = t.rotation();
  return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z) && std::isfinite(q.x) && std::isfinite(q.y) &&
         std::isfinite(q.z) && std::isfinite(q.w);
}
}  // namespace

TEST_F(CameraControlsTest, OrthographicMovesAlongTheViewZoomWithinBounds) {
  camera->orthographic = true;
  camera->orthographicSize = 10;
  cam().setPosition({0, 0, 0});
  main->MoveCamera({0, 0, 0}, {0, 0, 960});  // f = 960: size - 960 * 10 / 1920
  EXPECT_FLOAT_EQ(camera->orthographicSize, 5);
  EXPECT_FLOAT_EQ(cam().position().z, 0) << "the forward part zooms, it does not move";
  // From size 5 the same rule would give 5 - 3840 * 5 / 1920 = -5, so the result has to come from
  // the lower bound.
  main->MoveCamera({0, 0, 0}, {0, 0, 3840});
  EXPECT_FLOAT_EQ(camera->orthographicSize, 5) << "never below 5";
  // A backward drag grows the size: 5 + 1000000 * 5 / 1920 is about 2609, which is held at 1000.
  main->MoveCamera({0, 0, 0}, {0, 0, -1.0e6f});
  EXPECT_FLOAT_EQ(camera->orthographicSize, 1000) << "never above 1000";
  // The size is now 1000, so 192 pixels, a tenth of the screen's width, move the camera by 100
  // units.
  main->MoveCamera({0, 0, 0}, {192, 0, 0});
  EXPECT_NEAR(cam().position().x, 192 * 1000.0f / 1920, 1e-3f) << "sideways by the new size per screen width";

  camera->orthographic = false;
  // Back in perspective, where a forward part would move the camera, so an unchanged z shows that
  // the switch works.
  main->IS_CAMERA_MOVEMENT = false;
  main->MoveCamera({0, 0, 0}, {0, 0, 5});
  EXPECT_NEAR(cam().position().z, 0, 1e-4f) << "camera movement switched off";
}

TEST_F(CameraControlsTest, TurnsNeverRollAndStraightDownTurnsOnlyAboutTheRightAxis) {
  cam().setPosition({0, 50, 0});
  cam().setRotation(engine::Quaternion::euler(90, 0, 0));  // straight down
  const Vector3 right = cam().right();
  // The drag has 100 pixels sideways and 20 upwards. Looking straight down, the sideways part must
  // have no effect, so the right axis saved above has to survive the turn.
  main->RotateCamera({960, 540, 0}, {1060, 560, 0});
  EXPECT_TRUE(finite(cam()));
  EXPECT_NEAR(Vector3::dot(cam().right(), right), 1, 1e-4f) << "the right axis stays: a turn about it only";
  EXPECT_LT(cam().forward().y, -0.01f) << "still looking down, turned";
  // Together with the check above this proves a real tilt: the view has left the vertical but has
  // not come up to the horizon.
  EXPECT_GT(cam().forward().y, -0.9999f);

  cam().setRotation(engine::Quaternion::euler(30, 20, 0));
  // Twenty drags of growing width add up, so even a small roll in each one would show in the sum.
  // The right axis stays level, with y at 0, only when there is none.
  for (int i = 0; i < 20; ++i) main->RotateCamera({900, 500, 0}, {930 + i, 470, 0});
  EXPECT_NEAR(cam().right().y, 0, 1e-4f) << "no roll";
  EXPECT_TRUE(finite(cam()));

  const engine::Quaternion before = cam().rotation();
  main->RotateCamera({500, 500, 0}, {500, 500, 0});
  // Compared for equality and not for nearness: a drag of zero length must leave the rotation as
  // it was.
  EXPECT_EQ(cam().rotation(), before) << "no drag, no turn";
}

TEST_F(CameraControlsTest, OrbitKeepsThePivotInViewAndThePivotStaysAheadOnTheAxis) {
  cam().setPosition({0, 10, -30});
  cam().lookAt(Vector3(0, 0, 0));
  main->SetCamPivot({0, 0, 0});
  main->RotateCameraAroundPivot({960, 540, 0}, {1160, 600, 0});
  // The camera starts at (0, 10, -30), so its distance to the pivot is the root of 100 + 900,
  // about 31.62, and an orbit must not change it.
  EXPECT_NEAR(Vector3::distance(cam().position(), {0, 0, 0}), std::sqrt(1000.0f), 1e-2f);
  // A dot product of 1 means the pivot is still at the centre of the view.
  EXPECT_NEAR(Vector3::dot(cam().forward(), (Vector3(0, 0, 0) - cam().position()).normalized()), 1, 1e-4f);

  // Pivot upkeep: behind the camera it comes forward; beside the view axis it moves onto it.
  cam().setPosition({0, 0, 0});
  cam().setRotation(engine::Quaternion::identity());
  main->SetCamPivot({0, 0, -4});
  main->UpdateCameraPivotPoint();
  // The pivot was 4 units behind the camera; it is expected 1.5 + 4 = 5.5 units ahead.
  EXPECT_NEAR(main->CamPivot().z, 1.5f + 4, 1e-4f);
  main->SetCamPivot({3, 0, 20});
  main->UpdateCameraPivotPoint();
  // The offset of 3 beside the axis is dropped while the depth of 20 is kept.
  EXPECT_NEAR(main->CamPivot().x, 0, 1e-4f);
  EXPECT_NEAR(main->CamPivot().z, 20, 1e-4f);
}

TEST_F(CameraControlsTest, FocusingAnObjectWithoutRenderersFramesAThreeMetreBoxFromNineMetres) {
  auto& thing = GameObject::create("Thing");
  auto& le = thing.addComponent<LE_Object>();
  thing.transform().setPosition({10, 0, 0});
  // Starting 40 units away, the camera can reach the expected 9 only through Focus.
  cam().setPosition({10, 0, -40});
  LE_GUI3dObject* gui = main->ObjectGUI();
  ASSERT_NE(gui, nullptr);
  // Set directly, without a click, so the test covers the framing alone.
  gui->m_selectedObject = &le;
  gui->Focus();
  EXPECT_NEAR(Vector3::distance(cam().position(), {10, 0, 0}), 9, 1e-3f);
  // The pivot moves to the object as well, so a following orbit turns about what was focused.
  EXPECT_EQ(main->CamPivot(), Vector3(10, 0, 0));
}

TEST_F(CameraControlsTest, KeysFlyWithAccelerationAfterAWhileAndShiftMultiplies) {
  settings->MovementSpeed = 10;
  // With frames of 0.02 s this is five frames of flight before the speed starts to grow.
  settings->TimeBeforeAcceleration = 0.1f;
  settings->AccelerationFactorPerFrame = 50;
  auto* keyboard = LE_InputDeviceKeyboard::Instance();
  // On failure the first logged error is printed, as it may say why the device is missing.
  ASSERT_NE(keyboard, nullptr) << (errors.empty() ? "" : errors.front());
  cam().setPosition({0, 0, 0});
  cam().setRotation(engine::Quaternion::identity());
  auto& keys = engine::InputSystem::current().addDevice<engine::Keyboard>();
  keys.setKey("w", true);
  engine_.runFrame();
  // One frame at speed 10 covers 0.2 units, with no acceleration yet.
  EXPECT_NEAR(cam().position().z, 10 * 0.02f, 1e-4f);
  // The key has now been down for eleven frames, 0.22 s, well past the 0.1 s limit.
  engine_.runFrames(10);
  EXPECT_GT(keyboard->m_acceleration, 0) << "past 0.1 s of flight the speed grows";
  keys.setKey("w", false);
  // Releasing the key clears both the speed gained and the time flown, so the next flight starts
  // slowly again.
  engine_.runFrame();
  EXPECT_EQ(keyboard->m_acceleration, 0);
  EXPECT_EQ(keyboard->m_movingTime, 0);
  keys.setKey("leftShift", true);
  keys.setKey("e", true);
  // Measured as a difference over a single frame. The acceleration was just reset, so the shift
  // factor is the only thing that can raise the step above 0.2.
  const float y = cam().position().y;
  engine_.runFrame();
  EXPECT_NEAR(cam().position().y - y, 10 * 0.02f * settings->MovementAdditionalSpeed, 1e-3f);
}

namespace {
// Sets the touch device between a screen with one button and a recording handler, so a test sees
// exactly which camera calls a finger causes, without a camera that moves.
class TouchDeviceTest : public EditorControlsTest {
 protected:
  void SetUp() override {
    EditorControlsTest::SetUp();
    auto& canvas = GameObject::create("Canvas");
    canvas.addComponent<engine::Canvas>();
    canvas.addComponent<engine::GraphicRaycaster>();
    canvas.addComponent<engine::RectTransform>();
    auto& button = GameObject::create("Button");
    button.transform().setParent(&canvas.transform());
    auto& r = button.addComponent<engine::RectTransform>();
    r.anchorMin = r.anchorMax = {0, 0};
    // Centred on (100, 100), the button covers 0 to 200 on both axes; the tests that mean to touch
    // the level start well outside it.
    r.sizeDelta = {200, 200};
    r.anchoredPosition = {100, 100};  // the lower left corner
    button.addComponent<engine::Image>();
    button.addComponent<engine::Button>();
    device = &GameObject::create("Touch").addComponent<LE_InputDeviceTouchscreen>();
    device->m_inputHandler = &handler;
    engine_.runFrame();
  }
  RecordingHandler handler;
  LE_InputDeviceTouchscreen* device = nullptr;
};
}  // namespace

TEST_F(TouchDeviceTest, ADragFromTheLevelTurnsTheCameraAndResumesWithoutAJump) {
  touches->beginTouch(0, {1000, 500});
  engine_.runFrame();
  touches->moveTouch(0, {1010, 500});
  engine_.runFrame();
  // One call per frame with the finger down, even in the first frame, where nothing has moved yet.
  ASSERT_EQ(handler.rotations.size(), 2u);
  EXPECT_EQ(handler.rotations[0].first, handler.rotations[0].second) << "the first frame starts the drag";
  // The finger went from 1000 to 1010, so the target is 1010 - (1000 - 1010) = 1020: the last step
  // is carried on ahead of the finger.
  EXPECT_EQ(handler.rotations[1].second, Vector3(1020, 500, 0)) << "to p - (prev - p)";
  EXPECT_EQ(handler.actions, 2);
  touches->endTouch(0);
  // Frames without a finger end the drag. Otherwise the way from (1010, 500) to (400, 800) would
  // count as one large movement.
  engine_.runFrames(3);
  touches->beginTouch(0, {400, 800});
  engine_.runFrame();
  EXPECT_EQ(handler.rotations.back().first, handler.rotations.back().second) << "a new drag after a pause: no jump";

  LevelEditorControlsManager::InversedX = true;
  touches->moveTouch(0, {410, 800});
  engine_.runFrame();
  // Without inversion the target would be 410 + 10 = 420; flipped, it is 410 - 10 = 400. The
  // vertical part is 0 here, so y stays 800.
  EXPECT_EQ(handler.rotations.back().second, Vector3(400, 800, 0)) << "inverted: the drag's horizontal part flips";
}

TEST_F(TouchDeviceTest, AFingerOnTheInterfaceOrThreeFingersTurnNothing) {
  touches->beginTouch(0, {100, 100});  // on the button
  engine_.runFrame();
  touches->moveTouch(0, {900, 600});  // then over the level
  // What counts is where the touch began: a finger that started on the button stays with the
  // interface even after it slides over the level.
  engine_.runFrames(2);
  EXPECT_TRUE(handler.rotations.empty());
  EXPECT_EQ(handler.actions, 0);
  // Lifted so that the three touches below begin anew, away from the button.
  touches->endTouch(0);
  engine_.runFrame();

  touches->beginTouch(0, {900, 500});
  touches->beginTouch(1, {1000, 500});
  touches->beginTouch(2, {1100, 500});
  engine_.runFrame();
  // One finger moves while three are down, which would be a drag if the number of fingers were
  // ignored.
  touches->moveTouch(0, {950, 520});
  engine_.runFrame();
  EXPECT_TRUE(handler.rotations.empty()) << "three fingers";

  // Only the first finger remains, and it started on the level, so the block is what now has to
  // prevent a turn.
  touches->endTouch(1);
  touches->endTouch(2);
  LE_InputDeviceTouchscreen::SetBlocked(true);
  touches->moveTouch(0, {980, 520});
  engine_.runFrame();
  EXPECT_TRUE(handler.rotations.empty()) << "blocked while another component drags";
  EXPECT_FALSE(handler.cursor.empty()) << "the cursor still follows";
}
