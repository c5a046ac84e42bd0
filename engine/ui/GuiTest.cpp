#include "engine/ui/Gui.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/GameObject.h"

using namespace engine;

namespace {
class Console : public Component, public GuiDrawer {
 public:
  void onGui(Gui& gui) override {
    if (gui.event().type == GuiEventType::KeyDown && gui.event().key == GuiKey::Return) {
      ++enters;
      gui.useEvent();
      return;  // nothing else drawn in this pass
    }
    if (gui.button({10, 45, 200, 70}, "Close", GuiStyle{25, true})) ++closes;
    gui.depth = -6;
    gui.matrix = Matrix4x4::scale({1.8f, 1.8f, 1});
    gui.box({0, 0, 1067, 600});
    scroll = gui.beginScrollView(scroll);
    gui.contentColor = Color::red();
    gui.label("boom");
    gui.contentColor = Color::white();
    gui.endScrollView();
    gui.beginHorizontal();
    cmd = gui.textField(cmd, "cmdinput");
    collapse = gui.toggle(collapse, "Collapse", GuiStyle{0, false, Color::white(), false});
    gui.endHorizontal();
  }
  int closes = 0, enters = 0;
  std::string cmd;
  bool collapse = true;
  Vector2 scroll;
};
}  // namespace

TEST(GuiTest, RecordsEachPassAndDeliversClicksTypingAndKeys) {
  Engine engine;
  Console& console = GameObject::create("console").addComponent<Console>();
  Gui& gui = Gui::current();
  engine.runFrame();
  const GuiItem* box = gui.find(GuiControl::Box, "");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->depth, -6);
  EXPECT_FLOAT_EQ(box->matrix.get(0, 0), 1.8f);
  const GuiItem* close = gui.find(GuiControl::Button, "Close");
  ASSERT_NE(close, nullptr);
  EXPECT_EQ(close->style.fontSize, 25);
  EXPECT_EQ(close->depth, 0);  // drawn before the depth changed
  EXPECT_EQ(gui.find(GuiControl::Label, "boom")->color, Color::red());
  EXPECT_FALSE(gui.find(GuiControl::Toggle, "Collapse")->style.expandWidth);

  EXPECT_FALSE(gui.click("Open"));  // not drawn: nothing to click
  EXPECT_TRUE(gui.click("Close"));
  EXPECT_TRUE(gui.typeInto("cmdinput", "hud_0"));
  EXPECT_TRUE(gui.setToggle("Collapse", false));
  EXPECT_TRUE(gui.scrollTo(0, {0, 50}));
  engine.runFrame();
  EXPECT_EQ(console.closes, 1);
  EXPECT_EQ(console.cmd, "hud_0");
  EXPECT_FALSE(console.collapse);
  EXPECT_EQ(console.scroll, Vector2(0, 50));
  engine.runFrame();
  EXPECT_EQ(console.closes, 1);  // a click is delivered once

  gui.pressKey(GuiKey::Return);
  engine.runFrame();
  EXPECT_EQ(console.enters, 1);
  EXPECT_TRUE(gui.drawn().empty());  // the last pass drew nothing
  console.setEnabled(false);
  engine.runFrame();
  EXPECT_TRUE(gui.drawn().empty());
}

namespace {
// A back-end that plays a person: it lays out every automatic control at the next 20-unit row and does
// what it was told to, once.
class PersonBackend : public GuiBackend {
 public:
  GuiEvent beginPass() override {
    ++passes;
    GuiEvent e = key;
    key = {};
    return e;
  }
  void endDrawer(int index, int depth) override { depths.push_back(depth); }
  void label(GuiItem& item) override { place(item); }
  bool button(GuiItem& item) override { return std::exchange(press, false) && item.text == "Close"; }
  bool textField(GuiItem& item, std::string& text) override {
    place(item);
    if (typed.empty()) return false;
    text = std::exchange(typed, {});
    return true;
  }
  bool toggle(GuiItem& item) override {
    place(item);
    return std::exchange(flip, false);
  }
  void beginScrollView(GuiItem& item, Vector2& position) override {
    place(item);
    if (scrolled) position = *std::exchange(scrolled, std::nullopt);
  }
  void place(GuiItem& item) {
    if (item.rect.width <= 0) item.rect = Rect{0, row++ * 20.0f, 100, 20};
  }
  int passes = 0, row = 0;
  GuiEvent key;
  bool press = false, flip = false;
  std::string typed;
  std::optional<Vector2> scrolled;
  std::vector<int> depths;
};
}  // namespace

