/*
 * Drives the recognisers with hand-made frames instead of a touchscreen, so positions and times
 * are exact. Most tests feed one recogniser directly through Update() and check in which frame it
 * reports and with what values. The last one goes through the detector, which needs a live engine,
 * and checks what Step() does with and without a listener. Steps within a test build on each
 * other, because the recognisers keep their state from frame to frame.
 */
#include "editor/kit/TG_TouchGestures.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/base/Log.h"
#include "engine/runtime/Engine.h"

using engine::Vector2;

namespace {
// One frame's touches: positions, and the frame clock.
TG_TouchState frame(std::vector<Vector2> touches, double time = 0, Vector2 screen = {1080, 1920}) {
  TG_TouchState s;
  s.touches = std::move(touches);
  s.time = time;
  s.screen = screen;
  return s;
}
}  // namespace

// The first matching frame only sets the start, so the second has a Delta of zero and the third is
// measured from the second: (130, 90) - (100, 100) = (30, -10).
TEST(TG_TouchGesturesTest, PressBeginsThenReportsEachFrameWithItsMovement) {
  TG_TouchGesturePress press(TG_ETouchGestureType::PRESS_1_FINGER, 1, 0);
  EXPECT_FALSE(press.Update(frame({{100, 100}}, 0.0)));  // the press begins: no event yet
  auto e = press.Update(frame({{100, 100}}, 0.02));
  ASSERT_TRUE(e);
  EXPECT_EQ(e->Delta, Vector2(0, 0));
  e = press.Update(frame({{130, 90}}, 0.04));
  ASSERT_TRUE(e);
  EXPECT_EQ(e->InitialPosition, Vector2(100, 100));
  EXPECT_EQ(e->Position, Vector2(130, 90));
  EXPECT_EQ(e->Delta, Vector2(30, -10));
}

TEST(TG_TouchGesturesTest, PressStateMachine) {
  // Each step: the finger count of the frame, and whether the two-finger press reports.
  struct Step {
    int fingers;
    bool event;
  };
  struct Case {
    const char* what;
    std::vector<Step> steps;
  };
  // Each case starts with a fresh recogniser. The frame where two fingers are first accepted is
  // expected to be silent, and so is every frame spent waiting for the screen to be empty.
  const Case cases[] = {
      {"two fingers held", {{2, false}, {2, true}, {2, true}}},
      {"lifting one finger ends it; back down starts nothing until all are up",
       {{2, false}, {2, true}, {1, false}, {2, false}, {2, false}, {0, false}, {2, false}, {2, true}}},
      {"fingers one after the other: the press begins when the count reaches two", {{1, false}, {2, false}, {2, true}}},
      {"three fingers: waits until none is down", {{3, false}, {2, false}, {2, false}, {0, false}, {2, false}, {2, true}}},
  };
  for (const Case& c : cases) {
    TG_TouchGesturePress press(TG_ETouchGestureType::PRESS_2_FINGER, 2, 0);
    double t = 0;
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
      // All fingers share one point, as only their number decides the state here.
      std::vector<Vector2> touches(static_cast<std::size_t>(c.steps[i].fingers), Vector2(50, 50));
      EXPECT_EQ(press.Update(frame(touches, t)).has_value(), c.steps[i].event) << c.what << ", step " << i;
      // The clock has to advance, since a press reports only when more than its minimum time, here
      // 0, has passed.
      t += 0.02;
    }
  }
}

TEST(TG_TouchGesturesTest, PressWaitsItsMinimumTime) {
  TG_TouchGesturePress press(TG_ETouchGestureType::PRESS_1_FINGER, 1, 0.5f);
  EXPECT_FALSE(press.Update(frame({{1, 1}}, 0.0)));
  // 0.5 is exact in binary, so this frame hits the limit itself and shows that the comparison is
  // strict.
  EXPECT_FALSE(press.Update(frame({{1, 1}}, 0.5)));  // not more than 0.5 s yet
  EXPECT_TRUE(press.Update(frame({{1, 1}}, 0.52)));
}

TEST(TG_TouchGesturesTest, PinchArmsOnTheFirstLargeStepAndReportsTheNext) {
  TG_TouchGestureZoom zoom;
  EXPECT_FALSE(zoom.Update(frame({{0, 0}, {300, 0}})));   // remembers 300
  EXPECT_FALSE(zoom.Update(frame({{0, 0}, {420, 0}})));   // r = 120 / 1080 = 0.111: arms only
  EXPECT_TRUE(zoom.m_isZooming);
  // The step is 474 - 420 = 54, a ratio of 0.05. That is under the arming threshold but is
  // reported, because the threshold no longer applies once armed.
  auto e = zoom.Update(frame({{0, 0}, {474, 0}}));
  ASSERT_TRUE(e);
  EXPECT_NEAR(e->Delta.x, 54.0f / 1080.0f, 1e-6f);
  EXPECT_EQ(e->Position, Vector2(237, 0));  // the touch centre
  // Losing a finger drops both the distance and the armed state, so the next pinch has to arm
  // again.
  EXPECT_FALSE(zoom.Update(frame({{0, 0}})));  // one finger: forgotten
  EXPECT_EQ(zoom.m_lastZoomDist, -1);
  EXPECT_FALSE(zoom.m_isZooming);
}

