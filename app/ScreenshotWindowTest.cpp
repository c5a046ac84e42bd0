// Screenshot mode against gameserver on loopback: the game drawn on the fixed-step clock ends the same
// as headless, and writes the frame asked for as PNG.
#include <SDL.h>
#include <sys/wait.h>

#include <cstdio>
#include <set>
#include <sstream>

#include "app/AppTestSupport.h"
#include "core/diagnostics/GUIConsole.h"
#include "core/server/ServerScript.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Time.h"
#include "engine/storage/Files.h"
#include "engine/window/DesktopWindow.h"
#include "race/run/TrackDataBus.h"
#include "server/testing/GameServerProcess.h"

namespace {

// What a run leaves behind that drawing must not change.
struct Outcome {
  std::vector<std::string> story;
  long frames = 0;
  int playerId = 0;
  std::string track, cup;
  double time = 0;
  // Every component of the loaded scenes in creation order: its object, whether it is active, where it
  // stands (bit for bit).
  std::vector<std::string> objects;
};

// The %a conversion prints hexadecimal floating point, which loses no bits, so the strings of two
// runs match only when the positions match exactly; a rounded decimal could hide a difference in
// the last bit. Even a double needs only about 24 characters this way, so three of them fit in
// buf.
std::string where(const engine::Component& c) {
  const engine::Vector3 p = c.transform().position();
  char buf[160];
  std::snprintf(buf, sizeof buf, " %d %a %a %a", c.gameObject().activeInHierarchy() ? 1 : 0, p.x, p.y, p.z);
  return c.gameObject().name() + " " + typeid(c).name() + buf;
}

// The PNG's size and how many colours it holds; 0 x 0 when it is not a PNG.
struct Picture {
  int width = 0, height = 0;
  std::size_t colours = 0;
};
Picture picture(const std::string& path) {
  Picture p;
  const auto bytes = engine::readFile(path);
  auto t = engine::Texture2D::create(1, 1);
  // Returning before the size is read matters: the texture starts as 1 x 1, and a failed load must
  // report 0 x 0 instead.
  if (!bytes || !t->loadImage(*bytes)) return p;
  p.width = t->width();
  p.height = t->height();
  std::set<std::uint32_t> seen;
  for (const engine::Color32& c : t->pixels32()) {
    // Red, green and blue are packed into one number and alpha is left out: (255, 128, 0) becomes
    // 0xFF8000. Pixels that differ only in alpha count as one colour.
    seen.insert(static_cast<std::uint32_t>(c.r) << 16 | static_cast<std::uint32_t>(c.g) << 8 | c.b);
    // Counting stops at the 17th colour, so the result means "more than 16" from there on and a
    // large frame need not be scanned to its end.
    if (seen.size() > 16) break;
  }
  p.colours = seen.size();
  return p;
}

// Holds the two ways these tests run the game: in this process through play, which leaves the app
// alive for further checks, and as a separate executable through runGame, which reports only an
// exit code.
class ScreenshotWindowTest : public AppTest {
 protected:
  // The start-up of a new device against a fresh server, until the headless player is done.
  Outcome play(GameOptions o, server::testing::GameServerProcess& server) {
    o.config = writeConfig(server.baseUrl(), server.phrasePath, "shot-device");
    // Each mode gets its own data folder and a new in-memory store, so the second run cannot start
    // from what the first one saved.
    o.data = (folder / (o.headless ? "headless" : "window")).string();
    ProcessState::Reset();
    app = std::make_unique<GameApp>(o, std::make_unique<engine::MemoryKeyValueStore>());
    EXPECT_EQ(app->WindowError(), "");
    app->Start();
    // With a positive frame limit the run ends at that frame even if the player is not done. This
    // is EXPECT, not ASSERT, because a fatal gtest assertion cannot stand in a function that
    // returns a value.
    EXPECT_TRUE(runUntil([&] { return app->player().Done() || (o.frames > 0 && app->framesRun() >= o.frames); }));
    Outcome out;
    out.story = app->player().Story();
    out.frames = app->framesRun();
    out.playerId = ServerScript::PlayerID;
    out.track = TrackDataBus::Instance().Data.TrackName;
    out.cup = TrackDataBus::Instance().Data.TrackListName;
    out.time = engine::Time::timeAsDouble();
    for (const engine::Component* c : engine::Engine::current().components())
      if (c) out.objects.push_back(where(*c));
    return out;
  }

