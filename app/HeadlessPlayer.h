#pragma once
// Plays the game headless as a person would: it looks at the screen after each frame and acts only
// through the UI (accepts the terms, presses a dialog's button, types a nickname when the menu asks,
// declines to rate the game). With the garage tour, once in the menu it also enters the garage, is
// refused a car it cannot pay, funds the wallet with the scene-control grants, buys that car, upgrades
// a stat, applies it and leaves.
// It notes what happened in a few lines and tells when the start-up (and the tour) has reached its end.
#include <string>
#include <vector>

class HeadlessPlayer {
 public:
  // A dialog pressed this often without getting anywhere makes the player give up.
  static constexpr int kMaxDialogPresses = 3;
  // A start-up that has not ended after this long (seconds of unscaled game time since it began, or
  // since a session reset) makes it give up too.
  static constexpr float kPatience = 300.0f;

  // A tour step that gets nowhere for this many frames makes the player give up.
  static constexpr int kTourPatience = 120;

  explicit HeadlessPlayer(std::string nickname, bool garageTour = false);
  ~HeadlessPlayer();
  HeadlessPlayer(const HeadlessPlayer&) = delete;
  HeadlessPlayer& operator=(const HeadlessPlayer&) = delete;

  void AfterFrame();
  // The menu is up (its nickname asked and answered), the tutorial run has begun, or the player gave up.
  bool Done() const { return done_; }
  bool GaveUp() const { return gaveUp_; }
  bool ReachedMenu() const { return reachedMenu_; }
  bool StartedTutorial() const { return startedTutorial_; }
  int SessionResets() const { return resets_; }
  const std::vector<std::string>& Story() const { return story_; }

 private:
  void note(std::string line);
  void answerDialog();
  // True once the menu asks for no nickname (any more).
  bool answerNickname();
  // One step of the garage tour a frame; true once it is over (done, or given up).
  bool tourGarage();
  void tourStep(int next);
  void giveUpTour(const std::string& why);

  std::string nickname_;
  std::vector<std::string> story_;
  int logReceiver_ = 0;
  bool notedLoginId_ = false;
  bool typedNickname_ = false;
  bool reachedMenu_ = false;
  bool startedTutorial_ = false;
  bool done_ = false;
  bool gaveUp_ = false;
  bool leftFirstScene_ = false;
  int resets_ = 0;
  float startedAt_ = 0;  // unscaled game time the current start-up began
  int dialogPresses_ = 0;
  bool garageTour_ = false;
  int tour_ = 0;          // the tour's step
  int tourFrames_ = 0;    // frames spent on that step
  int tourCar_ = -1;      // the car the tour buys
  int tourRating_ = 0;    // its total before the upgrade
};
