#pragma once
// The car's wheel and steering maths as plain functions over plain values: steering input by mode,
// steering geometry, suspension, drive, rolling resistance, brake, lateral grip, slip, and the visible
// wheel. The controller gathers the values from the scene and applies what these give back.
// Units: metres, seconds, m/s, degrees; "forward speed" is the car's local forward velocity.
#include <array>
#include <cstdint>
#include <string_view>

#include "engine/base/Curve.h"
#include "engine/base/Math.h"
#include "race/run/RunEnums.h"

namespace Tarvik {
// How the lateral grip loads are mixed.
enum class HackType : std::int32_t { old = 0, average = 1, isConst = 2, simpleOld = 3 };
}  // namespace Tarvik

namespace VehicleMath {

// --- steering input --------------------------------------------------------------------------------

// Back toward 0 by `rate`, never past it.
float CentreSteer(float steer, float rate);
// toward `target` by the fraction clamp(rate, 0, 1).
float BlendSteer(float steer, float target, float rate);
// Keyboard or buttons: the axis moves the wheel at `rate`, no axis centres it.
float SteerClassic(float steer, float axis, float rate);
// The on-screen slider, whose range reaches the dead zone past ±1.
float SteerSlider(float steer, float slider, float deadZone, float rate);
// Device tilt: x over the sensitivity, moved toward 0 by the dead zone; a tilt below the dead zone centres.
float SteerAccelerometer(float steer, float tiltX, float sensitivity, float deadZone, float rate);

// The steering mode of a stored "setControls" text: its characters after the first, as a decimal mode
// number. False (and `out` untouched) when the text is too short, is not a number or names no mode.
bool ParseSteerInputType(std::string_view setControls, Tarvik::SteerInputType& out);

// --- steering geometry -----------------------------------------------------------------------------

struct SteerAngles {
  float left = 0;   // wheel 0, degrees
  float right = 0;  // wheel 1, degrees
};
// Ackermann angles of the front wheels for steer in -1..1.
SteerAngles Ackermann(float wheelBase, float rearTrack, float maxTurnAngle, float steer);
// Adds the slide angle (degrees, positive to the right) to both and clamps each to ±limit.
SteerAngles CounterSteer(SteerAngles angles, float slideAngle, float limit);

// --- suspension ------------------------------------------------------------------------------------

// The cast length: the wheel's radius, its travel below the hard point, and 0.1 m of reach.
inline float MaxSpringDistance(float wheelRadius, float travel) { return wheelRadius + travel + 0.1f; }
// Spring compression for a cast that hit at `hitDistance`; grows as the hit comes nearer.
float Compression(float maxSpringDistance, float wheelRadius, float hitDistance);
// The damping force of one wheel: nothing below compression 0.3; doubled while compressing hard
// (above 0.6) at an upward point speed below 10 m/s; bound by what stops a quarter of the car's
// vertical motion in one step.
float SuspensionDamping(float compression, float previousCompression, float dt, float upSpeed, float springDamper,
                        float mass, float maxSpringDistance, float hitDistance);
inline float SuspensionForce(float compression, float springForce, float damping) {
  return compression * compression * springForce + damping;
}
// The compression at which four equal springs carry `load` newtons.
float RestCompression(float load, float springForce);

// The loads the lateral grip uses, from the four suspension forces (which are applied as they are):
// average: the mean for all; isConst: the constant load; old and simpleOld: wheel 3's for all.
std::array<float, 4> MixLoads(std::array<float, 4> forces, Tarvik::HackType mix, float constantLoad);

// --- drive, rolling resistance, brake --------------------------------------------------------------

struct DriveIn {
  float throttle = 0;      // -1..1
  float brake = 0;         // 0 or 1
  float forwardSpeed = 0;  // m/s
  float dt = 0.02f;
  float maxSpeed = 0, acceleration = 0, deceleration = 0;
  float decelerationMultiplier = 1;  // DecelerationMultiplier at the forward speed
  float accelerationFactor = 1;      // AccelerationCurve at |forward speed / MaxSpeed|
  float timeSinceStart = 0;          // 0..1 ramp of reverse-input braking
};
struct DriveOut {
  float velocityChange = 0;  // along forward, m/s; 0 when nothing is applied
  float timeSinceStart = 0;
  float brakeFrictionCoefficient = 1;
};
DriveOut Drive(const DriveIn& in);

// Velocity change along forward (m/s) that rolling resistance gives; 0 while the throttle is held below
// top speed.
float RollingResistance(float forwardVelocity, float throttle, float forwardSpeed, float rollingResistance,
                        float maxSpeed, float dt);
// Velocity change along forward (m/s) of the brake.
float Brake(float forwardVelocity, float brake, float brakeAcceleration, float maxSpeed, float dt);

// --- lateral grip ----------------------------------------------------------------------------------

// |lateral| / (|lateral| + max(|longitudinal|, 0.1)).
float SlipCoefficient(float lateralSpeed, float longitudinalSpeed);
// The ground-slope factor from the normal under the car (hit false: no ground, factor 1).
float SlopeFactor(bool hit, engine::Vector3 groundNormal, const engine::Curve& wheelFrictionAngle,
                  const engine::Curve& wheelFrictionSpeed, float forwardSpeed);

struct GripIn {
  engine::Vector3 pointVelocity;  // world velocity of the body at the hard point
  engine::Vector3 wheelRight, wheelForward;
  engine::Vector3 groundNormal;
  float load = 0;  // N
  float frictionCoefficient = 1, brakeFrictionCoefficient = 1, sideFrictionMul = 1, nitro = 1, slope = 1;
  float forwardCurve = 1;  // forwardFrictionCurve at the car's forward speed
  const engine::Curve* sideCurve = nullptr;  // by slip coefficient; none counts 1
  float mass = 1, gravityY = -9.81f, dt = 0.02f;
  float wheelFactor = 1;
};
struct GripOut {
  engine::Vector3 force;  // N, at the hard point
  float slipCoeff = 0;
};
GripOut LateralGrip(const GripIn& in);
// The old rule: a force that stops a quarter of the car's sideways motion in one step.
engine::Vector3 SimpleGrip(const GripIn& in);

// --- the visible wheel -----------------------------------------------------------------------------

// Local position of a visible wheel from its hard point's local position.
engine::Vector3 WheelPosition(bool grounded, float compression, engine::Vector3 hardPoint, float currentY,
                              float wheelRadius, float hitDistance, float maxWheelTravel, float maxSpringDistance);

struct SpinIn {
  float speedAlongWheel = 0;  // m/s
  float wheelRadius = 0.3f, maxSpeed = 1, dt = 0.02f;
  bool rearWheelBraked = false;  // a rear wheel with the brake above 0.1
  bool throttle = false;         // throttle not 0
  bool drifting = false;
};
struct SpinOut {
  float turn = 0;          // degrees the spinning part turns this step
  float forwardSlip = 0;   // 0..1
};
SpinOut WheelSpin(const SpinIn& in);
// Moves a wheel's skid value toward the mean of its two slips by at most 0.05 a step; 0 in the air.
float SkidTotal(bool grounded, float current, float forwardSlip, float slipCoeff);

// Rear lights: lit with full throttle while rolling backward or reverse input while rolling forward; dark
// with less than full reverse input or while rolling backward; otherwise (full reverse at a standstill) as
// they were.
bool RearLightsShown(bool shown, float throttle, float forwardSpeed);

// --- body lean -------------------------------------------------------------------------------------

// Target pitch (x) and roll (z) in degrees for an acceleration in the car's axes.
engine::Vector2 BodyLean(engine::Vector3 localAcceleration, float forwardTilt, float sidewaysTilt);

}  // namespace VehicleMath
