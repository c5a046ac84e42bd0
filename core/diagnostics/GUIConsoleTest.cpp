#include <gtest/gtest.h>

#include "core/data/Zelm.h"
#include "core/diagnostics/GUIConsole.h"
#include "core/diagnostics/ZUI.h"
#include "core/input/CommonNewInput.h"
#include "engine/base/Error.h"
#include "engine/device/Device.h"
#include "engine/input/InputSystem.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"

using namespace engine;

namespace {

// Takes a console command by name, as any scene component may.
class Commands : public Component {
 public:
  std::vector<GUIConsole::Words> calls;
  void awake() override {
    handleMessage("CMD_hello", [this](const MessageArgs& a) {
      calls.push_back(std::any_cast<GUIConsole::Words>(a.at(0)));
    });
    handleMessage("CMD_fail", [](const MessageArgs&) { throw GameError("no such level"); });
  }
};

class ConsoleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::setEcho(false);
    Device::reset();  // 1920 x 1080
    Pox2UI::Reset();
    console = &GameObject::create("console").addComponent<GUIConsole>();
    console->entries.clear();
  }
  void TearDown() override { Log::setEcho(true); }

  std::vector<std::string> shown() const {
    std::vector<std::string> out;
    for (auto& e : console->entries) out.push_back(e.message);
    return out;
  }
  void waitSeconds(float s) { engine.runFrames(static_cast<int>(s / 0.02f) + 1); }

  Engine engine;
  GUIConsole* console = nullptr;
};

TEST_F(ConsoleTest, RegistersInTheRegistryAndPersists) {
  EXPECT_EQ(Zelm::console, console);
  EXPECT_EQ(console->gameObject().scene(), &engine.scenes().persistentScene());
  GameObject::destroyImmediate(&console->gameObject());
  EXPECT_EQ(Zelm::console, nullptr);
}

TEST_F(ConsoleTest, CommandsDispatchByNameToSceneComponents) {
  auto& cmds = GameObject::create("cmds").addComponent<Commands>();
  console->Execute("hello a  b");
  ASSERT_EQ(cmds.calls.size(), 1u);
  EXPECT_EQ(cmds.calls[0], (GUIConsole::Words{"hello", "a", "", "b"}));
  console->Execute("HELLO");  // names are case-sensitive
  console->Execute("nobody");
  console->Execute(" hello");  // empty first word
  console->Execute("");        // an empty line is one empty word: only its echo
  EXPECT_EQ(cmds.calls.size(), 1u);
  EXPECT_EQ(shown(), (std::vector<std::string>{"> hello a  b", "> HELLO", "> nobody", ">  hello", "> "}));
}

TEST_F(ConsoleTest, ACommandThatThrowsLeavesItsExceptionInTheLog) {
  GameObject::create("cmds").addComponent<Commands>();
  console->Execute("fail now");
  ASSERT_EQ(console->entries.size(), 2u);
  EXPECT_EQ(console->entries[1].type, LogLevel::Exception);
  EXPECT_NE(console->entries[1].message.find("no such level"), std::string::npos);
}

TEST_F(ConsoleTest, HudCommandsSetTheFirstCanvasGroupsAlpha) {
  auto& group = GameObject::create("hud").addComponent<CanvasGroup>();
  console->Execute("hud_0 with extra words");
  EXPECT_FLOAT_EQ(group.alpha, 0);
  console->Execute("HUD_1");
  EXPECT_FLOAT_EQ(group.alpha, 0) << "the word in capitals does nothing";
  console->Execute("hud_1");
  EXPECT_FLOAT_EQ(group.alpha, 1);
  // Also by broadcast, as any component's command.
  Zelm::SendMonoMessage("CMD_hud_0", {std::any(GUIConsole::Words{"hud_0"})});
  EXPECT_FLOAT_EQ(group.alpha, 0);
}

TEST_F(ConsoleTest, CollapseDropsARepeatOfTheLastEntry) {
  Log::info("same");
  Log::info("same");
  EXPECT_EQ(shown(), (std::vector<std::string>{"same"}));
  console->collapse = false;
  Log::info("same");
  EXPECT_EQ(shown().size(), 2u);
}

