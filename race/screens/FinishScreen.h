#pragma once
// The finish screen of a run. While the run is flagged finished, split labels and the arena clock stand
// still and a second finish is ignored.
class FinishScreen {
 public:
  static bool TrackFinished;
};
