#include "race/run/TimerDisplays.h"

#include "engine/base/Text.h"
#include "engine/ui/Graphic.h"
#include "race/run/TrackTimer.h"
#include "race/screens/FinishScreen.h"
#include "vehicle/run/CheckpointDetector.h"

void TimerDisplayer::start() {
  TrackTimer* clock = TrackTimer::Instance.get();
  if (!clock) return;
  // Ends with this label's object.
  clock->OnTimerTick.subscribe(*this, [this](float time) {
    if (auto* label = _timerText.get()) label->text = engine::text::timeText(time);
  });
}

void ArenaTimer::update() {
  TrackTimer* clock = TrackTimer::Instance.get();
  if (!clock || !CheckpointDetector::Instance || FinishScreen::TrackFinished) return;
  if (auto* label = _timer.get()) label->text = engine::text::timeText(clock->GetTimerValue());
}
