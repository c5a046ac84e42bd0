#pragma once
// Plays the game headless as a person would: it looks at the screen after each frame and acts only
// through the UI (accepts the terms, presses a dialog's button, types a nickname when the menu asks,
// declines to rate the game).
// It notes what happened in a few lines and tells when the start-up has reached its end.
#include <string>
#include <vector>

class HeadlessPlayer {
 public:
  // A dialog pressed this often without getting anywhere makes the player give up.
  static constexpr int kMaxDialogPresses = 3;
  // A start-up that has not ended after this long (seconds of unscaled game time since it began, or
  // since a session reset) makes it give up too.
  static constexpr float kPatience = 300.0f;

  explicit HeadlessPlayer(std::string nickname);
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
};
