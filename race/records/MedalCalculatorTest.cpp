/*
 * Checks the medal count and the personal-best rule against tables of scores, for races where
 * lower wins and drift where higher wins.
 */
#include "race/records/MedalCalculator.h"

#include <gtest/gtest.h>

namespace {
// Sets just Record, the one field the calculator reads.
TrackSaveRun run(float record) {
  TrackSaveRun r;
  r.Record = record;
  return r;
}
// Bronze, silver, gold.
std::array<TrackSaveRun, 3> medals(float bronze, float silver, float gold) { return {run(bronze), run(silver), run(gold)}; }
}  // namespace

TEST(MedalCalculatorTest, MedalsWonByRaceTimesAndDriftScores) {
  struct Case {
    TrackType mode;
    std::array<TrackSaveRun, 3> reqs;
    float score;
    int medals;
  };
  // The comparison is strict in both modes, so a drift score of 3000 equals gold and wins two
  // medals, while a race time of 69.99 beats all three.
  const Case cases[] = {
      {TrackType::Race, medals(90, 80, 70), 95, 0},
      {TrackType::Race, medals(90, 80, 70), 85, 1},
      {TrackType::Race, medals(90, 80, 70), 69.99f, 3},
      {TrackType::Race, medals(90, 80, 70), 80, 1},  // equal to silver: silver not won
      {TrackType::Race, medals(90, 80, 70), 0, 0},   // no run
      {TrackType::Race, medals(90, 0, 70), 60, 2},   // a medal run of 0 never counts
      {TrackType::Drift, medals(1000, 2000, 3000), 2500, 2},
      {TrackType::Drift, medals(1000, 2000, 3000), 3000, 2},
      {TrackType::Drift, medals(1000, 2000, 3000), 999, 0},
      {TrackType::Drift, medals(1000, 2000, 3000), 5000, 3},
      {TrackType::All, medals(1000, 2000, 3000), 5000, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MedalCalculator::GainedMedalAmount(c.reqs, c.score, c.mode), c.medals)
        << "mode " << static_cast<int>(c.mode) << " score " << c.score;
}

TEST(MedalCalculatorTest, NewRecordButNoHigherMedal) {
  auto reqs = medals(90, 80, 70);
  struct Case {
    float saved, current;
    bool result;
  };
  // 85 then 82 stays at bronze and is faster, so it counts. 82 then 85 also stays at bronze but is
  // slower, and a 0 on either side means there is nothing to compare.
  for (Case c : {Case{85, 82, true}, {85, 79, false} /* silver now */, {85, 85, false}, {82, 85, false}, {0, 82, false},
                 {85, 0, false}})
    EXPECT_EQ(MedalCalculator::NewRecordButNotHigherMedal(reqs, run(c.saved), run(c.current), TrackType::Race), c.result)
        << c.saved << " then " << c.current;
  // Both scores win only the first medal, and in drift the higher one is the better.
  EXPECT_TRUE(MedalCalculator::NewRecordButNotHigherMedal(medals(1000, 2000, 3000), run(1200), run(1500), TrackType::Drift));
}
