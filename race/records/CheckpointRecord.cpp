#include "race/records/CheckpointRecord.h"

#include "engine/scene/Transform.h"
#include "race/records/SaveLoadSystem.h"
#include "race/run/TrackTimer.h"
#include "vehicle/run/CheckpointDetector.h"

engine::Ptr<CheckpointRecord> CheckpointRecord::Instance;

float CheckpointRecord::PositionKey(engine::Vector3 checkpoint) { return (checkpoint - engine::Vector3{1, 1, 1}).magnitude(); }

void CheckpointRecord::update() {
  if (_subscription) return;
  if (CheckpointDetector* detector = CheckpointDetector::Instance.get())
    _subscription = detector->OnCheckpointEnter.subscribe(*this, [this](engine::Vector3 p) { UpdateRecord(p); });
}

void CheckpointRecord::onDisable() {
  if (CheckpointDetector* detector = CheckpointDetector::Instance.get(); detector && _subscription)
    detector->OnCheckpointEnter.unsubscribe(_subscription);
  _subscription = 0;
}

void CheckpointRecord::UpdateRecord(engine::Vector3 checkpoint) {
  if (_corRecordUpdate.running()) _corRecordUpdate.stop();
  TrackTimer* clock = TrackTimer::Instance.get();
  _time = clock ? clock->GetTimerValue() : 0.0f;
  Checkpoint split;
  split.LastRecord = _time;
  split.PositionMag = PositionKey(checkpoint);
  SaveLoadSystem::CurrentRun.Checkpoints.push_back(split);
  _corRecordUpdate = startRoutine(ShowSplit(this), "RecordUpdate");
}

engine::Routine CheckpointRecord::ShowSplit(CheckpointRecord* self) {
  if (self->_parentContainer) self->_parentContainer->setLocalScale({1, 1, 1});
  co_await engine::waitSeconds(kShowSeconds);
  if (self->_parentContainer) self->_parentContainer->setLocalScale({0, 0, 0});
}

void CheckpointRecord::HideAllDeltas() {
  if (_corRecordUpdate.running()) _corRecordUpdate.stop();
  if (_parentContainer) _parentContainer->setLocalScale({0, 0, 0});
}
