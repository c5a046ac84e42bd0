#include "vehicle/physics/VehicleMath.h"

#include <gtest/gtest.h>

#include <cmath>

using engine::Vector3;
using Tarvik::SteerInputType;
namespace vm = VehicleMath;

TEST(SteeringInput, SetControlsTexts) {
  struct Case {
    const char* text;
    bool ok;
    SteerInputType mode;
  } cases[] = {
      {"20", true, SteerInputType::Classic},   {"21", true, SteerInputType::Slider},
      {"22", true, SteerInputType::Accelometer}, {"2001", true, SteerInputType::Slider},
      {"", false, {}},  {"2", false, {}},  {"2x", false, {}},  {"23", false, {}},
      {"2-1", false, {}}, {"2 1", false, {}}, {"29999999999", false, {}},
  };
  for (const auto& c : cases) {
    SteerInputType mode = SteerInputType::Accelometer;
    EXPECT_EQ(vm::ParseSteerInputType(c.text, mode), c.ok) << c.text;
    if (c.ok) EXPECT_EQ(mode, c.mode) << c.text;
    else EXPECT_EQ(mode, SteerInputType::Accelometer) << "left untouched: " << c.text;
  }
}

TEST(SteeringInput, ClassicMovesAtRateAndCentres) {
  EXPECT_FLOAT_EQ(vm::SteerClassic(0, 1, 0.3f), 0.3f);
  EXPECT_FLOAT_EQ(vm::SteerClassic(0.9f, 1, 0.3f), 1.0f);    // clamped
  EXPECT_FLOAT_EQ(vm::SteerClassic(0.5f, -1, 0.3f), 0.2f);   // against the wheel
  EXPECT_FLOAT_EQ(vm::SteerClassic(0.2f, 0, 0.3f), 0.0f);    // centring stops at 0
  EXPECT_FLOAT_EQ(vm::SteerClassic(-0.5f, 0, 0.3f), -0.2f);
  EXPECT_FLOAT_EQ(vm::SteerClassic(0, 0, 0.3f), 0.0f);
}

TEST(SteeringInput, SliderDeadZone) {
  const float dz = 0.1f, rate = 0.25f;
  // Inside or exactly on the dead zone the wheel centres at the steering rate instead of holding.
  EXPECT_FLOAT_EQ(vm::SteerSlider(0.6f, 0.05f, dz, rate), 0.35f);
  EXPECT_FLOAT_EQ(vm::SteerSlider(0.6f, 0.1f, dz, rate), 0.35f);
  EXPECT_FLOAT_EQ(vm::SteerSlider(-0.6f, -0.1f, dz, rate), -0.35f);
  // Outside it the wheel blends toward the value moved in by the dead zone.
  EXPECT_FLOAT_EQ(vm::SteerSlider(0, 1.1f, dz, rate), 0.25f);
  EXPECT_FLOAT_EQ(vm::SteerSlider(0, -1.1f, dz, rate), -0.25f);
  EXPECT_FLOAT_EQ(vm::SteerSlider(0.5f, 1.1f, dz, 2.0f), 1.0f);  // a rate above 1 lands on the target
}

TEST(SteeringInput, AccelerometerDeadZoneAlreadySteersOnTheEdge) {
  const float sens = 0.25f, dz = 0.05f, rate = 1.0f;
  EXPECT_FLOAT_EQ(vm::SteerAccelerometer(0.5f, 0.049f, sens, dz, 0.1f), 0.4f);  // below: centres
  // Exactly on the dead zone: x / s = 0.2, moved in by 0.05.
  EXPECT_FLOAT_EQ(vm::SteerAccelerometer(0, 0.05f, sens, dz, rate), 0.15f);
  EXPECT_FLOAT_EQ(vm::SteerAccelerometer(0, -0.5f, sens, dz, rate), -0.95f);  // clamped to -1 first
  EXPECT_FLOAT_EQ(vm::SteerAccelerometer(0, 0.0125f * 4, 0.05f, 0.0f, rate), 1.0f);
}

