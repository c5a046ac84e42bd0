#include "vehicle/drift/DriftScoring.h"

#include <cmath>

#include "core/config/CarConfig.h"
#include "engine/base/Text.h"

namespace DriftScoring {

float SlidingAngle(engine::Vector3 forward, engine::Vector3 velocity, float localForwardSpeed) {
  engine::Vector3 heading = localForwardSpeed < 0 ? -forward : forward;
  return engine::Vector3::angle(heading, velocity);
}

float PlanarSpeed(engine::Vector3 localVelocity) {
  return std::sqrt(localVelocity.x * localVelocity.x + localVelocity.z * localVelocity.z);
}

float TickPoints(const DriftSettings& ds, float planarSpeed, float slidingAngle) {
  float e = ds.ScorePerSpeed.evaluate(planarSpeed) * ds.ScorePerAngle.evaluate(slidingAngle);
  return std::fabs(engine::math::roundHalfEven(e));
}

std::string ScoreWithZeros(float points) {
  constexpr std::size_t kDigits = 9;
  if (points == 0) return "<color=#ffffff30>" + std::string(kDigits, '0') + "</color>";
  std::string digits = engine::text::toString(points);
  std::string zeros = digits.size() < kDigits ? std::string(kDigits - digits.size(), '0') : std::string();
  return "<color=#ffffff30>" + zeros + "</color>" + digits;
}

int TickClock::Advance(float seconds) {
  // Frame steps are floats: 1/60 s comes out a hair over or under one tick. The slack absorbs that, so
  // a steady 60 frames per second gives exactly one tick per frame however long the run.
  constexpr double kSlack = 1e-3;
  if (!(seconds > 0)) return 0;
  ticks_ += static_cast<double>(seconds) / kTickSeconds;
  double due = std::floor(ticks_ + kSlack);
  ticks_ = std::max(0.0, ticks_ - due);
  return static_cast<int>(due);
}

}  // namespace DriftScoring
