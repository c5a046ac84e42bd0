#pragma once
// The headless player's hands on the menu's own and shared tracks (section 5), through its buttons and
// fields: publishing an own track from its settings popup (share, tags, continue) and reading the code
// and link the sharing popup then shows; finding another player's track by its code, driving it and
// liking it on the rating prompt back in the menu; the like count of an own published track.
#include <functional>
#include <string>
#include <vector>

class LE_LevelFileNode;

class HeadlessSharingPlayer {
 public:
  // `frame`: one game frame that lets the network answer first (GameApp::RunFrameUnwatched).
  explicit HeadlessSharingPlayer(std::function<void()> frame) : frame_(std::move(frame)) {}

  struct Published {
    bool ok = false;
    std::string code, link;
  };
  // In the menu: the own track's settings, its share button, a difficulty tag and two more, continue;
  // once the server took it, the code and link of its sharing popup.
  Published Publish(const std::string& track);
  // In the menu: the find popup, the code typed, find; the track driven to its finish, back to the menu,
  // and "like" on the rating prompt there (its vote sent).
  bool FindDriveAndLike(const std::string& code);
  // In the menu: the published own track's sharing popup; the like count it shows (-1 when it shows none).
  int Likes(const std::string& track);

  const std::vector<std::string>& Story() const { return story_; }

 private:
  bool fail(const std::string& what);
  bool until(const std::function<bool()>& done, int maxFrames = 1500);
  bool openSection();
  // The track's entry of the own-track list, its settings popup opened.
  bool openSettings(const std::string& track);
  bool idle();

  std::function<void()> frame_;
  std::vector<std::string> story_;
};
