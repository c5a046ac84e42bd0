#pragma once
// What the headless player hears: each clip that starts ("music: ..." story lines: which source, name,
// artist, where the game is), the clip the tutorial run begins to, the muffle a second into a pause and
// once the run goes on, and, in the menu, the switch to the player's own music once its files have loaded
// (through the settings window's own-music switch, as a person does).
#include <functional>
#include <string>

#include "engine/base/Object.h"

class PlayRandomClip;

class HeadlessMusicListener {
 public:
  using Note = std::function<void(std::string)>;
  explicit HeadlessMusicListener(Note note) : note_(std::move(note)) {}
  ~HeadlessMusicListener();
  HeadlessMusicListener(const HeadlessMusicListener&) = delete;
  HeadlessMusicListener& operator=(const HeadlessMusicListener&) = delete;

  // After each frame.
  void AfterFrame();
  // In the menu, when nothing else is under way: one step a frame of opening the settings, choosing
  // the own music and going back. True once done, or when there are no own files to switch to.
  bool SwitchToOwnMusic();

 private:
  void clipStarted();
  std::string where() const;
  Note note_;
  engine::Ptr<PlayRandomClip> player_;
  int subscription_ = 0;
  bool tutorialNoted_ = false;
  float pausedAt_ = -1;  // unscaled time the pause began; -1 while not paused
  bool pauseNoted_ = false;
  float resumedAt_ = -1;
  int switchStep_ = 0;
  std::string place_;  // where the last clip started
  int clipsHere_ = 0;
};
