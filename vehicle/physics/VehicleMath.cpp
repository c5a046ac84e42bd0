/*
 * Holds the car's arithmetic as free functions that work only from their arguments: steering,
 * suspension, drive and brakes, tyre grip, and the look of wheels, lights and body. Nothing is
 * stored between calls, so the caller must pass back values such as the last steer, compression,
 * skid total and reverse timer. Drive's brakeFrictionCoefficient has a matching input in
 * LateralGrip, and both grip functions share one split of the contact velocity.
 */
#include "vehicle/physics/VehicleMath.h"

#include <cmath>
#include <cstdint>

namespace VehicleMath {

using engine::Vector3;
namespace math = engine::math;

// The clamp stops at zero, so steer 0.05 with rate 0.1 ends at 0 instead of swinging to -0.05.
float CentreSteer(float steer, float rate) {
  if (steer > 0) return math::clamp(steer - rate, 0.0f, 1.0f);
  if (steer < 0) return math::clamp(steer + rate, -1.0f, 0.0f);
  return 0;
}

float BlendSteer(float steer, float target, float rate) { return steer + (target - steer) * math::clamp01(rate); }

float SteerClassic(float steer, float axis, float rate) {
  if (axis != 0) return math::clamp(steer + axis * rate, -1.0f, 1.0f);
  return CentreSteer(steer, rate);
}

float SteerSlider(float steer, float slider, float deadZone, float rate) {
  if (std::fabs(slider) >= deadZone) {
    // Taking off the dead zone makes steering start from zero at its edge: with a zone of 0.1,
    // slider 0.5 aims at 0.4 and full slider at 0.9. Exactly on the edge the target is 0 and the
    // wheel centres.
    float target = slider < 0 ? slider + deadZone : slider - deadZone;
    if (target != 0) return BlendSteer(steer, target, rate);
  }
  return CentreSteer(steer, rate);
}

float SteerAccelerometer(float steer, float tiltX, float sensitivity, float deadZone, float rate) {
  if (std::fabs(tiltX) < deadZone) return CentreSteer(steer, rate);
  float target = math::clamp(tiltX / sensitivity, -1.0f, 1.0f);
  target = target < 0 ? target + deadZone : target - deadZone;
  if (target != 0) return BlendSteer(steer, target, rate);
  return CentreSteer(steer, rate);
}

// The first character is skipped whatever it is, so "x2" gives 2. On failure out is left
// untouched.
bool ParseSteerInputType(std::string_view setControls, Tarvik::SteerInputType& out) {
  if (setControls.size() < 2) return false;
  std::string_view digits = setControls.substr(1);
  bool negative = false;
  if (digits.front() == '+' || digits.front() == '-') {
    negative = digits.front() == '-';
    digits.remove_prefix(1);
  }
  // Nine digits at most keep the sum below within 32 bits.
  if (digits.empty() || digits.size() > 9) return false;
  std::int32_t value = 0;
  for (char ch : digits) {
    if (ch < '0' || ch > '9') return false;
    value = value * 10 + (ch - '0');
  }
  if (negative) value = -value;
  if (value < 0 || value > 2) return false;
  out = static_cast<Tarvik::SteerInputType>(value);
  return true;
}

// The radius runs to the middle of the rear axle. With wheel base 2.5, track 1.5 and 30 degrees it
// is 4.33, giving about 34.9 degrees inside and 26.2 outside at full steer. Half the track must
// stay below the radius.
SteerAngles Ackermann(float wheelBase, float rearTrack, float maxTurnAngle, float steer) {
  if (steer == 0) return {};
  float radius = wheelBase / std::tan(maxTurnAngle * math::kDeg2Rad);
  float half = rearTrack / 2;
  float inner = std::atan(wheelBase / (radius - half)) * math::kRad2Deg * steer;
  float outer = std::atan(wheelBase / (radius + half)) * math::kRad2Deg * steer;
  // Turning right, the right wheel is the inner one.
  if (steer > 0) return {outer, inner};
  return {inner, outer};
}

SteerAngles CounterSteer(SteerAngles angles, float slideAngle, float limit) {
  angles.left = math::clamp(angles.left + slideAngle, -limit, limit);
  angles.right = math::clamp(angles.right + slideAngle, -limit, limit);
  return angles;
}

// Gives 0 at hit distance maxSpringDistance + 0.1 and 1 at wheelRadius + 0.2, unclamped outside
// that range. The spring distance must exceed the radius by more than 0.1.
float Compression(float maxSpringDistance, float wheelRadius, float hitDistance) {
  return (maxSpringDistance + 0.1f - hitDistance) / (maxSpringDistance - wheelRadius - 0.1f);
}

float SuspensionDamping(float compression, float previousCompression, float dt, float upSpeed, float springDamper,
                        float mass, float maxSpringDistance, float hitDistance) {
  if (compression < 0.3f) return 0;
  float rate = (previousCompression - compression) / dt;
  // A negative rate means the spring is being compressed; deep, fast-closing travel is damped
  // twice as hard unless the car is rising at 10 or more.
  float k = (upSpeed < 10 && rate < 0 && compression > 0.6f) ? 2 * rate : rate;
  if (maxSpringDistance + 0.1f - hitDistance < 0.1f) return 0;
  // The bound is the force that would stop a quarter of the car's mass in one step, so damping
  // cannot reverse that motion.
  float bound = std::fabs(upSpeed) * (mass / 4) / dt;
  return math::clamp(springDamper * -k, -bound, bound);
}

// Solves 4 · springForce · c² = load: a load of 10000 on springs of 10000 rests at 0.5.
float RestCompression(float load, float springForce) { return std::sqrt(load / (4 * springForce)); }

std::array<float, 4> MixLoads(std::array<float, 4> forces, Tarvik::HackType mix, float constantLoad) {
  switch (mix) {
    case Tarvik::HackType::average: {
      float mean = (forces[0] + forces[1] + forces[2] + forces[3]) / 4;
      forces.fill(mean);
      break;
    }
    case Tarvik::HackType::isConst: forces.fill(constantLoad); break;
    case Tarvik::HackType::old:
    // Both old mixes give every wheel the load of the last one.
    case Tarvik::HackType::simpleOld: forces.fill(forces[3]); break;
  }
  return forces;
}

DriveOut Drive(const DriveIn& in) {
  DriveOut out;
  out.timeSinceStart = in.timeSinceStart;
  float a = in.throttle, vz = in.forwardSpeed;
  float dv = math::clamp(in.acceleration * a * in.dt, -in.maxSpeed, in.maxSpeed);
  if (a >= 0) out.timeSinceStart = 0;
  out.brakeFrictionCoefficient = 1;
  bool opposing = (a > 0 && vz < 0) || (a < 0 && vz > 0);
  if (opposing) {
    float acc = in.acceleration;
    if (a < 0 && vz > 0) {
      // Reversing against forward motion ramps up over a quarter of a second; releasing reverse
      // resets the ramp.
      out.timeSinceStart = math::clamp(out.timeSinceStart + 4 * in.dt, 0.0f, 1.0f);
      acc = in.deceleration * in.decelerationMultiplier * out.timeSinceStart;
    }
    // Opposing input acts harder at speed: at half of maxSpeed the factor is 1.5, at full speed 2.
    dv = in.dt * (std::fabs(vz / in.maxSpeed) + 1) * a * acc;
    out.brakeFrictionCoefficient = 0.75f;
  } else {
    dv *= in.accelerationFactor;
  }
  // The speed limit blocks only changes that push further past it; slowing down still works above
  // it.
  bool apply = (dv > 0 && vz < in.maxSpeed) || (dv < 0 && vz > -in.maxSpeed);
  // With the brake held only reverse input against forward motion still acts.
  if (in.brake == 1) apply = apply && vz > 0 && dv < 0;
  out.velocityChange = apply ? dv : 0;
  return out;
}

float RollingResistance(float forwardVelocity, float throttle, float forwardSpeed, float rollingResistance,
                        float maxSpeed, float dt) {
  if (!(throttle == 0 || forwardSpeed > maxSpeed)) return 0;
  // Below speed 1 the resistance shrinks with the speed, so it fades out at rest. Speed 0.5,
  // resistance 2 and a 0.02 s step give -0.02.
  float amount = math::clamp(std::min(std::fabs(forwardVelocity), 1.0f) * rollingResistance * dt, -maxSpeed, maxSpeed);
  return forwardVelocity > 0 ? -amount : amount;
}

float Brake(float forwardVelocity, float brake, float brakeAcceleration, float maxSpeed, float dt) {
  float amount =
      math::clamp(std::min(std::fabs(forwardVelocity), 1.0f) * brakeAcceleration * brake * dt, -maxSpeed, maxSpeed);
  return forwardVelocity > 0 ? -amount : amount;
}

float SlipCoefficient(float lateralSpeed, float longitudinalSpeed) {
  float l = std::fabs(lateralSpeed);
  // Sideways 3 and forward 1 give 0.75. The floor of 0.1 avoids dividing zero by zero at rest.
  return l / (l + std::max(std::fabs(longitudinalSpeed), 0.1f));
}

float SlopeFactor(bool hit, Vector3 groundNormal, const engine::Curve& wheelFrictionAngle,
                  const engine::Curve& wheelFrictionSpeed, float forwardSpeed) {
  if (!hit) return 1;
  // Linear in the normal's height, not a true angle: about -2 on flat ground, 89 on a wall and 180
  // upside down.
  float x = 180 + (groundNormal.y + 1) / -0.011f;
  float a = wheelFrictionAngle.evaluate(x);
  if (a == 1) return 1;
  return a * wheelFrictionSpeed.evaluate(forwardSpeed);
}

namespace {
struct Lateral {
  Vector3 lateral, longitudinal, projected;
};
Lateral split(const GripIn& in) {
  Lateral l;
  l.lateral = in.wheelRight * Vector3::dot(in.pointVelocity, in.wheelRight);
  l.longitudinal = in.wheelForward * Vector3::dot(in.pointVelocity, in.wheelForward);
  l.projected = Vector3::projectOnPlane(l.lateral, in.groundNormal);
  return l;
}
}  // namespace

GripOut LateralGrip(const GripIn& in) {
  GripOut out;
  Lateral l = split(in);
  out.slipCoeff = SlipCoefficient(l.lateral.magnitude(), l.longitudinal.magnitude());
  Vector3 dir = l.lateral.magnitude() <= 0.00001f ? Vector3{} : l.lateral.normalized();
  float side = in.sideCurve ? in.sideCurve->evaluate(out.slipCoeff) : 1.0f;
  float amount = in.frictionCoefficient * in.load * in.brakeFrictionCoefficient * side * in.slope *
                 in.sideFrictionMul * in.nitro * in.forwardCurve;
  Vector3 g = -dir * amount;
  // Grip may at most stop a quarter of the mass in one step, and never exceeds the car's weight
  // before wheelFactor. For 1200 kg sliding at 0.1 with a 0.02 s step the cap is 1500.
  float cap = std::min(l.projected.magnitude() / in.dt * in.mass / 4, in.mass * -in.gravityY);
  if (g.magnitude() > cap) g = g.normalized() * cap;
  out.force = g * in.wheelFactor;
  return out;
}

// Unlike LateralGrip, this ignores load and curves and has no cap; a coefficient of 1 cancels the
// slide of a quarter of the mass in one step.
Vector3 SimpleGrip(const GripIn& in) {
  Lateral l = split(in);
  return (-l.projected / in.dt) * in.frictionCoefficient * (in.mass / 4) * in.wheelFactor;
}

Vector3 WheelPosition(bool grounded, float compression, Vector3 hardPoint, float currentY, float wheelRadius,
                      float hitDistance, float maxWheelTravel, float maxSpringDistance) {
  Vector3 from{hardPoint.x, currentY, hardPoint.z};
  if (!grounded)
    return Vector3::lerp(from, hardPoint + Vector3{0, wheelRadius - maxSpringDistance, 0}, 0.05f);
  Vector3 target = hardPoint + Vector3{0, wheelRadius - hitDistance, 0};
  // A well-loaded wheel snaps to the ground; a light one eases a tenth of the way per call, which
  // hides jumps in the hit distance.
  Vector3 p = compression > 0.3f ? target : Vector3::lerp(from, target, 0.1f);
  p.y = std::min(p.y, hardPoint.y + wheelRadius + maxWheelTravel - maxSpringDistance);
  return p;
}

SpinOut WheelSpin(const SpinIn& in) {
  SpinOut out;
  float roll = in.speedAlongWheel / in.wheelRadius * in.dt * math::kRad2Deg;
  float full = (in.speedAlongWheel >= 0 ? in.maxSpeed : -in.maxSpeed) / in.wheelRadius * in.dt * math::kRad2Deg;
  float spun;
  if (in.rearWheelBraked) {
    spun = 0;
  } else if (in.throttle) {
    out.turn = full * 0.5f;
    spun = full;
  } else {
    out.turn = roll;
    spun = in.drifting ? full : roll;
  }
  // At speed 10 of 40, throttle gives slip 0.75 and a braked rear wheel 0.25. A zero full turn
  // would divide by zero.
  out.forwardSlip = full == 0 ? 0 : std::fabs(math::clamp((spun - roll) / full, -1.0f, 1.0f));
  return out;
}

float SkidTotal(bool grounded, float current, float forwardSlip, float slipCoeff) {
  if (!grounded) return 0;
  // Moves by at most 0.05 per call, so going from 0 to 1 takes 20 calls, while leaving the ground
  // clears it at once.
  return math::moveTowards(current, (forwardSlip + slipCoeff) / 2, 0.05f);
}

bool RearLightsShown(bool shown, float throttle, float forwardSpeed) {
  if ((throttle == 1 && forwardSpeed < 0) || (throttle < 0 && forwardSpeed > 0)) return true;
  if (throttle > -1 || forwardSpeed < 0) return false;
  // Reached with full reverse at a standstill, where the lights keep their last state.
  return shown;
}

engine::Vector2 BodyLean(Vector3 localAcceleration, float forwardTilt, float sidewaysTilt) {
  // Forward acceleration 5 leans by -0.5, sideways 5 by 1, before the limits.
  return {math::clamp(localAcceleration.z / -10, -forwardTilt, forwardTilt),
          math::clamp(localAcceleration.x / 5, -sidewaysTilt, sidewaysTilt)};
}

}  // namespace VehicleMath
