#pragma once
// Plays the game headless as a person would: it looks at the screen after each frame and acts only
// through the UI (accepts the terms, presses a dialog's button, types a nickname when the menu asks,
// declines to rate the game) and, in a run, through the keyboard (HeadlessDriver).
// With the garage tour, once in the menu it also enters the garage, is refused a car it cannot pay,
// funds the wallet with the scene-control grants, buys that car, upgrades a stat, applies it and leaves.
// It notes what happened in a few lines and tells when its road has reached its end: the start-up alone,
// or the main road: the tutorial run to its finish, the menu, then the career tracks asked for, each
// launched from its career popup and driven to its finish.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/HeadlessMusicListener.h"
#include "engine/base/Object.h"

class FinishScreen;
class HeadlessCareerPlayer;
class HeadlessEconomyPlayer;
class HeadlessDriver;

namespace Tarvik {
class OndrimaVehicleController;
}

class HeadlessPlayer {
 public:
  // A dialog pressed this often in a row without getting anywhere makes the player give up.
  static constexpr int kMaxDialogPresses = 3;
  // A start-up that has not ended after this long (seconds of unscaled game time since it began, or
  // since a session reset) makes it give up too.
  static constexpr float kPatience = 300.0f;

  // A tour step that gets nowhere for this many frames makes the player give up.
  static constexpr int kTourPatience = 120;

  // A run that has not finished after this long (seconds of unscaled game time from the run scene's
  // first frame) is given up.
  static constexpr float kRunPatience = 300.0f;

  // The wallet as the story notes it, "G gold, B bucks, N nuts" (then ", N nitro, R rewinds" with
  // `boosters`); "no wallet" when there is none.
  static std::string WalletText(bool boosters = false);

  // What each finished run showed.
  struct RunResult {
    std::string track;
    bool drift = false;
    float result = 0;           // race: seconds; drift: points
    std::vector<float> splits;  // s, at each checkpoint in the order crossed
    float took = 0;             // s of game time from the run scene's first frame to the finish
    std::string duelPlayer;     // the player id a duel link raced against; empty otherwise
    std::vector<std::string> ghosts;  // the downloaded players whose ghosts drove beside, by name
    bool newBest = false;       // the save took it as the track's best (and, from the career side, sent it)
    std::string duelLink;       // the duel shared from its results
    bool nitro = false;         // a nitro ran, fired from its HUD button
    // At each checkpoint: the player's place in the standings and the split panel's delta ("P2 -00:00:52").
    std::vector<std::string> standings;
    int medals = 0;  // career runs: the medals the results showed (0 to 3)
  };

  explicit HeadlessPlayer(std::string nickname, bool garageTour = false);
  // The main road: runs on, through the tutorial, then launches these career levels (track ids) in turn.
  // When the game was opened by a share link, the run the link opens comes first, once the menu is up.
  void PlayMainRoad(std::vector<int> careerTracks);
  // After the main road's career: the menu's economy (HeadlessEconomyPlayer): a fast race, a quest
  // claimed, a season-pass cell gathered, a pack bought.
  void PlayEconomy();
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
  const std::vector<RunResult>& Runs() const { return runs_; }

 private:
  void note(std::string line);
  void answerDialog();
  // The tutorial run's booster hints stop the game until their highlighted button is pressed.
  void answerHint();
  // Once per road, 5 s into its first career race: the pause menu opened, the frozen run noted, continued.
  void pauseOnce();
  int pause_ = 0;             // 0 not yet, 1 paused, 2 done
  float pausedAt_ = 0;        // unscaled game time of the press
  float pausedClock_ = 0;     // the run clock then (s)
  // True once the menu asks for no nickname (any more).
  bool answerNickname();
  // One step of the garage tour a frame; true once it is over (done, or given up).
  bool tourGarage();
  void tourStep(int next);
  void giveUpTour(const std::string& why);
  // In a run: presses Play, drives from "GO" to the finish and notes the result. True while in a run.
  bool playRun(const std::string& sceneName);
  // In the menu with nothing left to answer: the career's next step (HeadlessCareerPlayer); true when
  // the road's career is over.
  bool launchCareer();
  // At "GO": the downloaded players' ghosts the run races.
  void noteGhosts();
  // Once the results show: whether the save took the run as the best.
  void noteSave(RunResult& result);

