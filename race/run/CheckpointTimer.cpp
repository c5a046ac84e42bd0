#include "race/run/CheckpointTimer.h"

#include "engine/base/Text.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"

void ITrackFrameTimer::UpdateCheckpointTimer(float time) {
  if (_isStoped) return;
  _curTime = time;
  if (auto* label = _timerText.get()) label->text = engine::text::timeText(time);
}

std::string ITrackFrameTimer::GetTimerValueString() const {
  auto* label = _timerText.get();
  return label ? label->text : std::string();
}

void ITrackFrameTimer::ResetTimer() {
  if (auto* trigger = _trigger.get()) trigger->setActive(true);
  _isStoped = false;
  if (auto* label = _timerText.get()) label->text = "00:00:00";
}

void CheckpointTimer::SetStoped(bool stopped) {
  _isStoped = stopped;
  if (auto* trigger = _trigger.get()) trigger->setActive(false);
}
