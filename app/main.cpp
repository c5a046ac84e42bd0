// The game executable: reads the command line and runs the game.
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameApp.h"
#include "app/HeadlessEditorPlayer.h"
#include "app/HeadlessPlayer.h"

int main(int argc, char** argv) {
  GameOptions options;
  // The game's main road: start-up, the tutorial, the menu, a tour of the garage, then the first career
  // track and, from its results' next-track button, the second; opened by a link, the link's run in place of both unless --career asks for a track.
  options.mainRoad = true;
  std::string error;
  if (!CommandLine::Parse(std::vector<std::string>(argv + 1, argv + argc), options, &error)) {
    std::cerr << "game: " << error << "\n" << CommandLine::kUsage << "\n";
    return 2;
  }
  // The garage tour too, which a link's run would cut short.
  if (options.link.empty()) {
    if (options.careerTracks.empty()) options.careerTracks = {1, 2};
    options.garageTour = true;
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
  if (app.player().GaveUp()) return 1;
  if (!options.editor) return 0;
  HeadlessEditorPlayer player(app.engine());
  const HeadlessEditorPlayer::Session session = player.PlaySession("EditorRun_1");
  for (const std::string& line : player.Story()) std::cout << "game: " << line << "\n";
  std::printf("game: editor track: %zu objects, %zu bytes saved, test drive %.2f s\n", session.objects,
              session.savedBytes, session.runSeconds);
  return session.ok ? 0 : 1;
}
