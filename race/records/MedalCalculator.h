#pragma once
// The medal rules: a score beats a run when both are not 0 and the score is lower (race) or higher
// (drift); the medals won are the medal runs beaten.
#include <array>

#include "core/config/ConfigEnums.h"
#include "race/records/TrackSaveRun.h"

class MedalCalculator {
 public:
  static bool IsNewRecord(const TrackSaveRun& runToCompareWith, float myScore, TrackType mode);
  // How many of the three medal runs the score beats: 0 to 3.
  static int GainedMedalAmount(const std::array<TrackSaveRun, 3>& medalReqs, float score, TrackType mode);
  // A new personal best that earns no further medal.
  static bool NewRecordButNotHigherMedal(const std::array<TrackSaveRun, 3>& mq, const TrackSaveRun& savedRun,
                                         const TrackSaveRun& curRun, TrackType mode);
};
