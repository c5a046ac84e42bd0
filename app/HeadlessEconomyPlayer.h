#pragma once
// The headless player's hands on the menu's economy once the career's road is played, one step a frame
// and only through the menu's own widgets: the career section's fast-race tab, the fast-race popup's
// Launch (one unit of fuel, which the server then holds), the run played to its results and back; the
// quest window opened from home and the quest done by entering the game claimed; the season pass opened
// from home and its first level's free cell gathered; the shop's first pack bought with the Gold those
// two gave. Each step notes what it did, with the fuel, the balances and the states texts; a step the
// menu does not offer is noted and left out, and the story goes on with the next one.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "app/HeadlessPlayer.h"

class HeadlessEconomyPlayer {
 public:
  using Note = std::function<void(std::string)>;
  // A step that gets nowhere for this many frames is left out.
  static constexpr int kPatience = 300;
  // Frames a claim waits for the server's totals to reach the wallet.
  static constexpr int kReplyPatience = 60;

  // `runs`: the player's finished runs, to see the fast race's come in.
  HeadlessEconomyPlayer(Note note, const std::vector<HeadlessPlayer::RunResult>& runs);

  // In the menu with nothing else to answer, once a frame; true once the story is over.
  bool InMenu();
  bool Done() const { return step_ == kDone; }

 private:
  enum Step {
    kStart, kFastRaces, kFastRacePopup, kLaunch, kFastRace,
    kQuests, kClaim, kClaimed, kQuestsClose,
    kSeasonPass, kGather, kGathered, kSeasonPassClose,
    kShop, kEnd, kDone
  };
  void go(Step next);
  // The step cannot be taken: noted, and the story goes on at `next`.
  void leaveOut(const std::string& what, Step next);
  bool home();

  Note note_;
  const std::vector<HeadlessPlayer::RunResult>& runs_;
  Step step_ = kStart;
  int frames_ = 0;
  std::size_t runsAtLaunch_ = 0;
  std::string walletBefore_;  // at a claim's press
  int goldBefore_ = 0;
};
