/*
 * Decides medals and personal bests from one comparison, IsNewRecord, applied to each medal run or
 * to the saved run.
 */
#include "race/records/MedalCalculator.h"

bool MedalCalculator::IsNewRecord(const TrackSaveRun& run, float myScore, TrackType mode) {
  // 0 means no result; without this check a race time of 0 would beat every run.
  if (run.Record == 0 || myScore == 0) return false;
  switch (mode) {
    case TrackType::Race: return myScore < run.Record;
    case TrackType::Drift: return myScore > run.Record;
    case TrackType::All: return false;
  }
  return false;
}

int MedalCalculator::GainedMedalAmount(const std::array<TrackSaveRun, 3>& medalReqs, float score, TrackType mode) {
  int medals = 0;
  for (const TrackSaveRun& medal : medalReqs)
    if (IsNewRecord(medal, score, mode)) ++medals;
  return medals;
}

bool MedalCalculator::NewRecordButNotHigherMedal(const std::array<TrackSaveRun, 3>& mq, const TrackSaveRun& savedRun,
                                                 const TrackSaveRun& curRun, TrackType mode) {
  if (savedRun.Record == 0 || curRun.Record == 0) return false;
  // With race medals 90, 80, 70, going from 85 to 79 raises the count from 1 to 2 and stops here.
  if (GainedMedalAmount(mq, savedRun.Record, mode) != GainedMedalAmount(mq, curRun.Record, mode)) return false;
  return IsNewRecord(savedRun, curRun.Record, mode);
}
