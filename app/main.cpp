// The game executable: reads the command line and runs the game.
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameApp.h"
#include "app/HeadlessEditorPlayer.h"
#include "app/HeadlessPlayer.h"
#include "app/HeadlessSharingPlayer.h"

int main(int argc, char** argv) {
  GameOptions options;
  // The game's main road: start-up, the tutorial, the menu, a tour of the garage, then the levels of the
  // first cup (the second from the first one's next-track button, the others from their popups); opened
  // by a link, the link's run in place of them unless --career asks for a track. After the career, the
  // economy: a fast race, the quest done by entering the game claimed, a season-pass cell, a pack.
  options.mainRoad = true;
  std::string error;
  if (!CommandLine::Parse(std::vector<std::string>(argv + 1, argv + argc), options, &error)) {
    std::cerr << "game: " << error << "\n" << CommandLine::kUsage << "\n";
    return 2;
  }
  // The garage tour too, which a link's run would cut short; a device that only finds a shared track or
  // reads its own track's likes goes straight to that.
  if (options.link.empty() && options.findCode.empty() && options.likesOf.empty()) {
    if (options.careerTracks.empty()) options.careerTracks = {1, 2, 3, 4, 5, 6};
    options.garageTour = true;
    options.economy = true;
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
  // The editor and sharing players act between the game's frames, which let the network answer.
  auto frame = [&app] { app.RunFrameUnwatched(); };
  if (options.editor) {
    HeadlessEditorPlayer player(app.engine(), frame);
    const std::string track = "EditorRun_1";
    const HeadlessEditorPlayer::Session session = player.PlaySession(track);
    for (const std::string& line : player.Story()) std::cout << "game: " << line << "\n";
    std::printf("game: editor track: %zu objects, %zu bytes saved, test drive %.2f s\n", session.objects,
                session.savedBytes, session.runSeconds);
    if (!session.ok) return 1;
    HeadlessSharingPlayer sharing(frame);
    const HeadlessSharingPlayer::Published published = sharing.Publish(track);
    for (const std::string& line : sharing.Story()) std::cout << "game: " << line << "\n";
    if (!published.ok) return 1;
    std::cout << "game: published " << track << ": code " << published.code << ", link " << published.link << "\n";
  }
  if (!options.findCode.empty()) {
    HeadlessSharingPlayer sharing(frame);
    const bool liked = sharing.FindDriveAndLike(options.findCode);
    for (const std::string& line : sharing.Story()) std::cout << "game: " << line << "\n";
    if (!liked) return 1;
  }
  if (!options.likesOf.empty()) {
    HeadlessSharingPlayer sharing(frame);
    const int likes = sharing.Likes(options.likesOf);
    for (const std::string& line : sharing.Story()) std::cout << "game: " << line << "\n";
    if (likes < 0) return 1;
    std::cout << "game: " << options.likesOf << " has " << likes << (likes == 1 ? " like" : " likes") << "\n";
  }
  return 0;
}