TEST_F(ConsoleTest, StreakShowsAtMostFiveErrors) {
  struct Case {
    const char* name;
    std::vector<std::pair<char, float>> steps;  // 'e' error, 'w' warning, 'l' log, 'x' exception; pause before
    int errorsShown;
  } cases[] = {
      {"seven errors", {{'e', 0}, {'e', 0}, {'e', 0}, {'e', 0}, {'e', 0}, {'e', 0}, {'e', 0}}, 5},
      {"log after five", {{'e', 0}, {'e', 0}, {'e', 0}, {'e', 0}, {'e', 0}, {'l', 0}, {'e', 0}}, 6},
      {"pause after five", {{'e', 0}, {'e', 0}, {'e', 0}, {'e', 0}, {'e', 0}, {'e', 5.2f}}, 6},
      {"warnings count", {{'w', 0}, {'w', 0}, {'w', 0}, {'w', 0}, {'e', 0}, {'e', 0}}, 1},
  };
  int serial = 0;
  for (auto& c : cases) {
    console->entries.clear();
    console->_nnErrors = 0;
    waitSeconds(6);  // a fresh streak
    for (auto [kind, pause] : c.steps) {
      if (pause > 0) waitSeconds(pause);
      std::string text = "m" + std::to_string(serial++);
      if (kind == 'e') Log::error(text);
      if (kind == 'w') Log::warning(text);
      if (kind == 'l') Log::info(text);
    }
    int errors = 0;
    for (auto& e : console->entries) errors += e.type == LogLevel::Error ? 1 : 0;
    EXPECT_EQ(errors, c.errorsShown) << c.name;
    for (auto& e : console->entries) EXPECT_NE(e.type, LogLevel::Warning) << c.name;
  }
}

TEST_F(ConsoleTest, AnExceptionTextShowsAtMostTenTimes) {
  console->collapse = false;
  for (int i = 0; i < 12; ++i) {
    Log::exception("boom", "at somewhere");
    Log::info("between");  // keeps the streak short
  }
  int booms = 0;
  for (auto& e : console->entries) booms += e.message == "boom" ? 1 : 0;
  EXPECT_EQ(booms, 10);
}

TEST_F(ConsoleTest, TheListKeepsTheNewestEntriesUpToItsCap) {
  console->maxEntries = 3;
  for (int i = 0; i < 5; ++i) Log::info("line " + std::to_string(i));
  console->Execute("x");
  EXPECT_EQ(shown(), (std::vector<std::string>{"line 3", "line 4", "> x"}));
}

TEST_F(ConsoleTest, DisabledConsoleCapturesNothing) {
  console->setEnabled(false);
  Log::info("unseen");
  EXPECT_TRUE(console->entries.empty());
  console->setEnabled(true);
  Log::info("seen");
  EXPECT_EQ(shown(), (std::vector<std::string>{"seen"}));
}

class ConsoleInputTest : public ConsoleTest {
 protected:
  void SetUp() override {
    ConsoleTest::SetUp();
    GameObject::create("input").addComponent<CommonNewInput>();
  }
  InputSystem& sys = InputSystem::current();
};

TEST_F(ConsoleInputTest, TheConsoleKeyTogglesOncePerPress) {
  auto& kb = sys.addDevice<Keyboard>();
  kb.setKey("k", true);
  engine.runFrames(10);
  EXPECT_TRUE(console->show);
  kb.setKey("k", false);
  engine.runFrame();
  kb.setKey("k", true);
  engine.runFrames(3);
  EXPECT_FALSE(console->show);
}

TEST_F(ConsoleInputTest, ALongDownwardSwipeInTheMiddleOpensTheConsole) {
  auto& ts = sys.addDevice<Touchscreen>();
  struct Case {
    const char* name;
    float x, startY, endY;
    bool opens;
  } cases[] = {
      {"middle, long", 960, 1000, 100, true},   // 900 px down, 70% is 756
      {"middle, short", 960, 1000, 400, false},  // 600 px
      {"at 30% of the width", 576, 1070, 0, false},
      {"upward", 960, 100, 1000, false},
  };
  for (auto& c : cases) {
    console->show = false;
    ts.beginTouch(0, {c.x, c.startY});
    engine.runFrame();
    ts.moveTouch(0, {c.x, (c.startY + c.endY) / 2});
    engine.runFrame();
    ts.moveTouch(0, {c.x, c.endY});
    engine.runFrame();
    EXPECT_FALSE(console->show) << c.name << ": opens only when the finger lifts";
    ts.endTouch(0);
    engine.runFrame();
    EXPECT_EQ(console->show, c.opens) << c.name;
    engine.runFrame();
  }
}

TEST_F(ConsoleInputTest, ASecondFingerEndsTheSwipeAtItsLastSinglePosition) {
  auto& ts = sys.addDevice<Touchscreen>();
  ts.beginTouch(0, {960, 1000});
  engine.runFrame();
  ts.moveTouch(0, {960, 100});
  engine.runFrame();
  ts.beginTouch(1, {100, 100});  // two touches: the swipe is judged now
  engine.runFrame();
  EXPECT_TRUE(console->show);
}

