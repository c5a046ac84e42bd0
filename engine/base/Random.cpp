#include "engine/base/Random.h"

namespace engine {

void Random::setSeed(std::uint32_t seed) {
  // Spread the seed over the four words so that nearby seeds give unrelated sequences.
  std::uint32_t x = seed;
  for (auto& w : s_) {
    x += 0x9E3779B9u;
    std::uint32_t z = x;
    z = (z ^ (z >> 16)) * 0x85EBCA6Bu;
    z = (z ^ (z >> 13)) * 0xC2B2AE35u;
    w = z ^ (z >> 16);
  }
  if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;
}

// xorshift128: small, fast, and the same on every platform.
std::uint32_t Random::nextUInt() {
  std::uint32_t t = s_[0] ^ (s_[0] << 11);
  s_[0] = s_[1];
  s_[1] = s_[2];
  s_[2] = s_[3];
  s_[3] = s_[3] ^ (s_[3] >> 19) ^ t ^ (t >> 8);
  return s_[3];
}

float Random::value() { return static_cast<float>(nextUInt() & 0x7FFFFFu) / 8388607.0f; }

float Random::range(float min, float max) { return min + (max - min) * value(); }

int Random::range(int min, int max) {
  if (max <= min) return min;
  std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
  return static_cast<int>(min + static_cast<std::int64_t>(nextUInt() % span));
}

Vector2 Random::insideUnitCircle() {
  for (;;) {
    Vector2 p{range(-1.0f, 1.0f), range(-1.0f, 1.0f)};
    if (p.sqrMagnitude() <= 1.0f) return p;
  }
}

Vector3 Random::insideUnitSphere() {
  for (;;) {
    Vector3 p{range(-1.0f, 1.0f), range(-1.0f, 1.0f), range(-1.0f, 1.0f)};
    if (p.sqrMagnitude() <= 1.0f) return p;
  }
}

Vector3 Random::onUnitSphere() {
  for (;;) {
    Vector3 p = insideUnitSphere();
    float m = p.magnitude();
    if (m > 1e-3f) return p / m;
  }
}

Random& Random::global() {
  static Random r(1);
  return r;
}

}  // namespace engine
