#pragma once
// The headless player's hands in the menu's career, one step a frame and only through the menu's own
// widgets: first what the home section's quick play names; for each level of the road the career
// section, its cup's level list (the cup's button), the level's tile, which opens its popup (the popup
// picks the car), and the popup's Play. On the first level that asks for a car
// category the popup's car lacks, it presses select-car instead, takes a car of the level's letter and
// category in the garage (buying it when the wallet allows) and applies it, and plays from the popup the
// garage reopens. Once the road's levels are played, it notes the cups the career's medals opened since
// it first looked, gathers the first milestone reward of the road's last cup that can be gathered, notes
// what quick play names now, and the medals, the reward and the cups opened in one line. Each step goes
// into the player's story.
#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

struct Car;
struct LevelsList;
struct LocalLevel;

class HeadlessCareerPlayer {
 public:
  using Note = std::function<void(std::string)>;
  // A step that gets nowhere for this many frames makes it give up.
  static constexpr int kPatience = 300;

  HeadlessCareerPlayer(std::vector<int> tracks, Note note);

  // In the menu with nothing else to answer, once a frame; true once the road's levels are all played
  // (or it gave up).
  bool InMenu();
  // The level the results' next-track button may take for the road (once per road): the road's next
  // level's track id, -1 when there is none or the button was taken already.
  int NextTrack() const;
  // The next-track button launched NextTrack().
  void TookNextTrack();
  bool GaveUp() const { return gaveUp_; }

 private:
  enum Step { kQuickPlay, kOpenCareer, kOpenCup, kOpenPopup, kPickInGarage, kPlay, kCupsAfter, kGather, kHome, kHomeQuickPlay, kDone };
  void go(Step next);
  void giveUp(const std::string& why);
  // The road's next level and its cup; null when the configuration has no such level.
  std::pair<const LevelsList*, const LocalLevel*> level() const;
  // The car of the level's letter and category the garage offers: an own one, else one the wallet pays.
  const Car* carFor(const LocalLevel& level) const;
  bool pickInGarage();
  // The level's cup shows its level list, the level's tile in it.
  bool openCup(const LevelsList& cup, const LocalLevel& level);
  // The tile's click opened the popup; false while it has not.
  bool openPopup(const LocalLevel& level);
  // The career cups whose buttons are open (no lock shown), in cup order; empty before the count.
  std::vector<std::string> openCups() const;
  bool gather();

  std::vector<int> tracks_;
  std::size_t next_ = 0;
  Note note_;
  Step step_ = kQuickPlay;
  int frames_ = 0;
  bool gaveUp_ = false;
  bool tookNextTrack_ = false;
  bool choseInGarage_ = false;  // select-car is pressed once per road
  const Car* garageCar_ = nullptr;
  bool lookedAtCups_ = false;
  std::vector<std::string> cupsBefore_;  // open when it first looked
  std::vector<std::string> cupsOpened_;  // opened by the road
  const LevelsList* lastCup_ = nullptr;  // the cup of the road's last level
  std::string gathered_;                 // what the gathered reward gave
  std::string quickPlay_;                // what quick play names after the road
};