TEST(TG_TouchGesturesTest, SlowSpreadingAddsUpUntilItArms) {
  TG_TouchGestureZoom zoom;
  zoom.Update(frame({{0, 0}, {300, 0}}));
  // Measured from 300 these are 40 / 1080 = 0.037 and 80 / 1080 = 0.074, both below 0.1.
  for (float d : {340.0f, 380.0f}) EXPECT_FALSE(zoom.Update(frame({{0, 0}, {d, 0}})));
  EXPECT_FALSE(zoom.m_isZooming);
  EXPECT_EQ(zoom.m_lastZoomDist, 300);  // below the threshold the distance stays where it was
  // No single step exceeds 40 pixels, yet the total of 120 gives 0.111 and arms.
  zoom.Update(frame({{0, 0}, {420, 0}}));
  EXPECT_TRUE(zoom.m_isZooming);
}

TEST(TG_TouchGesturesTest, TapTable) {
  struct Case {
    const char* what;
    std::vector<std::vector<Vector2>> frames;
    double step;
    bool tapped;
  };
  const Vector2 p{200, 200};
  // In the case without a pause the first touch has no empty frame before it and the second has
  // one, where two are needed. In the held case the finger lands at 1.2 s and is still down at 2.4
  // s, which is over the limit of 1 s. The other two are refused on the frame after landing, by
  // distance and by finger count.
  const Case cases[] = {
      {"down and up after a pause", {{}, {}, {p}, {p}, {}}, 0.02, true},
      {"no pause before", {{p}, {}, {p}, {}}, 0.02, false},
      {"held 1.2 s", {{}, {}, {p}, {p}, {p}, {}}, 0.6, false},
      {"moved a pixel", {{}, {}, {p}, {p + Vector2(1, 0)}, {}}, 0.02, false},
      {"a second finger", {{}, {}, {p}, {p, p}, {}}, 0.02, false},
  };
  for (const Case& c : cases) {
    TG_TouchGestureTap tap;
    tap.m_framesNoTouch = 0;
    bool tapped = false;
    double t = 0;
    for (const auto& touches : c.frames) {
      if (auto e = tap.Update(frame(touches, t))) {
        tapped = true;
        // A tap reports where the finger landed.
        EXPECT_EQ(e->Position, p) << c.what;
      }
      t += c.step;
    }
    EXPECT_EQ(tapped, c.tapped) << c.what;
  }
}

TEST(TG_TouchGesturesTest, DetectorAddsEachTypeOnceAndStandsStillWithoutListeners) {
  // Must exist before Instance(), which creates its object through the current engine.
  engine::Engine engine;
  TG_TouchGestures& detector = TG_TouchGestures::Instance();
  detector.EnableGesture(TG_ETouchGestureType::ZOOM);
  detector.EnableGesture(TG_ETouchGestureType::PRESS_1_FINGER);
  detector.EnableGesture(TG_ETouchGestureType::ZOOM);
  ASSERT_EQ(detector.Gestures().size(), 2u);
  engine::Log::setEcho(false);
  // 42 matches no enumerator and reaches the default branch. Echo is off around it because the
  // error is expected.
  detector.EnableGesture(static_cast<TG_ETouchGestureType>(42));  // logged, nothing added
  engine::Log::setEcho(true);
  EXPECT_EQ(detector.Gestures().size(), 2u);

  // Recognisers keep the order in which they were enabled, so the pinch is at index 0.
  auto* zoom = dynamic_cast<TG_TouchGestureZoom*>(detector.Gestures()[0].get());
  ASSERT_NE(zoom, nullptr);
  // Two touches would make a listening pinch remember 300; Step() returns before any recogniser
  // runs.
  detector.Step(frame({{0, 0}, {300, 0}}));
  EXPECT_EQ(zoom->m_lastZoomDist, -1) << "no listener: the pinch leaves no trace";

  std::vector<TG_ETouchGestureType> heard;
  detector.OnGestureDetected.subscribe([&](TG_TouchGestureBase& g, TG_TouchGestureEventArgs&) { heard.push_back(g.Type()); });
  // One finger leaves the pinch silent. The press begins in this frame and reports in the next,
  // hence exactly one event.
  detector.Step(frame({{0, 0}}));
  detector.Step(frame({{0, 0}}, 0.02));
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0], TG_ETouchGestureType::PRESS_1_FINGER);
}
