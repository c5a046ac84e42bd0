/*
 * Checks the axis widget from creation to tap, using the camera and touchscreen of the shared
 * controls fixture. The template is registered for each test, and a gizmo needs at least one frame
 * before its layout can be checked, because start computes it. Axis and projection switches are
 * called directly and checked on the camera at once, while the last test sends a real touch
 * through the detectors.
 */
#include "editor/kit/CPG_CameraPerspectiveGizmo.h"

#include <gtest/gtest.h>

#include <cmath>

#include "editor/kit/EditorControlsFixture.h"

using engine::GameObject;
using engine::Vector3;

namespace {
class GizmoTest : public EditorControlsTest {
 protected:
  void SetUp() override {
    EditorControlsTest::SetUp();
    CPG_CameraPerspectiveGizmo::RegisterTemplate();
  }
  void TearDown() override {
    // The template registry is global and would otherwise carry this registration into the next
    // test.
    engine::Templates::clear();
    EditorControlsTest::TearDown();
  }
};
}  // namespace

TEST_F(GizmoTest, CreationNeedsACameraAndItsTemplate) {
  EXPECT_EQ(CPG_CameraPerspectiveGizmo::Create(nullptr, 30), nullptr);
  EXPECT_EQ(errors.back(), "CPG_CameraPerspectiveGizmo: Create: p_targetCamera is null!");
  // The camera is valid in the next call, so the missing template is the only reason left for
  // nullptr.
  engine::Templates::clear();
  EXPECT_EQ(CPG_CameraPerspectiveGizmo::Create(camera, 30), nullptr);
}

TEST_F(GizmoTest, ItsCameraSeesOnlyItsLayerInACornerViewport) {
  CPG_CameraPerspectiveGizmo* gizmo = CPG_CameraPerspectiveGizmo::Create(camera, 30);
  ASSERT_NE(gizmo, nullptr);
  // The viewport, the layers and the mask are set in start, not in Create.
  engine_.runFrame();
  engine::Camera* own = gizmo->OwnCamera();
  ASSERT_NE(own, nullptr);
  const float w = 0.1f / (1920.0f / 1080.0f), h = 0.1f;
  EXPECT_NEAR(own->rect().width, w, 1e-5f);
  EXPECT_NEAR(own->rect().height, h, 1e-5f);
  EXPECT_NEAR(own->rect().x, 0.85f - w / 2, 1e-5f) << "centred on the relative position";
  EXPECT_NEAR(own->rect().y, 0.85f - h / 2, 1e-5f);
  EXPECT_EQ(own->cullingMask, 1u << 30);
  EXPECT_EQ(gizmo->gameObject().layer(), 30);
  // The children include the camera's object as well as the seven parts.
  for (engine::Transform* part : gizmo->transform().children()) EXPECT_EQ(part->gameObject().layer(), 30);

  // A tilted and turned view, so a camera that copied just one of the angles would fail.
  camera->transform().setRotation(engine::Quaternion::euler(20, 40, 0));
  engine_.runFrame();
  EXPECT_EQ(own->transform().rotation(), camera->transform().rotation());
  EXPECT_NEAR(Vector3::distance(own->transform().localPosition(), camera->transform().forward() * -5.2f), 0, 1e-4f);

  // The raw pointer cannot tell whether the gizmo still exists; the Ptr turns empty when it is
  // destroyed.
  engine::Ptr<CPG_CameraPerspectiveGizmo> alive(gizmo);
  GameObject::destroy(camera->gameObject());
  engine_.runFrames(2);
  EXPECT_FALSE(alive) << "lost its camera: gone";
}