  std::string nickname_;
  std::vector<std::string> story_;
  HeadlessMusicListener music_{[this](std::string line) { note(std::move(line)); }};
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
  int dialogPresses_ = 0;   // presses of the dialog `lastDialog_` in a row
  std::string lastDialog_;
  bool garageTour_ = false;
  int tour_ = 0;          // the tour's step
  int tourFrames_ = 0;    // frames spent on that step
  int tourCar_ = -1;      // the car the tour buys
  int tourRating_ = 0;    // its total before the upgrade
  bool tourDone_ = false;

  bool mainRoad_ = false;
  std::unique_ptr<HeadlessCareerPlayer> career_;
  std::unique_ptr<HeadlessEconomyPlayer> economy_;
  std::unique_ptr<HeadlessDriver> driver_;
  bool runNoted_ = false;
  bool savedNoted_ = false;   // the save's outcome is noted
  bool linkPending_ = false;  // opened by a link whose run has not begun yet
  bool sharedDuel_ = false;   // a duel was shared (once per road)
  std::vector<std::string> ghosts_;  // the downloaded players' ghosts of the current run
  bool leftResults_ = false;  // pressed the results' menu button
  bool wentLive_ = false;     // the run has seen its "GO"
  // The car's run: the nitro fired from its button on a straight of a career race, top gear and speed.
  bool nitroFired_ = false;
  bool nitroRan_ = false;
  int topGear_ = 0;
  float topSpeed_ = 0;  // km/h as shown
  float nitroAt_ = -1;  // m along the road where its longest straight begins; -1 until measured
  void noteBoosters();
  // The finish screen: its place, medals and cards noted and the cards opened; then the doubling ad, and
  // the next career level from its button when it is the road's next, else the menu.
  static constexpr float kResultsPatience = 10.0f;  // s of unscaled game time for the doubling ad
  void openRewards();
  void leaveResults();
  void forgetRun();
  bool openedCards_ = false;
  bool doubledCards_ = false;
  bool notedDouble_ = false;
  float resultsSince_ = -1;
  bool tookNextTrack_ = false;
  // The start of a run: which start screen, and the countdown's steps as its label showed them.
  void watchCountdown();
  bool notedStart_ = false;
  std::vector<std::string> countdown_;
  std::optional<std::string> countdownFrom_;
  engine::Ptr<FinishScreen> leftScreen_;  // the results left by the next-track button
  void driveCar(Tarvik::OndrimaVehicleController& car);
  // Once per road, on a career race after the duel's: a rewind from the HUD a few seconds past a
  // checkpoint; on any run, a rewind when the car stands still. True while the rewind holds the car
  // (hands off the keys).
  bool rewind(Tarvik::OndrimaVehicleController& car);
  bool rewound_ = false;     // tapped for the rewind (once per road)
  bool rewindNoted_ = true;  // the rewind's release is noted
  int rewindTap_ = 0;        // 1: the key is down, 2: up, waiting for the rewind
  int rewindWait_ = 0;       // frames since the key went up
  float rewindFrom_ = 0;     // the run clock at the tap
  float stillSince_ = -1;    // game time the car fell below kStuckSpeed (-1: moving)
  static constexpr float kStuckSpeed = 3;  // km/h
  static constexpr float kStuckTime = 3;   // s
  static constexpr const char* kRestartKey = "r";
  void noteCar();
  float menuSince_ = -1;      // unscaled game time the menu came up (-1: not in the menu)
  float runStartedAt_ = -1;   // game time of the current run scene's first frame (-1: in no run)
  float runPatienceFrom_ = 0; // the same in unscaled game time
  std::vector<RunResult> runs_;
  // The standings and the split panel, noted as each split is recorded.
  void noteStandings();
  std::vector<std::string> standings_;
  std::size_t splitsSeen_ = 0;
};
