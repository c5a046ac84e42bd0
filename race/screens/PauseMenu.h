#pragma once
// The run's pause menu. So far what the rewind reads: whether the game is paused.
#include "engine/scene/Component.h"

class PauseMenu : public engine::Component {
 public:
  // While set, a rewind's countdown holds at its number.
  static inline bool IsPaused = false;
};
