/*
 * Drives the detector through whole engine frames with simulated touches on disabled sphere
 * colliders, and counts the clicks that come out. The fixture sets up a camera at z = -20 and an
 * interface panel in a corner; ball makes a counted target, screen projects a world point to
 * pixels, and tap plays a touch over three frames.
 */
#include "editor/kit/UtilityClickTouchDetector.h"

#include <gtest/gtest.h>

#include "editor/kit/EditorControlsFixture.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

namespace {
class ClickDetectorTest : public EditorControlsTest {
 protected:
  void SetUp() override {
    EditorControlsTest::SetUp();
    camera->transform().setPosition({0, 0, -20});
    // A panel of the interface over the lower left corner.
    auto& canvas = GameObject::create("Canvas");
    canvas.addComponent<engine::Canvas>();
    canvas.addComponent<engine::GraphicRaycaster>();
    canvas.addComponent<engine::RectTransform>();
    auto& panel = GameObject::create("Panel");
    panel.transform().setParent(&canvas.transform());
    auto& r = panel.addComponent<engine::RectTransform>();
    // Both anchors sit in the canvas's lower left corner, so position and size are measured from
    // there.
    r.anchorMin = r.anchorMax = {0, 0};
    r.sizeDelta = {400, 400};
    r.anchoredPosition = {200, 200};
    panel.addComponent<engine::Image>();
  }
  // A disabled sphere at `at`, counting its clicks.
  UtilityClickTouchDetector& ball(Vector3 at, float radius, int& clicks) {
    auto& go = GameObject::create("Ball");
    go.transform().setPosition(at);
    auto& sphere = go.addComponent<engine::SphereCollider>();
    sphere.setRadius(radius);
    // Disabled on purpose: the hit must come from the sphere's own shape, not from the physics
    // world.
    sphere.setEnabled(false);
    auto& d = go.addComponent<UtilityClickTouchDetector>();
    // The counter is captured by reference, so it has to outlive the detector's last click.
    d.m_onClick.subscribe([&clicks] { ++clicks; });
    return d;
  }
  Vector2 screen(Vector3 world) {
    const Vector3 s = camera->worldToScreenPoint(world);
    return {s.x, s.y};
  }
  // Down, move and up get a frame each, so the detector sees the touch in progress before it sees
  // it ended.
  void tap(Vector2 from, Vector2 to) {
    touches->beginTouch(0, from);
    engine_.runFrame();
    touches->moveTouch(0, to);
    engine_.runFrame();
    touches->endTouch(0);
    engine_.runFrame();
  }
};
}  // namespace

TEST_F(ClickDetectorTest, ATapClicksTheAreaUnderItOnce) {
  int clicks = 0;
  ball({0, 0, 0}, 1, clicks);
  engine_.runFrame();
  tap(screen({0, 0, 0}), screen({0, 0, 0}) + Vector2(3, 0));
  EXPECT_EQ(clicks, 1);
  // The ended touch may linger in its slot; further frames must not deliver it again.
  engine_.runFrames(5);
  EXPECT_EQ(clicks, 1) << "a release counts once";
}

TEST_F(ClickDetectorTest, DragsTapsElsewhereAndPressesOnTheInterfaceClickNothing) {
  int clicks = 0;
  auto& d = ball({0, 0, 0}, 1, clicks);
  engine_.runFrame();
  const Vector2 on = screen({0, 0, 0});
  tap(on, on + Vector2(40, 0));  // past the drag threshold
  // Five units off the middle of a ball of radius 1, so the ray misses it.
  tap(screen({5, 0, 0}), screen({5, 0, 0}));
  EXPECT_EQ(clicks, 0);
  d.transform().setPosition({-16, -9, 5});  // now behind the interface's panel
  const Vector2 under = screen({-16, -9, 5});
  ASSERT_TRUE(engine::EventSystem::isPointerOverUi(under));
  tap(under, under);
  EXPECT_EQ(clicks, 0);
}

TEST_F(ClickDetectorTest, OverlappingAreasGoToTheOneTappedNearestItsMiddle) {
  int left = 0, right = 0;
  ball({-0.5f, 0, 0}, 1, left);
  ball({0.5f, 0, 0}, 1, right);
  engine_.runFrame();
  // The tap lies about 0.9 from the left ball's centre and 0.1 from the right one's. Both have
  // radius 1, so both are hit and the smaller offset decides.
  tap(screen({0.4f, 0, 0}), screen({0.4f, 0, 0}));
  EXPECT_EQ(left, 0);
  EXPECT_EQ(right, 1);
}
