#pragma once
// The maths of drift scoring over plain values: the sliding angle, one scoring tick's points and the
// fixed scoring clock that makes points independent of the frame rate.
#include <string>

#include "engine/base/Math.h"

class DriftSettings;

namespace DriftScoring {

// Points are counted on ticks of this length of game time, whatever the frame rate.
inline constexpr double kTickSeconds = 1.0 / 60.0;

// What the counter reads of the car in one frame.
struct CarState {
  engine::Vector3 forward{0, 0, 1};  // the car's forward axis (world)
  engine::Vector3 velocity;          // the rigid body's velocity (world, m/s)
  engine::Vector3 localVelocity;     // the same in the car's axes (m/s)
  bool isDrifting = false;           // the controller's drift check
  bool grounded = false;
};

// Degrees (0..180) between the car's heading (its backward axis while it rolls backwards) and its
// velocity; 0 when either is zero.
float SlidingAngle(engine::Vector3 forward, engine::Vector3 velocity, float localForwardSpeed);
// Speed in the car's horizontal plane (m/s).
float PlanarSpeed(engine::Vector3 localVelocity);
// Points of one tick: |ScorePerSpeed(speed) × ScorePerAngle(angle)| to the nearest whole number.
float TickPoints(const DriftSettings& ds, float planarSpeed, float slidingAngle);

// Nine digits with the leading zeros dimmed.
std::string ScoreWithZeros(float points);

// Turns frame steps of game time into whole scoring ticks; the remainder carries to the next frame.
class TickClock {
 public:
  // Ticks due after a frame of `seconds`.
  int Advance(float seconds);
  void Clear() { ticks_ = 0; }

 private:
  double ticks_ = 0;  // in ticks, below 1 between calls
};

}  // namespace DriftScoring
