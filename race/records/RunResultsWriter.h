#pragma once
// Writes the look of the car that drove a run into its record, from the player's stored car look.
#include "core/config/ObjectRef.h"
#include "race/records/TrackSaveRun.h"

class RunResultsWriter {
 public:
  // `run.CarSkin` and `run.CarRating` from the stored car ("car") and its tunes. The car is the last of the
  // car list whose playable template is `carPrefab`; without one the look keeps the stored ids, its decal
  // is 0 and the rating stays as it was. Tunes that index no list entry give 0.
  static void WriteCar(TrackSaveRun& run, const GORef& carPrefab);
};
