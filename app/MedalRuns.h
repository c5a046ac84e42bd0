#pragma once
// The medal runs of the shipped race tracks as real runs: the game booted headless on the fake transport,
// the career level launched from its popup and driven by the headless driver at three levels of skill
// (bronze slowest, gold fastest), each run in a game of its own, so one run never depends on another;
// each run's ghost, splits and time are taken as the finish screen saves them. The runs are written to
// assets/tracks/runs/<name>.json, where the track tool takes them into the medal-run file it writes:
//
//   medalruns [--out FOLDER] [--lines FOLDER] NAME...   (FOLDER: assets/tracks/runs; NAME: a medal file,
//                                                        e.g. CUP1_1; --lines: assets/streaming)
//   tracktool assets/tracks/*.json
//
// The gold run also gives the track's racing line (the recorder's racing-line mode, switched on here
// only), written to the read-only data folder as "<track>_line.json".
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

// A run's racing line: its points as a racing-line file holds them (Base64), and the name of the level's
// racing-line file (empty when the level names none).
struct RacingLine {
  std::string points;
  std::string file;
};

// One medal's run on the race level whose medal-run file is `name`; nothing (with a log line) when the
// level is not a shipped race level or the run does not reach the finish. With `racingLine` the recorder
// also writes the run's racing-line points.
std::optional<TrackSaveRun> RecordRun(const std::string& name, RecordMedal medal, RacingLine* racingLine = nullptr);

// The three runs in medal-file order (bronze, silver, gold); nothing (with a log line) when one fails or
// they do not order as the medals do. `racingLine` gets the gold run's racing line.
std::optional<std::array<TrackSaveRun, 3>> Record(const std::string& name, RacingLine* racingLine = nullptr);

// A drift level's racing line (drift tracks have no recorded medal runs): one run driven at the gold
// style with the recorder in its racing-line mode, cut to its first lap (`FirstLap`); nothing (with a log
// line) when `name` is the medal file of no drift level or the run does not end.
std::optional<RacingLine> RecordDriftLine(const std::string& name);
// The points up to where the car first comes back within kLapBack m of its first point, after having been
// more than kLapAway m from it; all of them when it never does.
inline constexpr float kLapAway = 50, kLapBack = 8;  // m
std::string FirstLap(const std::string& points);

// The racing line as its file holds it: a JSON string.
std::string RacingLineFileText(const RacingLine& racingLine);

// The runs as the medal-run file holds them.
std::string FileText(const std::array<TrackSaveRun, 3>& runs);

int Main(const std::vector<std::string>& args);

}  // namespace MedalRuns