TEST_F(ConsoleTest, WindowDrawsButtonsListFieldAndToggle) {
  auto& block = GameObject::create("block");
  console->_blockCanvas = &block;
  engine.runFrame();
  EXPECT_FALSE(block.activeSelf());
  Log::error("bad thing");
  Log::info("fine");
  console->show = true;
  engine.runFrame();
  EXPECT_TRUE(block.activeSelf());
  Gui& gui = Gui::current();
  const GuiItem* close = gui.find(GuiControl::Button, "Close");
  ASSERT_NE(close, nullptr);
  EXPECT_EQ(close->rect.x, 1920 - 250);
  EXPECT_EQ(close->style.fontSize, 25);
  const GuiItem* exec = gui.find(GuiControl::Button, "Execute");
  ASSERT_NE(exec, nullptr);
  EXPECT_EQ(exec->rect.y, 1080 - 320);
  EXPECT_EQ(exec->style.fontSize, 35);
  ASSERT_NE(gui.find(GuiControl::TextField, "cmdinput"), nullptr);
  const GuiItem* toggle = gui.find(GuiControl::Toggle, "Collapse");
  ASSERT_NE(toggle, nullptr);
  EXPECT_FALSE(toggle->style.expandWidth);
  EXPECT_EQ(toggle->depth, -6);
  const GuiItem* box = gui.find(GuiControl::Box, "");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->rect.width, 1067);
  EXPECT_EQ(box->rect.height, 600);
  EXPECT_NEAR(box->matrix.get(0, 0), 1920.0f / 1067.0f, 1e-5f);
  // The error: stack trace first, then the message, in red.
  std::vector<const GuiItem*> labels;
  for (auto& i : gui.drawn())
    if (i.control == GuiControl::Label) labels.push_back(&i);
  ASSERT_EQ(labels.size(), 3u);
  EXPECT_EQ(labels[1]->text, "bad thing");
  EXPECT_EQ(labels[1]->color.g, 0);
  EXPECT_EQ(labels[2]->text, "fine");
  EXPECT_EQ(labels[2]->color.g, 1);

  gui.click("Close");
  engine.runFrame();
  EXPECT_FALSE(console->show);
  engine.runFrame();
  EXPECT_FALSE(block.activeSelf());
}

TEST_F(ConsoleTest, RepeatedEchoIsSkippedOnlyInTheWindow) {
  console->Execute("again");
  console->Execute("again");
  EXPECT_EQ(console->entries.size(), 2u);
  console->show = true;
  engine.runFrame();
  int echoes = 0;
  for (auto& i : Gui::current().drawn()) echoes += i.text == "> again" ? 1 : 0;
  EXPECT_EQ(echoes, 1);
}

TEST_F(ConsoleTest, ReturnRunsTheCommandLineAtTheEndOfTheFrame) {
  auto& cmds = GameObject::create("cmds").addComponent<Commands>();
  console->show = true;
  engine.runFrame();
  Gui& gui = Gui::current();
  ASSERT_TRUE(gui.typeInto("cmdinput", "hello there"));
  engine.runFrame();
  EXPECT_EQ(console->cmd, "hello there");
  gui.pressKey(GuiKey::KeypadEnter);
  engine.runFrame();
  EXPECT_EQ(gui.find(GuiControl::Box, ""), nullptr) << "the key pass draws no window";
  ASSERT_TRUE(engine.runUntil([&] { return !cmds.calls.empty(); }, 3));
  EXPECT_EQ(cmds.calls[0], (GUIConsole::Words{"hello", "there"}));
  EXPECT_EQ(console->cmd, "");
}

TEST_F(ConsoleTest, ExecuteButtonRunsAndEmptiesTheLine) {
  auto& cmds = GameObject::create("cmds").addComponent<Commands>();
  console->show = true;
  engine.runFrame();
  Gui& gui = Gui::current();
  gui.typeInto("cmdinput", "hello");
  engine.runFrame();
  gui.click("Execute");
  engine.runFrame();
  ASSERT_EQ(cmds.calls.size(), 1u);
  EXPECT_EQ(console->cmd, "");
}

TEST(ZUITest, VirtualSizeFollowsTheScreen) {
  Engine engine;
  struct Case {
    int w, h, aw, ah;
  } cases[] = {{1920, 1080, 1067, 600}, {1600, 1200, 1000, 750}, {2400, 1080, 1333, 600}, {1000, 1000, 1000, 1000}};
  for (auto c : cases) {
    DeviceInfo info;
    info.screenWidth = c.w;
    info.screenHeight = c.h;
    Device::setInfo(info);
    Pox2UI::Reset();
    ZUI::DownScale();
    EXPECT_EQ(ZUI::width(), c.aw) << c.w << "x" << c.h;
    EXPECT_EQ(ZUI::height(), c.ah) << c.w << "x" << c.h;
    EXPECT_FLOAT_EQ(ZUI::_scale, static_cast<float>(c.w) / c.aw);
  }
  Device::reset();
}

}  // namespace
