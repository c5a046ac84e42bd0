#pragma once
// The medal runs of the shipped race tracks as real runs: the game booted headless on the fake transport,
// the career level launched from its popup and driven by the headless driver at three levels of skill
// (bronze slowest, gold fastest), each run in a game of its own, so one run never depends on another;
// each run's ghost, splits and time are taken as the finish screen saves them. The runs are written to
// assets/tracks/runs/<name>.json, where the track tool takes them into the medal-run file it writes:
//
//   medalruns [--out FOLDER] NAME...   (FOLDER: assets/tracks/runs; NAME: a medal file, e.g. CUP1_1)
//   tracktool assets/tracks/*.json
//
// The recording game sees the track without medal runs: what it records never depends on the shipped
// medal file it replaces.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "app/HeadlessDriver.h"
#include "core/config/ConfigEnums.h"
#include "race/records/TrackSaveRun.h"

namespace MedalRuns {

// How each medal's run is driven, by RecordMedal (bronze, silver, gold).
std::array<HeadlessDriver::Style, 3> Styles();

// One medal's run on the race level whose medal-run file is `name`; nothing (with a log line) when the
// level is not a shipped race level or the run does not reach the finish.
std::optional<TrackSaveRun> RecordRun(const std::string& name, RecordMedal medal);

// The three runs in medal-file order (bronze, silver, gold); nothing (with a log line) when one fails or
// they do not order as the medals do.
std::optional<std::array<TrackSaveRun, 3>> Record(const std::string& name);

// The runs as the medal-run file holds them.
std::string FileText(const std::array<TrackSaveRun, 3>& runs);

int Main(const std::vector<std::string>& args);

}  // namespace MedalRuns
