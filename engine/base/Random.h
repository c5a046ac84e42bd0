#pragma once
// Seedable random numbers: one engine-wide generator (seeded by tests and the headless run for
// repeatable play) and independent generators for code that must not disturb that sequence.
#include <cstdint>

#include "engine/base/Math.h"

namespace engine {

class Random {
 public:
  explicit Random(std::uint32_t seed = 1) { setSeed(seed); }
  void setSeed(std::uint32_t seed);

  std::uint32_t nextUInt();
  float value();                           // in [0, 1], both ends included
  float range(float min, float max);       // in [min, max], both ends included
  int range(int min, int max);             // in [min, max); min when max <= min
  Vector2 insideUnitCircle();              // uniform over the disc of radius 1
  Vector3 insideUnitSphere();              // uniform over the ball of radius 1
  Vector3 onUnitSphere();                  // a uniform direction

  // The engine-wide generator.
  static Random& global();
  static void seedGlobal(std::uint32_t seed) { global().setSeed(seed); }

 private:
  std::uint32_t s_[4];
};

}  // namespace engine