TEST(SteeringGeometry, AckermannInnerWheelTurnsMore) {
  const float wb = 2.5f, track = 1.6f, maxTurn = 30;
  auto right = vm::Ackermann(wb, track, maxTurn, 1);
  auto left = vm::Ackermann(wb, track, maxTurn, -1);
  float r = wb / std::tan(30 * engine::math::kDeg2Rad);
  EXPECT_NEAR(right.right, std::atan(wb / (r - 0.8f)) * engine::math::kRad2Deg, 1e-4);
  EXPECT_NEAR(right.left, std::atan(wb / (r + 0.8f)) * engine::math::kRad2Deg, 1e-4);
  EXPECT_GT(right.right, right.left);
  EXPECT_FLOAT_EQ(left.left, -right.right);
  EXPECT_FLOAT_EQ(left.right, -right.left);
  auto none = vm::Ackermann(wb, track, maxTurn, 0);
  EXPECT_EQ(none.left, 0);
  EXPECT_EQ(none.right, 0);
  auto half = vm::Ackermann(wb, track, maxTurn, 0.5f);
  EXPECT_FLOAT_EQ(half.right, right.right * 0.5f);

  auto counter = vm::CounterSteer({10, 12}, 35, 40);
  EXPECT_FLOAT_EQ(counter.left, 40);  // clamped
  EXPECT_FLOAT_EQ(counter.right, 40);
  counter = vm::CounterSteer({10, 12}, -15, 40);
  EXPECT_FLOAT_EQ(counter.left, -5);
  EXPECT_FLOAT_EQ(counter.right, -3);
}

TEST(Suspension, CompressionAndForce) {
  const float radius = 0.35f, travel = 0.3f;
  float msd = vm::MaxSpringDistance(radius, travel);
  EXPECT_FLOAT_EQ(msd, 0.75f);
  // At full reach of the cast the spring still pushes a little; at the hard point it is fully in.
  EXPECT_NEAR(vm::Compression(msd, radius, msd), 0.1f / travel, 1e-5);
  EXPECT_NEAR(vm::Compression(msd, radius, 0.45f), 0.4f / travel, 1e-5);
  EXPECT_FLOAT_EQ(vm::SuspensionForce(0.5f, 20000, 0), 5000);
  EXPECT_FLOAT_EQ(vm::SuspensionForce(0.5f, 20000, -300), 4700);
  // Four springs at the rest compression carry the load.
  float c = vm::RestCompression(1200 * 9.81f, 20000);
  EXPECT_NEAR(4 * vm::SuspensionForce(c, 20000, 0), 1200 * 9.81f, 1e-2);
}

TEST(Suspension, DampingTable) {
  const float dt = 0.02f, damper = 200, mass = 1200, msd = 0.75f, d = 0.5f;
  struct Case {
    float c, prev, up, expected;
    const char* why;
  } cases[] = {
      {0.29f, 0.5f, -1, 0, "below 0.3: no damping"},
      {0.5f, 0.4f, -1, 200 * (0.1f / dt), "compressing: rate -5 pushes back"},
      {0.7f, 0.6f, -1, 2 * 200 * (0.1f / dt), "above 0.6 compressing slowly: doubled"},
      {0.7f, 0.6f, 11, 200 * (0.1f / dt), "not doubled at an upward speed of 10 or more"},
      {0.5f, 0.6f, -1, -200 * (0.1f / dt), "extending pulls"},
      {0.7f, 0.8f, -1, -200 * (0.1f / dt), "extending above 0.6 is not doubled"},
  };
  for (const auto& k : cases) {
    EXPECT_NEAR(vm::SuspensionDamping(k.c, k.prev, dt, k.up, damper, mass, msd, d), k.expected, 1e-2) << k.why;
  }
  // The bound: a still point gets no damping, a slow one at most |u|·(m/4)/dt.
  EXPECT_FLOAT_EQ(vm::SuspensionDamping(0.7f, 0.1f, dt, 0, damper, mass, msd, d), 0);
  float bound = 0.001f * (mass / 4) / dt;
  EXPECT_FLOAT_EQ(vm::SuspensionDamping(0.7f, 0.1f, dt, 0.001f, damper, mass, msd, d), bound);
  EXPECT_FLOAT_EQ(vm::SuspensionDamping(0.7f, 1.5f, dt, -0.001f, damper, mass, msd, d), -bound);
}

