/*
 * Checks Parse against a table of command lines and, when GAME_PATH is defined, starts the game
 * itself through the shell to check its exit codes and error output.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <string>
#include <sys/wait.h>

namespace {
// The defaults are what a plain headless line should give, so a refused row needs only its
// arguments and false.
struct Case {
  std::vector<std::string> args;
  bool ok;
  bool headless = true;
  int width = 1280, height = 720;
  bool realClock = false;
};
}  // namespace

// The sizes sit around the limits: 640x360 is the smallest taken, 639x360 is one pixel too narrow,
// and 99999 is a valid number that exceeds the largest side.
TEST(CommandLineTest, TakesTheWindowItsSizeAndScreenshotsAndRefusesTheRest) {
  const Case cases[] = {
      {{}, true},
      {{"--headless", "--frames", "10"}, true},
      {{"--window"}, true, false, 1280, 720, true},
      {{"--window", "--size", "1920x1080", "--autoplay"}, true, false, 1920, 1080, true},
      {{"--window", "--screenshot", "a.png", "--frames", "5"}, true, false, 1280, 720, false},
      {{"--window", "--size", "640x360"}, true, false, 640, 360, true},
      {{"--window", "--size", "639x360"}, false},
      {{"--window", "--size", "1920"}, false},
      {{"--window", "--size", "x1080"}, false},
      {{"--window", "--size", "-5x100"}, false},
      {{"--window", "--size", "1920x1080x2"}, false},
      {{"--window", "--size", "99999x1080"}, false},
      {{"--window", "--size"}, false},
      {{"--size", "1920x1080"}, false},  // no window to size
      {{"--window", "--screenshot", "a.png"}, false},  // which frame?
      {{"--screenshot", "a.png", "--frames", "3"}, false},
      {{"--frames", "many"}, false},
      {{"--fullscreen"}, false},
      {{"--career", "3", "--career", "6"}, true},
      {{"--career"}, false},
      {{"--career", "-1"}, false},
      {{"--career", "two"}, false},
      {{"--find-code", "2E", "--likes", "Hill"}, true},
      {{"--find-code"}, false},
      {{"--find-code", ""}, false},
      {{"--likes"}, false},
  };
  for (const Case& c : cases) {
    // Fresh options for each row, so nothing set by one line reaches the next.
    GameOptions o;
    std::string error;
    std::string line;
    for (auto& a : c.args) line += a + " ";
    ASSERT_EQ(CommandLine::Parse(c.args, o, &error), c.ok) << line << error;
    // A refusal must give a reason. The options are not compared then, as Parse may have filled
    // some of them before it failed.
    if (!c.ok) {
      EXPECT_FALSE(error.empty()) << line;
      continue;
    }
    EXPECT_EQ(o.headless, c.headless) << line;
    EXPECT_EQ(o.width, c.width) << line;
    EXPECT_EQ(o.height, c.height) << line;
    EXPECT_EQ(o.realClock, c.realClock) << line;
  }

  // Career tracks given replace the default ones, in their order.
  GameOptions o;
  o.careerTracks = {1};
  // The null error pointer also shows that a caller may leave out the place for the reason.
  ASSERT_TRUE(CommandLine::Parse({"--career", "3", "--career", "6"}, o, nullptr));
  EXPECT_EQ(o.careerTracks, (std::vector<int>{3, 6}));
}

#ifdef GAME_PATH
namespace {
// Runs the game; its exit code, and what it printed on stderr.
int runGame(const std::string& args, std::string& err) {
  // The same file serves each call, and the shell's redirection empties it first.
  const std::string errFile = ::testing::TempDir() + "game-stderr.txt";
  // Never the display of whoever runs the tests.
  const std::string line = "env -u DISPLAY -u WAYLAND_DISPLAY " + std::string(GAME_PATH) + " --config " +
                           GAME_SOURCE_DIR + "/config/game.json " + args + " >/dev/null 2>" + errFile;
  const int status = std::system(line.c_str());
  // Clears the text of the previous call, so a file that cannot be opened leaves err empty.
  err.clear();
  if (FILE* f = std::fopen(errFile.c_str(), "r")) {
    // A line longer than 511 characters arrives in pieces, which the appending joins again.
    char buf[512];
    while (std::fgets(buf, sizeof buf, f)) err += buf;
    std::fclose(f);
  }
  // std::system gives a wait status, not the exit code; -1 stands for a shell that did not exit
  // normally.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
}  // namespace

// The two failures have codes of their own: 2 for a command line that Parse refuses, 1 for a
// window that cannot open.
TEST(CommandLineTest, ABadSizeGivesTheUsageAndNoDisplayOneLineAndExitOne) {
  std::string err;
  // "12x" has nothing after the x, and an empty height is not a number.
  EXPECT_EQ(runGame("--window --size 12x", err), 2);
  EXPECT_NE(err.find("usage: game"), std::string::npos) << err;
  // Without a display the window cannot open: one line that says so, and no headless run instead.
  EXPECT_EQ(runGame("--window --frames 1 --data " + ::testing::TempDir() + "game-nodisplay", err), 1);
  int lines = 0;
  // Counts the "game: " prefix wherever it occurs. The usage text would not count, since its
  // "game" is followed by a space.
  for (std::size_t at = err.find("game: "); at != std::string::npos; at = err.find("game: ", at + 1)) ++lines;
  EXPECT_EQ(lines, 1) << err;
  EXPECT_NE(err.find("game: no display"), std::string::npos) << err;
}
#endif
