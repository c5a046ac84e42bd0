// The edit handle's grips worked by a finger.
#include <gtest/gtest.h>

#include "core/input/CommonNewInput.h"
#include "editor/kit/EditorTestFixture.h"
#include "editor/kit/LE_InputDevices.h"
#include "editor/kit/LE_ObjectEditHandle.h"
#include "engine/camera/Camera.h"
#include "engine/input/InputSystem.h"

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

namespace {
// Adds a touchscreen and a main camera to the editor fixture, which is what the handle needs to
// turn finger positions into grips.
class HandleTouchTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    touches = &engine::InputSystem::current().addDevice<engine::Touchscreen>();
    GameObject::create("input").addComponent<CommonNewInput>();
    auto& cam = GameObject::create("Camera");
    cam.setTag("MainCamera");
    camera = &cam.addComponent<engine::Camera>();
    // About 42.4 m from the origin, so a target there has grips about 5.1 m out with a radius of
    // about 1.7 m.
    cam.transform().setPosition({0, 30, -30});
    cam.transform().lookAt(Vector3(0, 0, 0));
    // The flag is static and could carry over from an earlier test.
    LE_InputDeviceTouchscreen::BlockedRotation = false;
  }
  Vector2 screen(Vector3 w) const {
    const Vector3 s = camera->worldToScreenPoint(w);
    return {s.x, s.y};
  }
  // Repeats the formula of GripAt() to get the centre of a grip; the two must change together.
  Vector3 grip(LE_ObjectEditHandle& h, int axis) const {
    const Vector3 at = h.m_target->transform().position();
    return at + h.AxisDirection(axis) * (LE_ObjectEditHandle::kGripArm * Vector3::distance(camera->transform().position(), at));
  }
  // The handle reads touches once a frame, so the landing, each step and the release get a frame
  // of their own. With 0 steps this is a tap.
  void drag(Vector2 from, Vector2 to, int steps) {
    touches->beginTouch(0, from);
    engine_.runFrame();
    for (int i = 1; i <= steps; ++i) {
      touches->moveTouch(0, Vector2::lerp(from, to, static_cast<float>(i) / static_cast<float>(steps)));
      engine_.runFrame();
    }
    touches->endTouch(0);
    engine_.runFrame();
  }
  engine::Touchscreen* touches = nullptr;
  engine::Camera* camera = nullptr;
};
}  // namespace

TEST_F(HandleTouchTest, AFingerOnAGripMovesAlongItsAxisAndTheMoveIsOneUndoableStep) {
  LE_Object* cone = place(kCone);
  ASSERT_NE(cone, nullptr);
  gui->SelectObject(cone);
  ui->OnObjectEditModeBtn(static_cast<int>(LE_EObjectEditMode::MOVE));
  engine_.runFrame();
  LE_ObjectEditHandle* handle = cone->EditHandle();
  ASSERT_NE(handle, nullptr);
  const Vector3 start = cone->transform().position();
  const Vector3 g = grip(*handle, 0);
  EXPECT_EQ(handle->GripAt(screen(g)), 0);

  // A tap on the grip: nothing moves, the selection stays.
  drag(screen(g), screen(g), 0);
  // (Only x and z: the cone's body settles on its own.)
  EXPECT_FLOAT_EQ(cone->transform().position().x, start.x);
  EXPECT_FLOAT_EQ(cone->transform().position().z, start.z);
  EXPECT_EQ(gui->SelectedObject(), cone);

  // Moves the finger over the screen distance of 3 m in six steps. Only the part of the movement
  // along the axis is compared, so the body's settling across it does not matter.
  drag(screen(g), screen(g + handle->AxisDirection(0) * 3), 6);
  const Vector3 moved = cone->transform().position() - start;
  EXPECT_NEAR(Vector3::dot(moved, handle->AxisDirection(0)), 3, 0.05f) << "the metres the finger covered along x";
  EXPECT_FALSE(LE_InputDeviceTouchscreen::BlockedRotation) << "the camera turns again once the finger is up";
  EXPECT_EQ(gui->SelectedObject(), cone);
  // A single undo has to take back all six steps together.
  ASSERT_TRUE(mgr().Undo());
  EXPECT_NEAR(Vector3::dot(cone->transform().position() - start, handle->AxisDirection(0)), 0, 1e-3f) << "one step back";
}
