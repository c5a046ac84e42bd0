#include "progression/fuel/NoCheckpointsPanel.h"

#include "engine/runtime/Time.h"

void NoCheckpointsPanel::Open(std::function<void()> restartLaunch) {
  engine::Time::setTimeScale(0);
  _restartLaunch = std::move(restartLaunch);
}