TEST(Drive, ThrottleBrakeAndReverseInput) {
  vm::DriveIn base;
  base.dt = 0.02f;
  base.maxSpeed = 40;
  base.acceleration = 10;
  base.deceleration = 20;
  base.decelerationMultiplier = 1.5f;
  base.accelerationFactor = 0.5f;

  auto in = base;
  in.throttle = 1;
  in.forwardSpeed = 10;
  auto out = vm::Drive(in);
  EXPECT_FLOAT_EQ(out.velocityChange, 10 * 0.02f * 0.5f);  // shaped by the acceleration curve
  EXPECT_FLOAT_EQ(out.brakeFrictionCoefficient, 1);

  in.forwardSpeed = 40;  // at top speed nothing more
  EXPECT_EQ(vm::Drive(in).velocityChange, 0);

  in.forwardSpeed = 10;
  in.brake = 1;  // throttle with the brake held does nothing
  EXPECT_EQ(vm::Drive(in).velocityChange, 0);

  // Reverse input while rolling forward ramps in over a quarter second of step time.
  in = base;
  in.throttle = -1;
  in.forwardSpeed = 20;
  float t = 0;
  for (int step = 1; step <= 15; ++step) {
    in.timeSinceStart = t;
    out = vm::Drive(in);
    t = out.timeSinceStart;
    float ramp = std::min(1.0f, step * 4 * 0.02f);
    EXPECT_NEAR(t, ramp, 1e-5) << step;
    EXPECT_NEAR(out.velocityChange, -0.02f * (20.0f / 40 + 1) * 20 * 1.5f * ramp, 1e-4) << step;
    EXPECT_FLOAT_EQ(out.brakeFrictionCoefficient, 0.75f);
  }
  EXPECT_FLOAT_EQ(t, 1);
  // ...also with the brake held.
  in.brake = 1;
  EXPECT_LT(vm::Drive(in).velocityChange, 0);
  // Throttle resets the ramp.
  in.throttle = 0.5f;
  in.brake = 0;
  EXPECT_EQ(vm::Drive(in).timeSinceStart, 0);

  // Throttle while rolling backward drives at the full acceleration.
  in = base;
  in.throttle = 1;
  in.forwardSpeed = -10;
  out = vm::Drive(in);
  EXPECT_NEAR(out.velocityChange, 0.02f * (10.0f / 40 + 1) * 10, 1e-5);
  EXPECT_FLOAT_EQ(out.brakeFrictionCoefficient, 0.75f);

  // Reverse from a standstill is plain acceleration backwards.
  in.throttle = -1;
  in.forwardSpeed = 0;
  EXPECT_FLOAT_EQ(vm::Drive(in).velocityChange, -10 * 0.02f * 0.5f);
}

TEST(Drive, RollingResistanceAndBrake) {
  const float dt = 0.02f;
  EXPECT_FLOAT_EQ(vm::RollingResistance(10, 0, 10, 2, 40, dt), -2 * dt);
  EXPECT_FLOAT_EQ(vm::RollingResistance(-0.5f, 0, -0.5f, 2, 40, dt), 0.5f * 2 * dt);
  EXPECT_EQ(vm::RollingResistance(10, 1, 10, 2, 40, dt), 0);           // throttle held
  EXPECT_FLOAT_EQ(vm::RollingResistance(45, 1, 45, 2, 40, dt), -2 * dt);  // above top speed it acts anyway
  EXPECT_FLOAT_EQ(vm::Brake(30, 1, 25, 40, dt), -25 * dt);
  EXPECT_FLOAT_EQ(vm::Brake(-0.4f, 1, 25, 40, dt), 0.4f * 25 * dt);
  EXPECT_EQ(vm::Brake(30, 0, 25, 40, dt), 0);
}

