#include "race/records/CheckpointRecord.h"

#include "engine/scene/Transform.h"

engine::Ptr<CheckpointRecord> CheckpointRecord::Instance;

void CheckpointRecord::HideAllDeltas() {
  if (_corRecordUpdate.running()) _corRecordUpdate.stop();
  if (_parentContainer) _parentContainer->setLocalScale({0, 0, 0});
}
