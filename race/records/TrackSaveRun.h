#pragma once
// One run record (a personal best, a medal-threshold run, a downloaded player's run, the run being
// driven) and its companions. Stored as compact JSON in the run-record files.
#include <cstdint>
#include <string>
#include <vector>

#include "core/config/ConfigEnums.h"  // RecordMedal

enum class EntryRole : std::int32_t { Gold = 0, Silver = 1, Bronze = 2, Record = 3, Current = 4, Player = 5 };

struct Checkpoint {
  float LastRecord = 0;   // run clock (s) when the checkpoint was passed
  float PositionMag = 0;  // distance of the checkpoint from (1, 1, 1): matches splits of different runs
  template <class V> void fields(V& v) { v("LastRecord", LastRecord); v("PositionMag", PositionMag); }
};

// The look of the car that drove a run, as indices into the option lists.
struct CarSkin {
  std::int32_t CarID = 0;
  std::int32_t SignID = 0;
  std::int32_t WheelID = 0;
  std::int32_t MatID = 0;    // index in the car's own Paints
  std::int32_t ColorID = 0;
  std::int32_t NeonID = 0;   // 0: no neon
  template <class V> void fields(V& v) {
    v("CarID", CarID); v("SignID", SignID); v("WheelID", WheelID); v("MatID", MatID); v("ColorID", ColorID);
    v("NeonID", NeonID);
  }
  bool operator==(const CarSkin&) const = default;
};

struct TrackSaveRun {
  std::vector<Checkpoint> Checkpoints;
  float Record = 0;  // race: seconds; drift: score; 0: no run
  std::string ShadowData;
  ::CarSkin CarSkin;
  ::EntryRole EntryRole = ::EntryRole::Player;
  std::int32_t CarRating = 100;
  std::string Name;
  template <class V> void fields(V& v) {
    v("Checkpoints", Checkpoints); v("Record", Record); v("ShadowData", ShadowData); v("CarSkin", CarSkin);
    v("EntryRole", EntryRole); v("CarRating", CarRating); v("Name", Name);
  }
};
