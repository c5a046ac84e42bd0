// The headless player's look at the standings and the split panel during a run.
#include "app/HeadlessPlayer.h"
#include "engine/ui/Graphic.h"
#include "race/records/CheckpointRecord.h"
#include "race/records/SaveLoadSystem.h"
#include "race/screens/RaceScoreController.h"

// Once per recorded split: the player's place (the row of the current run) and the delta the split panel
// shows ("P2 -00:00:52"; no delta without a reference run).
void HeadlessPlayer::noteStandings() {
  const std::size_t splits = SaveLoadSystem::CurrentRun.Checkpoints.size();
  if (splits < splitsSeen_) splitsSeen_ = splits;  // a restart began the run again
  if (splits == splitsSeen_) return;
  splitsSeen_ = splits;
  std::string note = "P?";
  if (RaceScoreController* standings = RaceScoreController::Instance.get())
    if (const RaceScoreController::EntryData* row = standings->CurrentEntry())
      if (HUDPlayerItem* item = row->PlayerItem.get(); item && item->placeText) note = "P" + item->placeText->text;
  if (CheckpointRecord* panel = CheckpointRecord::Instance.get(); panel && panel->_delta && !panel->_delta->text.empty())
    note += " " + panel->_delta->text;
  standings_.push_back(std::move(note));
}