TEST(Grip, LateralForceSlipAndCap) {
  engine::Curve side = engine::Curve::linear(0, 1, 1, 0.5f);
  vm::GripIn in;
  in.wheelRight = Vector3::right();
  in.wheelForward = Vector3::forward();
  in.groundNormal = Vector3::up();
  in.load = 3000;
  in.sideCurve = &side;
  in.mass = 1200;

  // Sliding right at 1 m/s while rolling at 9 m/s: slip 0.1, the force pushes left.
  in.pointVelocity = {1, 0, 9};
  auto out = vm::LateralGrip(in);
  EXPECT_NEAR(out.slipCoeff, 0.1f, 1e-6);
  EXPECT_NEAR(out.force.x, -3000 * 0.95f, 1e-2);
  EXPECT_NEAR(out.force.y, 0, 1e-5);

  // A slow slide: the force is capped at what stops a quarter of the car in one step.
  in.pointVelocity = {0.01f, 0, 9};
  out = vm::LateralGrip(in);
  EXPECT_NEAR(out.force.x, -0.01f / 0.02f * 1200 / 4, 1e-2);

  // No sideways motion, no force; the wheel factor scales it.
  in.pointVelocity = {0, 0, 9};
  EXPECT_EQ(vm::LateralGrip(in).force, Vector3{});
  in.pointVelocity = {2, 0, 0};
  in.wheelFactor = 0.2f;
  out = vm::LateralGrip(in);
  EXPECT_NEAR(out.slipCoeff, 2 / 2.1f, 1e-6);  // longitudinal speed counts at least 0.1
  EXPECT_NEAR(out.force.x, -3000 * (1 - 0.5f * 2 / 2.1f) * 0.2f, 1e-2);

  // Every factor multiplies in.
  in.wheelFactor = 1;
  in.frictionCoefficient = 0.5f;
  in.brakeFrictionCoefficient = 0.75f;
  in.slope = 0.8f;
  in.sideFrictionMul = 1.2f;
  in.nitro = 1.5f;
  in.forwardCurve = 0.9f;
  out = vm::LateralGrip(in);
  EXPECT_NEAR(out.force.x, -3000 * (1 - 0.5f * 2 / 2.1f) * 0.5f * 0.75f * 0.8f * 1.2f * 1.5f * 0.9f, 1e-2);

  // The old rule stops a quarter of the car's sideways speed in one step.
  in.pointVelocity = {2, 0, 5};
  in.frictionCoefficient = 1;
  EXPECT_NEAR(vm::SimpleGrip(in).x, -2 / 0.02f * 300, 1e-2);
}

TEST(Grip, SlopeFactor) {
  engine::Curve angle = engine::Curve::linear(20, 1, 40, 0.5f);
  engine::Curve speed = engine::Curve::constant(0, 50, 0.8f);
  EXPECT_EQ(vm::SlopeFactor(false, {}, angle, speed, 10), 1);
  EXPECT_EQ(vm::SlopeFactor(true, Vector3::up(), angle, speed, 10), 1);  // flat: x about -1.8, a exactly 1
  // A steep slope: normal.y 0.7 gives x = 180 - 1.7 / 0.011.
  float x = 180 + (0.7f + 1) / -0.011f;
  EXPECT_NEAR(vm::SlopeFactor(true, {0.714f, 0.7f, 0}, angle, speed, 10), angle.evaluate(x) * 0.8f, 1e-5);
}

