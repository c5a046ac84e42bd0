#pragma once
// One run seen through to its results by the headless hands of the editor and sharing players: the start
// screen's play pressed, HeadlessDriver on the keys from "GO" until the finish, then the results' way
// back to the menu. Frames come from the caller, which lets the network answer between them.
#include <functional>
#include <string>

namespace HeadlessRun {

struct Outcome {
  bool finished = false;
  float result = 0;     // the finish screen's: race seconds, or drift points
  std::string failure;  // why it did not finish
};

// From the run scene's loading to the finish screen's results; gives up after `patience` seconds of
// game time.
Outcome DriveToResults(const std::function<void()>& frame, float patience);

// The results' menu button, then frames until the menu is up with its overlay gone.
bool BackToMenu(const std::function<void()>& frame);

// Frames until `done` holds, `maxFrames` at most; whether it held.
bool FramesUntil(const std::function<void()>& frame, const std::function<bool()>& done, int maxFrames);

}  // namespace HeadlessRun
