#pragma once
// The medal runs of the shipped race tracks as real runs: the game booted headless on the fake transport,
// each career race launched from its popup and driven by the headless driver at three levels of skill
// (bronze slowest, gold fastest); each run's ghost, splits and time are taken as the finish screen shows.
// The runs are written beside the track descriptions (assets/tracks/<name>.runs.json), where the track tool
// takes them into the medal-run file it writes.
//
//   medalruns [--out FOLDER] NAME...   (FOLDER: assets/tracks; NAME: a shipped race track, e.g. CUP1_1)
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "app/HeadlessDriver.h"
#include "race/records/TrackSaveRun.h"

namespace MedalRuns {

// Bronze, silver, gold.
std::array<HeadlessDriver::Style, 3> Styles();

// The three runs of the career level with that track id, in medal-file order (bronze, silver, gold);
// nothing (with a log line) when one does not reach the finish.
std::optional<std::array<TrackSaveRun, 3>> Record(int trackId);

int Main(const std::vector<std::string>& args);

}  // namespace MedalRuns