TEST(GuiTest, ABackEndDrawsEachCallAndItsPersonActsThroughIt) {
  Engine engine;
  Console& console = GameObject::create("console").addComponent<Console>();
  Gui& gui = Gui::current();
  PersonBackend person;
  gui.setBackend(&person);
  person.press = true;
  person.typed = "buildsig";
  person.flip = true;
  person.scrolled = Vector2{0, 30};
  engine.runFrame();
  EXPECT_EQ(console.closes, 1);
  EXPECT_EQ(console.cmd, "buildsig");
  EXPECT_FALSE(console.collapse);
  EXPECT_EQ(console.scroll, Vector2(0, 30));
  EXPECT_EQ(person.depths, std::vector<int>{-6});  // the depth the drawer ended with
  // The record holds the rects the back-end laid out, and what the person changed.
  const GuiItem* field = gui.find(GuiControl::TextField, "cmdinput");
  ASSERT_NE(field, nullptr);
  EXPECT_GT(field->rect.width, 0);
  EXPECT_EQ(field->text, "buildsig");
  EXPECT_FALSE(gui.find(GuiControl::Toggle, "Collapse")->on);

  // The person's key reaches the pass; a test's key comes first.
  person.key = GuiEvent{GuiEventType::KeyDown, GuiKey::Return};
  engine.runFrame();
  EXPECT_EQ(console.enters, 1);
  gui.pressKey(GuiKey::Escape);
  person.key = GuiEvent{GuiEventType::KeyDown, GuiKey::Return};
  engine.runFrame();
  EXPECT_EQ(console.enters, 1);
  // A test's click and a person's press on the same pass click once.
  engine.runFrame();
  person.press = true;
  ASSERT_TRUE(gui.click("Close"));
  engine.runFrame();
  EXPECT_EQ(console.closes, 2);
  gui.setBackend(nullptr);
}

namespace {
class Sliders : public Component, public GuiDrawer {
 public:
  void onGui(Gui& gui) override {
    volume = gui.horizontalSlider({15, 40, 300, 40}, volume, 0, 1);
    balance = gui.horizontalSlider({15, 90, 300, 40}, balance, -1, 1);
  }
  float volume = 0.25f, balance = 0;
};

class SliderPerson : public GuiBackend {
 public:
  bool horizontalSlider(GuiItem& item) override {
    if (!drag || item.range.x != 0) return false;
    item.value = *std::exchange(drag, std::nullopt);
    return true;
  }
  std::optional<float> drag;
};
}  // namespace

TEST(GuiTest, SlidersAreToldApartByOrderAndKeepTheirValueInRange) {
  Engine engine;
  Sliders& sliders = GameObject::create("sliders").addComponent<Sliders>();
  Gui& gui = Gui::current();
  engine.runFrame();
  ASSERT_EQ(gui.drawn().size(), 2u);
  EXPECT_EQ(gui.drawn()[1].control, GuiControl::HorizontalSlider);
  EXPECT_FLOAT_EQ(gui.drawn()[0].value, 0.25f);
  EXPECT_EQ(gui.drawn()[1].range, Vector2(-1, 1));

  EXPECT_FALSE(gui.setSlider(2, 0.5f));  // only two were drawn
  ASSERT_TRUE(gui.setSlider(1, -0.5f));
  engine.runFrame();
  EXPECT_FLOAT_EQ(sliders.balance, -0.5f);
  EXPECT_FLOAT_EQ(sliders.volume, 0.25f) << "the other slider is left alone";

  ASSERT_TRUE(gui.setSlider(0, 7.0f));  // past the right end: the end
  engine.runFrame();
  EXPECT_FLOAT_EQ(sliders.volume, 1.0f);

  SliderPerson person;
  gui.setBackend(&person);
  person.drag = 0.6f;
  engine.runFrame();
  EXPECT_FLOAT_EQ(sliders.volume, 0.6f);
  EXPECT_FLOAT_EQ(gui.drawn()[0].value, 0.6f) << "the record holds what the person set";
  gui.setBackend(nullptr);
}
