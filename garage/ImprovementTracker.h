#pragma once
// A car's three upgrade steps packed in one int, one byte each: Speed bits 0-7, Control 8-15,
// Acceleration 16-23, the top byte zero. A car never upgraded has 0.
//
// Header-only on purpose: the inventory in core/ packs steps through it without linking garage/.
#include <cstdint>

#include "core/config/ConfigEnums.h"

class ImprovementTracker {
 public:
  static int GetShift(ImproveType type) { return 8 * static_cast<int>(type) - 8; }

  // `currentSteps` with the byte of that stat replaced by `value`; `None` changes nothing.
  static int SetStep(int currentSteps, ImproveType type, std::uint8_t value) {
    if (!isStat(type)) return currentSteps;
    const int shift = GetShift(type);
    std::uint32_t packed = static_cast<std::uint32_t>(currentSteps);
    packed = (packed & ~(0xFFu << shift)) | (static_cast<std::uint32_t>(value) << shift);
    return static_cast<int>(packed);
  }

  // The step of that stat; 0 for `None`.
  static std::uint8_t GetStep(int steps, ImproveType type) {
    if (!isStat(type)) return 0;
    return static_cast<std::uint8_t>((static_cast<std::uint32_t>(steps) >> GetShift(type)) & 0xFFu);
  }

 private:
  static bool isStat(ImproveType type) {
    return type == ImproveType::Speed || type == ImproveType::Control || type == ImproveType::Acceleration;
  }
};