  // The game executable; its exit code.
  static int runGame(const std::string& args) {
    const std::string line = std::string(GAME_PATH) + " " + args + " >/dev/null 2>&1";
    const int status = std::system(line.c_str());
    // std::system returns a wait status, not the exit code, so it has to be unpacked; -1 stands
    // for anything but a normal exit.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
};

}  // namespace

TEST_F(ScreenshotWindowTest, TheTutorialBeginsTheSameHeadlessAndInScreenshotModeAt1920x1080) {
  // Both runs log in as the same device, so each needs a server of its own: on a shared one the
  // second run would no longer be a new device.
  server::testing::GameServerProcess first{GAMESERVER_PATH}, second{GAMESERVER_PATH};
  ASSERT_TRUE(first.start());
  ASSERT_TRUE(second.start());
  const Outcome headless = play(GameOptions{}, first);
  ASSERT_TRUE(app->player().StartedTutorial()) << "the new device's start-up ends in the tutorial";
  // The first game must be gone before play assigns the second, since the assignment would build
  // the new GameApp while the old one still lives.
  app.reset();

  GameOptions o;
  o.headless = false;
  o.autoplay = true;
  o.width = 1920;
  o.height = 1080;
  o.screenshot = (folder / "tutorial.png").string();
  // The headless run's length becomes the limit here, which is why that run comes first.
  o.frames = headless.frames;
  const Outcome drawn = play(o, second);
  ASSERT_TRUE(app->player().StartedTutorial());
  EXPECT_EQ(drawn.story, headless.story);
  EXPECT_EQ(drawn.frames, headless.frames);
  EXPECT_EQ(drawn.playerId, headless.playerId);
  EXPECT_EQ(drawn.track, headless.track);
  EXPECT_EQ(drawn.cup, headless.cup);
  EXPECT_EQ(drawn.time, headless.time);
  EXPECT_EQ(drawn.objects, headless.objects) << "drawing only reads the scene";

  ASSERT_TRUE(app->SaveScreenshot());
  const Picture shot = picture(o.screenshot);
  EXPECT_EQ(shot.width, 1920);
  EXPECT_EQ(shot.height, 1080);
}

TEST_F(ScreenshotWindowTest, TheGameWritesTheFrameAskedForAtItsSizeAndTheConsoleShowsInIt) {
  server::testing::GameServerProcess server{GAMESERVER_PATH};
  ASSERT_TRUE(server.start());
  const std::string config = writeConfig(server.baseUrl(), server.phrasePath, "start-device");

  // The executable, at start-up.
  const std::string start = (folder / "start.png").string();
  // Exit code 0 covers several steps: main returns 2 for a bad command line, and 1 when the window
  // fails, the player gives up or the picture cannot be saved.
  ASSERT_EQ(runGame("--window --autoplay --size 800x600 --screenshot " + start + " --frames 3 --config " + config +
                    " --data " + (folder / "start").string()),
            0);
  const Picture startShot = picture(start);
  EXPECT_EQ(startShot.width, 800);
  EXPECT_EQ(startShot.height, 600);

  // With the console opened by its key, as a person would.
  GameOptions o;
  o.headless = false;
  o.autoplay = true;
  o.screenshot = (folder / "console.png").string();
  o.frames = 12;
  o.config = config;
  o.data = (folder / "console").string();
  app = std::make_unique<GameApp>(o, std::make_unique<engine::MemoryKeyValueStore>());
  ASSERT_EQ(app->WindowError(), "");
  app->Start();
  for (int i = 0; i < 6; ++i) app->RunFrame();
  // Press and release go into separate frames, so the game sees the key held for one frame before
  // it comes up.
  for (bool down : {true, false}) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = app->Window()->window().id();
    e.key.keysym.scancode = SDL_SCANCODE_K;
    e.key.keysym.sym = SDLK_k;
    // SDL copies the event into its queue, so the local e may go out of scope.
    SDL_PushEvent(&e);
    app->RunFrame();
  }
  while (app->framesRun() < o.frames) app->RunFrame();
  GUIConsole* console = engine::findObjectOfType<GUIConsole>();
  ASSERT_NE(console, nullptr);
  EXPECT_TRUE(console->show);
  ASSERT_TRUE(app->SaveScreenshot());
  const Picture consoleShot = picture(o.screenshot);
  EXPECT_EQ(consoleShot.width, 1280);
  EXPECT_EQ(consoleShot.height, 720);
  EXPECT_GT(consoleShot.colours, 2u) << "the console's window and its text are drawn";
}
