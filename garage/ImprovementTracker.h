#pragma once
// A car's three upgrade steps packed in one int, one byte each: Speed bits 0-7, Control 8-15,
// Acceleration 16-23, the top byte zero. A car never upgraded has 0.
#include <cstdint>

#include "core/config/ConfigEnums.h"

class ImprovementTracker {
 public:
  static int GetShift(ImproveType type) { return 8 * static_cast<int>(type) - 8; }

  // `currentSteps` with the byte of that stat replaced by `value`; `None` changes nothing.
  static int SetStep(int currentSteps, ImproveType type, std::uint8_t value);
  // The step of that stat; 0 for `None`.
  static std::uint8_t GetStep(int steps, ImproveType type);
};
