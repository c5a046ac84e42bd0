#include "engine/ui/EventSystem.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/base/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiDriver.h"

using namespace engine;

namespace {
class HoldButton : public Component, public PointerDownHandler, public PointerUpHandler {
 public:
  void onPointerDown(PointerEventData&) override { held = true; }
  void onPointerUp(PointerEventData&) override { held = false; }
  bool held = false;
};

class Draggable : public Component, public BeginDragHandler, public DragHandler, public EndDragHandler {
 public:
  void onBeginDrag(PointerEventData&) override { log += "begin;"; }
  void onDrag(PointerEventData& e) override { moved += e.delta; }
  void onEndDrag(PointerEventData&) override { log += "end;"; }
  std::string log;
  Vector2 moved;
};

struct EventSystemTest : ::testing::Test {
  void SetUp() override {
    Log::setEcho(false);
    canvasObject.addComponent<Canvas>();
    canvasObject.addComponent<GraphicRaycaster>();
    canvasObject.addComponent<RectTransform>();
  }
  void TearDown() override { Log::setEcho(true); }
  // A 200 x 100 element centred at (cx, cy) of the 1920 x 1080 screen, with an image to hit.
  GameObject& element(const char* name, float cx, float cy) {
    GameObject& o = GameObject::create(name);
    o.transform().setParent(&canvasObject.transform());
    RectTransform& r = o.addComponent<RectTransform>();
    r.anchorMin = r.anchorMax = {0, 0};
    r.sizeDelta = {200, 100};
    r.anchoredPosition = {cx, cy};
    o.addComponent<Image>();
    return o;
  }
  Engine engine;
  GameObject& canvasObject = GameObject::create("Canvas");
};
}  // namespace

TEST_F(EventSystemTest, PressReleaseAndClickGoToTheElementUnderThePointer) {
  HoldButton& gas = element("Gas", 1700, 200).addComponent<HoldButton>();
  Button& pause = element("Pause", 100, 1000).addComponent<Button>();
  int clicks = 0;
  pause.onClick().subscribe([&] { ++clicks; });
  EventSystem& es = EventSystem::current();
  es.pointerDown(1, {1700, 200});
  EXPECT_TRUE(gas.held);
  es.pointerUp(1, {0, 0});  // released elsewhere: the press still ends
  EXPECT_FALSE(gas.held);
  EXPECT_TRUE(ui::tap("Canvas/Pause"));
  EXPECT_EQ(clicks, 1);
  es.pointerDown(2, {100, 1000});
  es.pointerUp(2, {1000, 500});  // released off the button: no click
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(EventSystem::isPointerOverUi({100, 1000}));
  EXPECT_FALSE(EventSystem::isPointerOverUi({960, 540}));
}

TEST_F(EventSystemTest, DragsStartPastTheThresholdAndCancelTheClick) {
  GameObject& icon = element("Icon", 500, 500);
  Draggable& d = icon.addComponent<Draggable>();
  Button& b = icon.addComponent<Button>();
  int clicks = 0;
  b.onClick().subscribe([&] { ++clicks; });
  EventSystem& es = EventSystem::current();
  es.pointerDown(0, {500, 500});
  es.pointerMove(0, {505, 500});  // under the threshold: not a drag yet
  EXPECT_EQ(d.log, "");
  es.pointerMove(0, {520, 500});
  es.pointerUp(0, {520, 500});
  EXPECT_EQ(d.log, "begin;end;");
  EXPECT_EQ(d.moved, Vector2(15, 0));  // the moves while dragging
  EXPECT_EQ(clicks, 0);

  Slider& volume = element("Volume", 960, 300).addComponent<Slider>();
  EXPECT_TRUE(ui::drag("Canvas/Volume", {1010, 300}));  // 860..1060 wide: three quarters
  EXPECT_NEAR(volume.value(), 0.75f, 1e-4f);
  EXPECT_FALSE(ui::tap("Nothing"));
}

#include "engine/ui/ScrollRect.h"

TEST_F(EventSystemTest, DraggingAScrollViewMovesItsPosition) {
  GameObject& view = element("List", 960, 540);  // 200 x 100 on screen
  ScrollRect& scroll = view.addComponent<ScrollRect>();
  scroll.horizontal = false;
  GameObject& content = GameObject::create("Content");
  content.transform().setParent(&view.transform());
  RectTransform& c = content.addComponent<RectTransform>();
  c.anchorMin = {0, 1};
  c.anchorMax = {1, 1};
  c.pivot = {0.5f, 1};
  c.sizeDelta = {0, 500};  // 400 beyond the view
  scroll.setContent(&c);
  EXPECT_TRUE(ui::drag("Canvas/List", {960, 640}, 4));  // 100 px up: a quarter of the room
  EXPECT_NEAR(scroll.verticalNormalizedPosition(), 0.75f, 1e-4f);
  EXPECT_FLOAT_EQ(scroll.horizontalNormalizedPosition(), 0);
}

TEST_F(EventSystemTest, TouchesOfTheTouchscreenArePointersOfTheirSlot) {
  Button& pause = element("Pause", 100, 1000).addComponent<Button>();
  HoldButton& gas = element("Gas", 1700, 200).addComponent<HoldButton>();
  Draggable& d = element("Icon", 500, 500).addComponent<Draggable>();
  int clicks = 0;
  pause.onClick().subscribe([&] { ++clicks; });
  Touchscreen& ts = InputSystem::current().addDevice<Touchscreen>();
  // A tap that begins and ends between two input updates still clicks once.
  ts.beginTouch(0, {100, 1000});
  ts.endTouch(0);
  engine.runFrame();
  EXPECT_EQ(clicks, 1);
  engine.runFrames(3);
  EXPECT_EQ(clicks, 1) << "an ended touch is released once";
  // Two fingers at once: each its own pointer.
  ts.beginTouch(1, {1700, 200});
  ts.beginTouch(2, {500, 500});
  engine.runFrame();
  EXPECT_TRUE(gas.held);
  ts.moveTouch(2, {560, 500});
  engine.runFrame();
  EXPECT_EQ(d.log, "begin;");
  EXPECT_EQ(d.moved.x, 60);
  ts.endTouch(1);
  ts.endTouch(2);
  engine.runFrame();
  EXPECT_FALSE(gas.held);
  EXPECT_EQ(d.log, "begin;end;");
  // A new touch in a slot whose last one was never seen ending releases that one first.
  ts.beginTouch(0, {1700, 200});
  engine.runFrame();
  EXPECT_TRUE(gas.held);
  ts.endTouch(0);
  ts.beginTouch(0, {100, 1000});
  engine.runFrame();
  EXPECT_FALSE(gas.held);
  ts.endTouch(0);
  engine.runFrame();
  EXPECT_EQ(clicks, 2);
}
