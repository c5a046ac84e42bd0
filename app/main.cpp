// The game executable: reads the command line and runs the game.
#include <iostream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameApp.h"
#include "app/HeadlessPlayer.h"

int main(int argc, char** argv) {
  GameOptions options;
  options.garageTour = true;
  std::string error;
  if (!CommandLine::Parse(std::vector<std::string>(argv + 1, argv + argc), options, &error)) {
    std::cerr << "game: " << error << "\n" << CommandLine::kUsage << "\n";
    return 2;
  }
  GameApp app(options);
  if (!app.WindowError().empty()) {
    // No silent headless run in place of the window that was asked for.
    std::cerr << "game: " << app.WindowError() << "\n";
    return 1;
  }
  long frames = app.Run();
  for (const std::string& line : app.player().Story()) std::cout << "game: " << line << "\n";
  std::cout << "game: ended after " << frames << " frames\n";
  if (!options.screenshot.empty()) {
    if (!app.SaveScreenshot()) return 1;
    std::cout << "game: frame " << frames << " written to " << options.screenshot << "\n";
  }
  return app.player().GaveUp() ? 1 : 0;
}
