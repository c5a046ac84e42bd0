/*
 * Reads and writes one stat's byte inside the packed int, at the shift that GetShift derives from
 * the enum value.
 */
#include "garage/ImprovementTracker.h"

namespace {
// Keeps other values away from GetShift, where they could give a negative or too large shift,
// which is undefined.
bool isStat(ImproveType type) {
  return type == ImproveType::Speed || type == ImproveType::Control || type == ImproveType::Acceleration;
}
}  // namespace

int ImprovementTracker::SetStep(int currentSteps, ImproveType type, std::uint8_t value) {
  if (!isStat(type)) return currentSteps;
  const int shift = GetShift(type);
  std::uint32_t packed = static_cast<std::uint32_t>(currentSteps);
  // Clears the stat's byte, then fills it. Control set to 5 in 0x00030201 gives 0x00030001 and
  // then 0x00030501.
  packed = (packed & ~(0xFFu << shift)) | (static_cast<std::uint32_t>(value) << shift);
  return static_cast<int>(packed);
}

std::uint8_t ImprovementTracker::GetStep(int steps, ImproveType type) {
  if (!isStat(type)) return 0;
  return static_cast<std::uint8_t>((static_cast<std::uint32_t>(steps) >> GetShift(type)) & 0xFFu);
}
