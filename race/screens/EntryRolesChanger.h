#pragma once
// Fills the rows of a table of runs by the run's role: the place, the medal or the name, the backgrounds;
// then the run's time, car and delta to a reference run.
#include <string>

#include "race/records/TrackSaveRun.h"

class PlayerFinishItem;
class HUDPlayerItem;
struct LocalLevel;
namespace engine {
class Text;
}

class EntryRolesChanger {
 public:
  // Shown by a standings row of the current run when no nickname is stored.
  static constexpr const char* kNoNickname = "PLAYER";

  static void ApplyEntryRole(PlayerFinishItem& row, EntryRole role, int index, const std::string& name);
  static void ApplyEntryRole(HUDPlayerItem& row, EntryRole role, int index, const std::string& name);
  // The time, the car and, when asked, the difference to the reference run (the badge hides without one).
  static void ApplyEntryData(PlayerFinishItem& row, const TrackSaveRun& run, const TrackSaveRun& reference,
                             bool showDelta);
  // A career level's row: the time by the level's track type, the car; no delta.
  static void ApplyEntryData(PlayerFinishItem& row, const TrackSaveRun& run, const LocalLevel& level);
  // After a language change: the medal and record names follow the new table.
  static void LocalizeItem(engine::Text* text, EntryRole role);

  // A run's record as a row shows it: a race time "mm:ss:ff", else the plain number.
  static std::string RecordText(float record, bool race);
};
