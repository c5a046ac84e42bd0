/*
 * Turns a checkpoint crossing into a recorded split and a line on the panel. Once update has
 * subscribed to the detector, each crossing reaches UpdateRecord, which reads the clock, stores
 * the split, looks for the matching one in the reference run and starts the routine that hides the
 * panel. Show sets _time and WriteDelta reads it, so Show has to run first.
 */
#include "race/records/CheckpointRecord.h"

#include <cmath>

#include "core/config/ConfigContainer.h"
#include "core/config/InterfaceConfig.h"
#include "engine/base/Text.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Graphic.h"
#include "race/records/SaveLoadSystem.h"
#include "race/run/TrackDataBus.h"
#include "race/run/TrackTimer.h"
#include "race/screens/DeltaRaceFormatter.h"
#include "race/screens/RaceScoreController.h"
#include "vehicle/run/CheckpointDetector.h"

engine::Ptr<CheckpointRecord> CheckpointRecord::Instance;

namespace {
bool againstPlayers() {
  const TrackLoaderCaller caller = TrackDataBus::Instance().Data.TrackLoaderCaller;
  return caller == TrackLoaderCaller::Daily || caller == TrackLoaderCaller::CustomTracks;
}
// The first downloaded player on fast races and shared tracks, else the stored best; none without.
const TrackSaveRun* referenceRun() {
  // In these modes a missing or empty player list gives null and never falls back to the stored
  // best. The pointer leads into SaveLoadSystem's own data, so use it at once and don't keep it.
  if (againstPlayers()) {
    const auto& players = SaveLoadSystem::LoadedPlayers;
    return players && !players->empty() ? &players->front() : nullptr;
  }
  return SaveLoadSystem::SavedRun ? &*SaveLoadSystem::SavedRun : nullptr;
}
}  // namespace

float CheckpointRecord::PositionKey(engine::Vector3 checkpoint) { return (checkpoint - engine::Vector3{1, 1, 1}).magnitude(); }

float CheckpointRecord::SplitWithSameWholeKey(const TrackSaveRun& run, float key) {
  // Fractions are cut off, so 100.2 matches 100.9 but not 101.0.
  for (const Checkpoint& c : run.Checkpoints)
    if (std::trunc(c.PositionMag) == std::trunc(key)) return c.LastRecord;
  return 0;
}

void CheckpointRecord::update() {
  // A nonzero id means already listening. Until then the lookup is repeated each frame, and after
  // onDisable has set it back to 0 the next update subscribes again.
  if (_subscription) return;
  if (CheckpointDetector* detector = CheckpointDetector::Instance.get())
    _subscription = detector->OnCheckpointEnter.subscribe(*this, [this](engine::Vector3 p) { UpdateRecord(p); });
}

void CheckpointRecord::onDisable() {
  // The detector may be gone before the panel; the id is dropped either way.
  if (CheckpointDetector* detector = CheckpointDetector::Instance.get(); detector && _subscription)
    detector->OnCheckpointEnter.unsubscribe(_subscription);
  _subscription = 0;
}

void CheckpointRecord::Show() {
  if (_parentContainer) _parentContainer->setLocalScale({1, 1, 1});
  TrackTimer* clock = TrackTimer::Instance.get();
  _time = clock ? clock->GetTimerValue() : 0.0f;
  if (auto* label = _curTimeFromStart.get()) label->text = engine::text::timeText(_time);
}

// No reference (0) makes the delta equal the time: the formatter then writes the empty text.
void CheckpointRecord::WriteDelta(float reference) {
  const auto* ui = ConfigContainer::GetConfigFile<InterfaceConfig>();
  // Without a loaded config the colours come from a default-built one.
  const InterfaceConfig fallback;
  const InterfaceConfig& colours = ui ? *ui : fallback;
  DeltaRaceFormatter::FormatDelta(_delta.get(), _time, _time - reference, "", colours.PositiveColor,
                                  colours.NegativeColor);
  if (auto* background = _delteBackground.get()) background->setActive(_delta && !_delta->text.empty());
}

void CheckpointRecord::UpdateRecord(engine::Vector3 checkpoint) {
  // A hide routine left from the previous checkpoint would otherwise close the panel before the
  // new split has had its full time.
  if (_corRecordUpdate.running()) _corRecordUpdate.stop();
  Show();
  const float key = PositionKey(checkpoint);
  Checkpoint split;
  split.LastRecord = _time;
  split.PositionMag = key;
  SaveLoadSystem::CurrentRun.Checkpoints.push_back(split);
  const TrackSaveRun* reference = referenceRun();
  // At 11 s against a stored split of 12.5 s the delta is -1.5 s. With no run or no matching split
  // the reference is 0.
  WriteDelta(reference ? SplitWithSameWholeKey(*reference, key) : 0.0f);
  if (RaceScoreController* standings = RaceScoreController::Instance.get()) standings->ShowDeltas(checkpoint);
  _corRecordUpdate = startRoutine(HideLater(this), "RecordUpdate");
}

engine::Routine CheckpointRecord::HideLater(CheckpointRecord* self) {
  co_await engine::waitSeconds(kShowSeconds);
  if (self->_parentContainer) self->_parentContainer->setLocalScale({0, 0, 0});
}

// Starts no new HideLater after stopping the old one, which is why the panel remains until
// HideAllDeltas or a later checkpoint's routine hides it.
void CheckpointRecord::UpdateRecordPostFinish() {
  if (_corRecordUpdate.running()) _corRecordUpdate.stop();
  Show();
  const TrackSaveRun* reference = referenceRun();
  WriteDelta(reference ? reference->Record : 0.0f);
}

void CheckpointRecord::HideAllDeltas() {
  if (_corRecordUpdate.running()) _corRecordUpdate.stop();
  if (_parentContainer) _parentContainer->setLocalScale({0, 0, 0});
}