TEST_F(GizmoTest, AxisViewsKeepTheDistanceAboveTheMinimumAndStayFinite) {
  CPG_CameraPerspectiveGizmo* gizmo = CPG_CameraPerspectiveGizmo::Create(camera, 30);
  ASSERT_NE(gizmo, nullptr);
  engine::Transform& t = camera->transform();
  const struct {
    float from;
    // At 40 the distance is kept and at 5 it is raised to the minimum of 15. At 0 the camera sits
    // on the pivot itself: the distance is taken as 1 and then raised to 15.
    float expected;
  } distances[] = {{40, 40}, {5, 15}, {0, 15}};
  for (const auto& c : distances) {
    t.setPosition({0, 0, -c.from});
    gizmo->ToogleAxis({1, 0, 0});
    EXPECT_NEAR(t.position().x, c.expected, 1e-3f) << c.from;
    // The dot product is 1 only when the camera faces exactly back along -x, towards the pivot.
    EXPECT_NEAR(Vector3::dot(t.forward(), {-1, 0, 0}), 1, 1e-4f);
  }
  // Looking straight up or down is the hard case for lookAt, since the view direction is parallel
  // to the world's up axis and a plain cross product would be 0.
  for (auto type : {CPG_CameraPerspectiveGizmo::EButtonTypes::Y_POS, CPG_CameraPerspectiveGizmo::EButtonTypes::Y_NEG}) {
    gizmo->ReportClick(type);
    const engine::Quaternion q = t.rotation();
    EXPECT_TRUE(std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w));
    EXPECT_NEAR(std::abs(t.forward().y), 1, 1e-4f) << "looks straight along y";
  }
}

TEST_F(GizmoTest, OrthoToggleMovesByTheOffsetAndRaisesItsEvents) {
  CPG_CameraPerspectiveGizmo* gizmo = CPG_CameraPerspectiveGizmo::Create(camera, 30);
  ASSERT_NE(gizmo, nullptr);
  // The default offset is 0, which would hide the movement checked below.
  gizmo->m_orthoOffset = 50;
  std::vector<std::string> heard;
  gizmo->m_onBeforeSwitchToOrthographic.subscribe([&](CPG_CameraPerspectiveGizmo&) { heard.push_back("before ortho"); });
  gizmo->m_onAfterSwitchToOrthographic.subscribe([&](CPG_CameraPerspectiveGizmo&) { heard.push_back("after ortho"); });
  gizmo->m_onBeforeSwitchToPerspective.subscribe([&](CPG_CameraPerspectiveGizmo&) { heard.push_back("before persp"); });
  gizmo->m_onAfterSwitchToPerspective.subscribe([&](CPG_CameraPerspectiveGizmo&) { heard.push_back("after persp"); });
  camera->transform().setPosition({0, 0, 0});
  gizmo->ReportClick(CPG_CameraPerspectiveGizmo::EButtonTypes::TOGGLE_ORTHO);
  EXPECT_TRUE(camera->orthographic);
  EXPECT_NEAR(camera->transform().position().z, -50, 1e-4f) << "backs off into the orthographic view";
  gizmo->ToggleOrtho();
  EXPECT_FALSE(camera->orthographic);
  EXPECT_NEAR(camera->transform().position().z, 0, 1e-4f);
  EXPECT_EQ(heard, (std::vector<std::string>{"before ortho", "after ortho", "before persp", "after persp"}));
}

TEST_F(GizmoTest, ATapOnAPartOfTheWidgetTurnsTheCamera) {
  CPG_CameraPerspectiveGizmo* gizmo = CPG_CameraPerspectiveGizmo::Create(camera, 30);
  ASSERT_NE(gizmo, nullptr);
  camera->transform().setPosition({0, 0, -40});
  // The parts add their click detectors in their own start, so frames must pass before the touch.
  engine_.runFrames(2);
  GameObject* xPart = nullptr;
  for (engine::Transform* part : gizmo->transform().children())
    if (part->gameObject().name() == "X+") xPart = &part->gameObject();
  ASSERT_NE(xPart, nullptr);
  // Projected through the widget's camera, because the part sits far below the level and the main
  // camera does not show it there.
  const Vector3 s = gizmo->OwnCamera()->worldToScreenPoint(xPart->transform().position());
  touches->beginTouch(0, {s.x, s.y});
  // The press and the release fall in separate frames, so the detector can see both.
  engine_.runFrame();
  touches->endTouch(0);
  engine_.runFrame();
  // The camera began 40 from the pivot, above the minimum of 15, so the distance carries over to
  // x.
  EXPECT_NEAR(camera->transform().position().x, 40, 1e-3f) << "the camera looks along -x from +x";
}
