// The debug console in the desktop window: its GUI drawn with Dear ImGui and worked with SDL's events.
#include <SDL.h>

#include "app/AppTestSupport.h"
#include "core/diagnostics/GUIConsole.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Gui.h"
#include "engine/web/FakeTransport.h"
#include "engine/web/WebModule.h"
#include "engine/window/DesktopWindow.h"

namespace {

// Drives the debug console through a real window by queuing SDL events and running frames, so
// input takes the same route as a player's. The helpers queue keys, text and clicks stamped with
// the window's id; nothing is handled until a frame runs. The test boots the app with canned web
// replies, opens the console, focuses its field, types and submits, checking the console's state
// after each stage.
class ConsoleWindowTest : public AppTest {
 protected:
  // Must run before any other helper, since they all go through app. The fake transport is
  // installed once the app exists and before the test calls Start, so requests made from then on
  // get "ok".
  GameApp& bootWindow() {
    GameOptions o;
    o.config = writeConfig("http://game.test/", (folder / "phrase.txt").string(), "phone-1");
    o.data = (folder / "data").string();
    o.headless = false;
    app = std::make_unique<GameApp>(o, std::make_unique<engine::MemoryKeyValueStore>());
    EXPECT_EQ(app->WindowError(), "");
    auto fake = std::make_shared<engine::FakeTransport>();
    fake->setDefault(engine::FakeReply::ok("ok"));
    engine::WebModule::current().setTransport(fake);
    return *app;
  }
  engine::DesktopWindow& window() { return *app->Window(); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) app->RunFrame();
  }
  void key(SDL_Scancode code, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = window().window().id();
    e.key.keysym.scancode = code;
    e.key.keysym.sym = SDL_GetKeyFromScancode(code);
    SDL_PushEvent(&e);
  }
  // Text longer than SDL's fixed event buffer is cut to fit, with its terminator kept.
  void text(const char* t) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    e.text.windowID = window().window().id();
    std::snprintf(e.text.text, sizeof e.text.text, "%s", t);
    SDL_PushEvent(&e);
  }
  // A click at a point of the GUI's screen (pixels from the top left).
  void click(engine::Vector2 at) {
    for (Uint32 type : {SDL_MOUSEMOTION, SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
      SDL_Event e{};
      e.type = type;
      if (type == SDL_MOUSEMOTION) {
        e.motion.windowID = window().window().id();
        e.motion.x = static_cast<int>(at.x);
        e.motion.y = static_cast<int>(at.y);
      } else {
        e.button.windowID = window().window().id();
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = static_cast<int>(at.x);
        e.button.y = static_cast<int>(at.y);
      }
      SDL_PushEvent(&e);
      // Each event gets its own frame, so the GUI sees the pointer arrive, press and release in
      // turn; one click therefore advances the app by three frames.
      frames(1);
    }
  }
  static bool echoed(const GUIConsole& c, const std::string& line) {
    for (const auto& m : c.entries)
      if (m.message == "> " + line) return true;
    return false;
  }
};

}  // namespace

TEST_F(ConsoleWindowTest, KTypedIntoTheFieldLeavesTheConsoleOpenAndReturnRunsTheCommand) {
  bootWindow();
  app->Start();
  frames(10);
  GUIConsole* console = engine::findObjectOfType<GUIConsole>();
  ASSERT_NE(console, nullptr);
  ASSERT_FALSE(console->show);
  key(SDL_SCANCODE_K, true);
  frames(2);
  key(SDL_SCANCODE_K, false);
  frames(2);
  ASSERT_TRUE(console->show) << "K opens the console";

  // Into the command field, where the GUI laid it out.
  const engine::GuiItem* field = engine::Gui::current().find(engine::GuiControl::TextField, "cmdinput");
  ASSERT_NE(field, nullptr);
  ASSERT_GT(field->rect.width, 0);
  // The rect is in the field's local space, so its middle goes through the matrix to reach screen
  // pixels: x 10 and width 200 give 110 before the transform.
  const engine::Vector3 centre =
      field->matrix.multiplyPoint3x4({field->rect.x + field->rect.width / 2, field->rect.y + field->rect.height / 2, 0});
  click({centre.x, centre.y});
  // A real keystroke yields both a key event and a text event, so both are queued before the frame
  // runs.
  key(SDL_SCANCODE_K, true);
  text("k");
  frames(2);
  key(SDL_SCANCODE_K, false);
  frames(2);
  EXPECT_TRUE(console->show) << "a k typed into the field does not close the console";
  EXPECT_EQ(console->cmd, "k");

  key(SDL_SCANCODE_RETURN, true);
  frames(1);
  key(SDL_SCANCODE_RETURN, false);
  frames(3);
  EXPECT_TRUE(echoed(*console, "k")) << "Return runs the command line";
  EXPECT_EQ(console->cmd, "");
  EXPECT_TRUE(console->show);
}
