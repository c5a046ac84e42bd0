#pragma once
// The fast races' panel for a rewind without rewind boosters. So far what the rewind calls.
#include <functional>

#include "engine/scene/Component.h"

class NoCheckpointsPanel : public engine::Component {
 public:
  // Stops game time and offers a restart (one fuel, then `restartLaunch`) or the way out of the track.
  void Open(std::function<void()> restartLaunch);
  bool IsOpen() const { return static_cast<bool>(_restartLaunch); }

 private:
  std::function<void()> _restartLaunch;
};