TEST(WheelVisual, PositionSpinAndSkid) {
  const Vector3 hp{0.8f, 0, 1.4f};
  const float r = 0.35f, msd = 0.75f, travel = 0.2f;
  // Well compressed: straight to the contact; the height is capped.
  Vector3 wheel = vm::WheelPosition(true, 0.5f, hp, -0.4f, r, 0.6f, travel, msd);
  EXPECT_EQ(wheel.x, hp.x);
  EXPECT_EQ(wheel.z, hp.z);
  EXPECT_NEAR(wheel.y, -0.25f, 1e-6);
  EXPECT_NEAR(vm::WheelPosition(true, 0.9f, hp, -0.4f, r, 0.1f, travel, msd).y, r + travel - msd, 1e-6);
  // Lightly loaded: a tenth of the way; in the air 5 % toward full extension.
  EXPECT_NEAR(vm::WheelPosition(true, 0.2f, hp, -0.4f, r, 0.6f, travel, msd).y, -0.4f + 0.1f * 0.15f, 1e-6);
  EXPECT_NEAR(vm::WheelPosition(false, 0, hp, -0.3f, r, 0, travel, msd).y, -0.3f + 0.05f * (-0.4f + 0.3f), 1e-6);

  vm::SpinIn spin;
  spin.wheelRadius = 0.35f;
  spin.maxSpeed = 40;
  spin.speedAlongWheel = 10;
  spin.rearWheelBraked = true;  // no spin: slip is speed over top speed
  auto s = vm::WheelSpin(spin);
  EXPECT_EQ(s.turn, 0);
  EXPECT_NEAR(s.forwardSlip, 0.25f, 1e-6);
  spin.rearWheelBraked = false;
  spin.throttle = true;  // half the top-speed rate whatever the speed; slip falls as speed nears the top
  s = vm::WheelSpin(spin);
  EXPECT_NEAR(s.turn, 40 / 0.35f * 0.02f * engine::math::kRad2Deg * 0.5f, 1e-3);
  EXPECT_NEAR(s.forwardSlip, 0.75f, 1e-6);
  spin.throttle = false;  // rolling: no slip, unless drifting
  s = vm::WheelSpin(spin);
  EXPECT_NEAR(s.turn, 10 / 0.35f * 0.02f * engine::math::kRad2Deg, 1e-3);
  EXPECT_NEAR(s.forwardSlip, 0, 1e-6);
  spin.drifting = true;
  EXPECT_NEAR(vm::WheelSpin(spin).forwardSlip, 0.75f, 1e-6);

  EXPECT_FLOAT_EQ(vm::SkidTotal(true, 0, 1, 1), 0.05f);  // at most 0.05 a step
  EXPECT_FLOAT_EQ(vm::SkidTotal(true, 0.5f, 0.4f, 0.58f), 0.49f);
  EXPECT_FLOAT_EQ(vm::SkidTotal(true, 0.5f, 0.4f, 0.5f), 0.45f);
  EXPECT_EQ(vm::SkidTotal(false, 0.5f, 1, 1), 0);
}

TEST(GripLoads, MixedByTheHackType) {
  using Tarvik::HackType;
  const std::array<float, 4> forces{1000, 0, 3000, 2000};  // the front right wheel in the air
  EXPECT_EQ(vm::MixLoads(forces, HackType::old, 40), (std::array<float, 4>{2000, 2000, 2000, 2000}));
  EXPECT_EQ(vm::MixLoads(forces, HackType::simpleOld, 40), (std::array<float, 4>{2000, 2000, 2000, 2000}));
  EXPECT_EQ(vm::MixLoads(forces, HackType::average, 40), (std::array<float, 4>{1500, 1500, 1500, 1500}));
  EXPECT_EQ(vm::MixLoads(forces, HackType::isConst, 40), (std::array<float, 4>{40, 40, 40, 40}));
}

TEST(RearLights, ByThrottleAndDirection) {
  struct Case {
    bool before;
    float throttle, speed;
    bool after;
  } cases[] = {
      {false, 1, -2, true},   {false, -0.5f, 3, true}, {true, 0, 5, false}, {true, 1, 5, false},
      {true, -1, -2, false},  {true, -1, 0, true},     {false, -1, 0, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(vm::RearLightsShown(c.before, c.throttle, c.speed), c.after) << c.throttle << " at " << c.speed;
}

TEST(BodyLean, TargetsAreClamped) {
  auto lean = vm::BodyLean({10, 0, -20}, 3, 3);
  EXPECT_FLOAT_EQ(lean.x, 2);  // braking pitches forward
  EXPECT_FLOAT_EQ(lean.y, 2);
  lean = vm::BodyLean({-50, 0, 100}, 3, 3);
  EXPECT_FLOAT_EQ(lean.x, -3);
  EXPECT_FLOAT_EQ(lean.y, -3);
}
