/*
 * Checks the player car's controller by spawning it into a small physics scene, stepping simulated
 * time and reading its public state. A test lays the ground, spawns a car, sets a velocity, key or
 * stored value, runs frames and compares the result with a hand-worked number or a VehicleMath
 * formula. Stored controls, the track bus and the handling sets are shared globals read while the
 * car is set up, so tests that vary them write them before the spawn. What a step decides is often
 * read one frame later, hence the extra frame after many waits.
 */
#include "vehicle/physics/OndrimaVehicleController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/audio/EngineSound.h"
#include "core/input/CommonNewInput.h"
#include "engine/input/Devices.h"
#include "vehicle/TestCar.h"
#include "vehicle/VehicleTestFixture.h"
#include "engine/render/Renderer.h"
#include "garage/PartFinder.h"
#include "vehicle/camera/CameraSwitch.h"
#include "vehicle/effects/CarAudio.h"
#include "vehicle/effects/CarCollision.h"
#include "vehicle/effects/WheelSkid.h"
#include "vehicle/physics/GearSystem.h"
#include "vehicle/physics/VehicleMath.h"

using engine::Vector3;
using Tarvik::OndrimaVehicleController;
using Tarvik::SteerInputType;

namespace {

class ControllerTest : public VehicleTest {
 protected:
  // Registers the template, points the track bus at it, starts the run and gives it one frame to
  // build the car. The null check does not stop the test and the pointer is dereferenced right
  // after it, so this is only for cars that are expected to spawn; the tests of refused cars
  // repeat these steps themselves.
  OndrimaVehicleController& Spawn(TestCarOptions options = {}, Vector3 at = {0, 0.7f, 0}) {
    RegisterTestCar(options);
    TrackDataBus::Instance().Data.CarBus.CarPrefab.path = kTestCarPath;
    Run(at);
    engine_.runFrame();
    EXPECT_NE(Car(), nullptr);
    return *Car();
  }
  // Hard-point plane above the flat ground at y 0.
  float RideHeight() const { return Car()->transform().position().y; }
};

TEST_F(ControllerTest, SetUpPlacesHardPointsAndMeasuresTheCar) {
  Ground();
  auto& car = Spawn();
  // The streamed errors.front() is evaluated only when the check fails, so an empty list is never
  // asked for its first element.
  EXPECT_TRUE(errors.empty()) << errors.front();
  for (int i = 0; i < 4; ++i) {
    // Set-up keeps a wheel's x and z for its hard point but puts the height at 0 in the car root's
    // axes. That is why the root's height can stand for the hard-point plane in RideHeight.
    Vector3 hp = car.HardPoints[static_cast<std::size_t>(i)]->localPosition();
    Vector3 w = car.Wheels[static_cast<std::size_t>(i)]->localPosition();
    EXPECT_EQ(hp.y, 0) << i;
    EXPECT_EQ(hp.x, w.x) << i;
    EXPECT_EQ(hp.z, w.z) << i;
  }
  // 0.35 + 0.3 + 0.1 gives 0.75 m, so a car spawned at 0.7 m already has flat ground within this
  // distance.
  EXPECT_FLOAT_EQ(car.MaxSpringDistance, 0.35f + 0.3f + 0.1f);
  EXPECT_NEAR(car.wheelBase, 2.6f, 1e-4);
  EXPECT_NEAR(car.rearTrack, 1.6f, 1e-4);
  EXPECT_EQ(car.CentreOfMass_ground, Vector3{});  // the mean of the four hard points
  EXPECT_EQ(car.YGroundOffset, 0.35f);
  // The handling set was rated at the car's rating and written into the shared set.
  ASSERT_NE(car.CarConfig, nullptr);
  // 120 is the test car's rating: the expected top speed is the set's own curve read at that
  // rating.
  EXPECT_FLOAT_EQ(car.CarConfig->MaxSpeed, car.CarConfig->MaxSpeedInitial.evaluate(120));
  EXPECT_TRUE(car.CanDrive);
  EXPECT_NE(car.wheelSkids[3].get(), nullptr);
}

// The resting height follows from the share of spring travel needed to carry the weight. The
// unloaded plane is at 0.75 + 0.1 = 0.85 m and the compression takes its share of 0.3 m off that:
// a compression of 0.5 would give 0.70 m. Two seconds let the bounce die out before the height and
// the speed are read.
TEST_F(ControllerTest, SettlesWhereTheSpringsCarryItsWeight) {
  Ground();
  auto& car = Spawn();
  RunSeconds(2);
  float load = Body().mass() * 9.81f;  // no downforce at rest
  float c = VehicleMath::RestCompression(load, car.CarConfig->springForce);
  float expected = car.MaxSpringDistance + 0.1f - c * 0.3f;
  EXPECT_NEAR(RideHeight(), expected, 0.02f);
  EXPECT_TRUE(car.GroundedProperty());
  EXPECT_LT(Body().velocity().magnitude(), 0.05f) << "at rest";
}

// The counters are attached after the spawn frame, and the final count of one landing means that
// the first contact after spawning must not be among them. Spawning at 0.7 m, within the 0.75 m
// spring distance, matters for that: a higher start would add a landing of its own.
TEST_F(ControllerTest, AirborneBranchAndTheEventsOfAJump) {
  Ground();
  auto& car = Spawn({}, {0, 0.7f, 0});
  int takeOffs = 0, landings = 0;
  car.VehicleEvents.OnTakeOff.subscribe([&] { ++takeOffs; });
  car.VehicleEvents.OnGrounded.subscribe([&] { ++landings; });
  RunSeconds(1);
  EXPECT_TRUE(car.GroundedProperty());
  EXPECT_FLOAT_EQ(Body().angularDrag(), car.CarConfig->angularDrag);
  EXPECT_EQ(Body().centerOfMass(), car.CentreOfMass_ground);
  EXPECT_TRUE(car.BodyRB->useGravity());
  EXPECT_EQ(car.BodyRB->mass(), 3);

  // Thrown up: in the air the car has its air drag and centre of mass, and a near-weightless body.
  Body().setVelocity({0, 6, 0});
  ASSERT_TRUE(RunUntil([&] { return !car.GroundedProperty(); }, 1));
  // The wait ends as soon as the flag flips; one more frame makes sure the airborne settings have
  // been applied before they are read.
  engine_.runFrame();
  EXPECT_EQ(takeOffs, 1);
  EXPECT_FLOAT_EQ(Body().angularDrag(), car.CarConfig->airAngularDrag);
  EXPECT_EQ(Body().centerOfMass(), car.CenterOfMass_air->localPosition());
  EXPECT_FALSE(car.BodyRB->useGravity());
  EXPECT_EQ(car.BodyRB->mass(), 0.01f);
  for (auto& skid : car.skidTotal) EXPECT_EQ(skid, 0);

  auto* grounded = CarAudio::Instance->GetAudio(CarClipType::Grounded);
  ASSERT_TRUE(RunUntil([&] { return car.GroundedProperty(); }, 3));
  EXPECT_EQ(takeOffs, 1);
  EXPECT_EQ(landings, 1);
  EXPECT_TRUE(grounded->isPlaying()) << "a landing after more than 0.2 s in the air";
  // Two further seconds with unchanged counts show that the landing settles without the car
  // leaving the ground again.
  RunSeconds(2);
  EXPECT_EQ(takeOffs, 1) << "no bounce off the ground";
  EXPECT_EQ(landings, 1);
}

// Contact of a single wheel is recorded in wheelHits but does not make the car grounded, so the
// air drag applies. With a track of 1.6 m and a wheelbase of 2.6 m the front left wheel is at x
// -0.8, z 1.3, and the next wheels are too far off to touch a 0.6 m wide pillar centred there.
// Only two frames are run, so the car has no time to tip or drop.
TEST_F(ControllerTest, OneWheelOnTheGroundIsAirborne) {
  // A pillar under the front left wheel only.
  Ground(0.2f, {0.6f, 0.4f, 0.6f}, {-0.8f, 0, 1.3f});
  auto& car = Spawn({}, {0, 0.7f, 0});
  engine_.runFrames(2);
  EXPECT_TRUE(car.wheelHits[0].collider);
  EXPECT_FALSE(car.vehicleIsGrounded);
  EXPECT_FLOAT_EQ(Body().angularDrag(), car.CarConfig->airAngularDrag);
}

// The suspension casts do report the pad although it is a trigger, and a wheel whose hit is on
// that layer gets no spring force. The box is 0.3 m high and centred at 0.15 m, so its top lies
// above the ground and is hit first; 6 m by 6 m puts it under all four wheels.
TEST_F(ControllerTest, ASpeedPadTakesTheWheelsSupport) {
  Ground();
  auto& pad = engine::GameObject::create("Pad");
  pad.setLayer(GameLayers::SpeedBooster);
  pad.transform().setPosition({0, 0.15f, 0});
  auto& box = pad.addComponent<engine::BoxCollider>();
  box.setSize({6, 0.3f, 6});
  box.setTrigger(true);
  auto& car = Spawn();
  engine_.runFrames(2);
  EXPECT_EQ(car.wheelHits[0].layer, GameLayers::SpeedBooster);
  EXPECT_EQ(car.suspensionForce[0], 0);
  EXPECT_FALSE(car.vehicleIsGrounded);
}

TEST_F(ControllerTest, SteeringModesThroughTheControls) {
  Ground();
  auto& car = Spawn();
  RunSeconds(0.5f);
  // The most the steering may move in one frame: the steering speed per second times a frame of
  // 0.02 s. The expected values below are built from it.
  float rate = car.CarConfig->SteeringSpeed * 0.02f;
  // Classic: the key moves the wheel at the steering speed, letting go centres it.
  Hold("d");
  engine_.runFrame();
  EXPECT_NEAR(car.steerInput, std::min(1.0f, rate), 1e-5);
  RunSeconds(0.5f);
  EXPECT_EQ(car.steerInput, 1);
  // Holding "d" turns right, which makes the right wheel the inner one.
  EXPECT_GT(car.ackermennRightAngle, car.ackermennLeftAngle) << "the inner wheel turns more";
  EXPECT_GT(car.ackermennLeftAngle, 0);
  Hold("d", false);
  RunSeconds(0.5f);
  EXPECT_EQ(car.steerInput, 0);

  // Slider: the slider's value moved in by the dead zone; it springs back while not held.
  car.SetSteerInput(SteerInputType::Slider);
  slider->setRange(-1.1f, 1.1f);
  // With a dead zone of 0.1 the value 0.6 asks for a steer of 0.5, and the end of the range, 1.1,
  // for exactly 1. The expected call starts from 0 because the steering was centred just before.
  slider->setValue(0.6f);
  engine_.runFrame();
  EXPECT_NEAR(car.steerInput, VehicleMath::SteerSlider(0, 0.6f, 0.1f, rate), 1e-5);

  // Accelerometer: the tilt over the sensitivity.
  car.SetSteerInput(SteerInputType::Accelometer);
  // Cleared so that a negative value can only come from the tilt and not from what the slider left
  // behind.
  car.steerInput = 0;
  auto& tilt = engine::InputSystem::current().addDevice<engine::Accelerometer>();
  tilt.setEnabled(true);
  // A tilt of -0.2 over the default sensitivity of 0.25 asks for about -0.8. Two frames are run
  // but only one frame's movement is demanded, so a reading that arrives a frame late still
  // passes.
  tilt["acceleration"].setVector3({-0.2f, 0, 0});
  engine_.runFrames(2);
  EXPECT_LT(car.steerInput, 0);
  EXPECT_LE(car.steerInput, -std::min(1.0f, rate) + 1e-5f);
}

// "20", "21" and "22" name the three modes. A text that is too short, has a letter or names no
// mode falls back to Classic, the same result as "20", so the warning is what tells a fallback
// from a choice.
TEST_F(ControllerTest, StoredControlsPickTheModeAndBadTextsGiveClassic) {
  struct Case {
    const char* stored;
    SteerInputType mode;
    bool warned;
  } cases[] = {
      {"20", SteerInputType::Classic, false}, {"21", SteerInputType::Slider, false},
      {"22", SteerInputType::Accelometer, false}, {"2", SteerInputType::Classic, true},
      {"2x", SteerInputType::Classic, true}, {"27", SteerInputType::Classic, true},
  };
  Ground();
  for (const auto& c : cases) {
    engine::KeyValueStore::global().setString("setControls", c.stored);
    // Cleared before the spawn because the warnings come from set-up; one left by an earlier case
    // would be counted against this one.
    warnings.clear();
    auto& car = Spawn();
    EXPECT_EQ(car._steerInputType, c.mode) << c.stored;
    EXPECT_EQ(!warnings.empty(), c.warned) << c.stored;
    // The car and the set-up object both go, and a frame runs, before the next pass spawns again;
    // otherwise the next case could find the previous car through the shared instances.
    engine::GameObject::destroy(car.gameObject());
    engine::GameObject::destroy(PlayerSetup::Instance->gameObject());
    engine_.runFrame();
  }
}

// The slider's range is 1 plus the dead zone on both sides, so 0.2 gives ±1.2 and full steer stays
// reachable after the dead zone is taken off.
TEST_F(ControllerTest, SliderRangeAndSteeringSettingsFromTheStore) {
  auto& store = engine::KeyValueStore::global();
  store.setFloat("slider_deadzone", 0.2f);
  store.setFloat("accel_deadzone", 0.08f);
  store.setFloat("accel_sens", 0.4f);
  TrackDataBus::Instance().Data.SteerInputType = SteerInputType::Slider;
  Ground();
  auto& car = Spawn();
  EXPECT_FLOAT_EQ(slider->minValue(), -1.2f);
  EXPECT_FLOAT_EQ(slider->maxValue(), 1.2f);
  // A value stored after the spawn takes effect only once the settings are read again. The reading
  // comes first because the range is built from the dead zone that was read.
  store.setFloat("slider_deadzone", 0.05f);
  car.InitSteeringSettings();
  car.PrepareSlider();
  EXPECT_FLOAT_EQ(slider->maxValue(), 1.05f);
  EXPECT_FLOAT_EQ(car._steeringSettings.AccelDeadZone, 0.08f);
  EXPECT_FLOAT_EQ(car._steeringSettings.AccelSens, 0.4f);
}

// Not-a-number, infinity and a zero sensitivity are each replaced by the default with one warning.
// Zero matters because the tilt is divided by the sensitivity: 0 over 0 would be not-a-number.
TEST_F(ControllerTest, StoredSteeringValuesThatCannotSteerGiveTheDefaults) {
  auto& store = engine::KeyValueStore::global();
  store.setFloat("slider_deadzone", std::nanf(""));
  store.setFloat("accel_deadzone", std::numeric_limits<float>::infinity());
  store.setFloat("accel_sens", 0);
  Ground();
  auto& car = Spawn();
  EXPECT_FLOAT_EQ(car._steeringSettings.SliderDeadZone, 0.1f);
  EXPECT_FLOAT_EQ(car._steeringSettings.AccelDeadZone, 0.05f);
  EXPECT_FLOAT_EQ(car._steeringSettings.AccelSens, 0.25f);
  EXPECT_EQ(warnings.size(), 3u);
  // Accelerometer mode puts the replaced values through real steps. A steer that is not finite
  // would spread through the wheel forces into the car's position, so both are checked.
  car.SetSteerInput(SteerInputType::Accelometer);
  auto& tilt = engine::InputSystem::current().addDevice<engine::Accelerometer>();
  tilt.setEnabled(true);
  RunSeconds(0.5f);
  EXPECT_TRUE(std::isfinite(car.steerInput));
  EXPECT_TRUE(std::isfinite(car.transform().position().y));
}

TEST_F(ControllerTest, DriftCheckGateDelayAndConditions) {
  Ground();
  auto& car = Spawn();
  RunSeconds(1);
  auto* rear = car.wheelSkids[3].get();
  ASSERT_NE(rear, nullptr);
  EXPECT_FLOAT_EQ(rear->IntensityOverlap, 0.5f) << "every decision against a drift ends one";
  // Sliding forward at 45 degrees: a drift, and 0.25 s later the rear smoke threshold drops.
  Body().setVelocity(Body().rotation() * Vector3{12, 0, 12});
  RunSeconds(0.5f);
  EXPECT_TRUE(car.IsDrifting());
  EXPECT_EQ(rear->IntensityOverlap, 0);
  EXPECT_EQ(car.wheelSkids[2]->IntensityOverlap, 0);
  EXPECT_FLOAT_EQ(car.wheelSkids[1]->IntensityOverlap, 0.4f) << "front wheels keep theirs";

  // Backwards never counts.
  RunSeconds(1);
  // The same sideways speed, now rolling backwards, so only the sign of the forward part separates
  // this slide from the one that counted.
  Body().setVelocity(Body().rotation() * Vector3{12, 0, -12});
  ASSERT_TRUE(RunUntil([&] { return !car.IsDrifting(); }, 0.6f));
  // Longer than the 0.25 s delay, after which the end of the drift gives the rear wheels their
  // threshold back.
  RunSeconds(0.3f);
  EXPECT_EQ(rear->IntensityOverlap, 0.5f) << "a drift end";
}

TEST_F(ControllerTest, NoDriftWhileTheSKeyIsHeld) {
  // The same slide with the key held, read through the shared player input or without it.
  for (bool sharedInput : {false, true}) {
    Ground();
    // The pass without the shared input runs first, because this object stays in the scene once it
    // is made.
    if (sharedInput) engine::GameObject::create("Input").addComponent<CommonNewInput>();
    auto& car = Spawn();
    RunSeconds(1);
    Hold("s");
    Body().setVelocity(Body().rotation() * Vector3{12, 0, 12});
    // RunUntil tells whether a drift was seen within 0.8 s. The held key prevents it only when the
    // shared input is there to report the key; without it the same slide is expected to count.
    EXPECT_EQ(RunUntil([&] { return car.IsDrifting(); }, 0.8f), !sharedInput) << sharedInput;
    ReleaseAll();
    engine::GameObject::destroy(car.gameObject());
    engine::GameObject::destroy(PlayerSetup::Instance->gameObject());
    engine_.runFrame();
  }
}

// Taking off and landing both raise their events, but the landing sound needs more than 0.2 s in
// the air. Thrown up at 1.6 m/s, a free body is back after 2 × 1.6 / 9.81, about 0.33 s; the
// wheels keep touching while the springs extend, which leaves less than 0.2 s airborne.
TEST_F(ControllerTest, AHopShorterThanAFifthOfASecondIsNoLanding) {
  Ground();
  auto& car = Spawn();
  RunSeconds(1);
  float tookOff = -1, landed = -1;
  car.VehicleEvents.OnTakeOff.subscribe([&] { tookOff = engine::Time::time(); });
  car.VehicleEvents.OnGrounded.subscribe([&] { landed = engine::Time::time(); });
  Body().setVelocity({0, 1.6f, 0});
  ASSERT_TRUE(RunUntil([&] { return landed > 0; }, 2));
  // Both times start at -1 for "not yet", so a missing take-off has to be ruled out before the
  // difference means anything.
  ASSERT_GT(tookOff, 0);
  ASSERT_LT(landed - tookOff, 0.2f) << "a short hop";
  EXPECT_FALSE(CarAudio::Instance->GetAudio(CarClipType::Grounded)->isPlaying()) << "no landing effects";
}

// The smoke change waits 0.25 s and is dropped if the drift state is no longer the one it was
// started for. The flag is turned back by hand inside that wait, and 0.3 s later the rear
// threshold is still the 0.5 of the last drift end.
TEST_F(ControllerTest, DriftThatFlipsBackWithinAQuarterSecondLeavesTheSmoke) {
  Ground();
  auto& car = Spawn();
  RunSeconds(1);
  auto* rear = car.wheelSkids[3].get();
  Body().setVelocity(Body().rotation() * Vector3{14, 0, 14});
  ASSERT_TRUE(RunUntil([&] { return car.IsDrifting(); }, 0.6f));
  car.SetIsDrifting(false);  // as if the next decision had come within the delay
  RunSeconds(0.3f);
  EXPECT_FLOAT_EQ(rear->IntensityOverlap, 0.5f) << "still the last decision's";
}

TEST_F(ControllerTest, RpmLimiterFollowsTopSpeedWithHysteresis) {
  Ground();
  // Made before the car so that it is already in the scene when the car is set up.
  auto& synth = engine::GameObject::create("Synth").addComponent<engine::EngineSoundSynth>();
  auto& car = Spawn();
  RunSeconds(0.5f);
  // Written after the spawn, since set-up rates the set and would overwrite it. A top speed of 6
  // m/s is quickly reached and passed.
  car.CarConfig->MaxSpeed = 6;
  EXPECT_TRUE(synth.rpmLimiterEnabled);
  Hold("w");
  ASSERT_TRUE(RunUntil([&] { return car.localVehicleVelocity.z >= 6; }, 5));
  engine_.runFrame();
  EXPECT_FALSE(synth.rpmLimiterEnabled) << "at top speed the limiter is off";
  Hold("w", false);
  Hold("space");
  // The limiter comes back on only below the top speed less the hysteresis, 6 - 0.2 = 5.8 m/s;
  // waiting for 5.7 puts the car clearly past that band.
  ASSERT_TRUE(RunUntil([&] { return car.localVehicleVelocity.z < 5.7f; }, 5));
  engine_.runFrame();
  EXPECT_TRUE(synth.rpmLimiterEnabled);
}

TEST_F(ControllerTest, ACarWithoutEngineSoundOrSynthStillDrives) {
  Ground();
  TestCarOptions o;
  o.engineSound = false;
  auto& car = Spawn(o);
  EXPECT_EQ(car._engineSound, nullptr);
  Hold("w");
  Hold("d");
  RunSeconds(2);
  EXPECT_GT(car.localVehicleVelocity.z, 5);
  EXPECT_TRUE(errors.empty());
}

// Set-up refuses a template whose wheel 0 is level with its hard point: the error names the wheel
// and no car is left in the scene.
TEST_F(ControllerTest, WheelZeroAtItsHardPointsHeightIsADataError) {
  Ground();
  TestCarOptions o;
  o.wheel0Height = 0;
  RegisterTestCar(o);
  TrackDataBus::Instance().Data.CarBus.CarPrefab.path = kTestCarPath;
  auto& setup = Run();
  engine_.runFrames(3);
  EXPECT_EQ(setup.GetSVC(), nullptr);
  EXPECT_EQ(Car(), nullptr);
  ASSERT_FALSE(errors.empty());
  EXPECT_NE(errors.front().find("wheel 0"), std::string::npos) << errors.front();
}

TEST_F(ControllerTest, WithoutAHandlingSetNoCarIsSpawnedAndTheRunGoesOn) {
  Ground();
  RegisterTestCar();
  auto* configs = ConfigContainer::GetConfigFile<CarConfigsContainer>();
  ASSERT_NE(configs, nullptr);
  // Emptied after the test car is registered and before the run starts, so that set-up finds the
  // container but no set in it.
  configs->_pairs.clear();
  TrackDataBus::Instance().Data.CarBus.CarPrefab.path = kTestCarPath;
  auto& setup = Run();
  engine_.runFrames(3);
  EXPECT_EQ(setup.GetSVC(), nullptr);
  EXPECT_EQ(setup.GetCar(), nullptr);
  ASSERT_FALSE(errors.empty());
  EXPECT_NE(errors.front().find("No handling set named Race"), std::string::npos) << errors.front();
  // The restart still reaches the run's other parts.
  struct Counter : IResetObserver {
    int n = 0;
    void UpdateObserver() override { ++n; }
  } counter;
  ASSERT_NE(setup.GetResetter(), nullptr);
  setup.GetResetter()->AddObserver(&counter);
  setup.ResetStart();
  EXPECT_EQ(counter.n, 1);
  // The counter lives on this test's stack, so it must leave the resetter's list before the test
  // returns.
  setup.GetResetter()->RemoveObserver(&counter);
}

TEST_F(ControllerTest, NoControlsMeansFullBrakeAndNoThrottle) {
  Ground();
  auto& car = Spawn();
  Hold("w");
  RunSeconds(2);
  float speed = car.localVehicleVelocity.z;
  EXPECT_GT(speed, 5);
  // The throttle key stays down on purpose: the driven input must fall to 0 and the brake go to 1
  // although the raw throttle is still being read.
  car.DeactivateVehicle();
  RunSeconds(0.1f);
  EXPECT_EQ(car.accelerationInput, 0);
  EXPECT_EQ(car.brakeInput, 1);
  EXPECT_EQ(car.steerInput, 0);
  EXPECT_GT(car.fakeAccelerationInput, 0) << "the raw throttle is read anyway";
  EXPECT_LT(car.localVehicleVelocity.z, speed);
}

TEST_F(ControllerTest, CamerasFollowSpeedAndTheRollStandsStillInTheAir) {
  Ground();
  // Has to be set before the spawn for the run to have cameras.
  withCameras = true;
  auto& car = Spawn();
  auto& cameras = *CameraSwitch::Instance;
  engine::VirtualCamera* free = cameras.GetCameraFree();
  ASSERT_NE(free, nullptr);
  Hold("w");
  Hold("d");
  RunSeconds(3);
  float vz = car.localVehicleVelocity.z;
  float fov = car.CarConfig->CameraFOV.evaluate(vz);
  for (engine::VirtualCamera* cam : {free, cameras.GetCameraLocked(), cameras.GetCameraLook()})
    EXPECT_NEAR(cam->lens.fieldOfView, fov, 0.5f) << "the field of view follows the forward speed";
  auto* noise = free->getComponent<engine::CameraNoise>();
  EXPECT_NEAR(noise->amplitudeGain, car.CarConfig->CameraShake.evaluate(vz), 0.05f);
  EXPECT_NEAR(noise->frequencyGain, car.CarConfig->CameraShakeFreq.evaluate(vz), 0.05f);
  float roll = free->lens.dutch;
  EXPECT_NE(roll, 0) << "a turning car rolls the cameras";
  EXPECT_EQ(cameras.GetCameraLocked()->lens.dutch, roll);
  EXPECT_EQ(cameras.StartCamera()->lens.dutch, roll);

  // Airborne, the roll keeps its last value.
  Body().setVelocity(Body().velocity() + Vector3{0, 6, 0});
  ASSERT_TRUE(RunUntil([&] { return !car.GroundedProperty(); }, 1));
  // Read only after the car has left the ground, because the roll may still change up to that
  // step.
  float inAir = free->lens.dutch;
  RunSeconds(0.3f);
  // Without this the comparison would prove nothing after an early landing. Leaving at 6 m/s gives
  // about 1.2 s of flight, well over the 0.3 s waited.
  ASSERT_FALSE(car.GroundedProperty());
  EXPECT_EQ(free->lens.dutch, inAir);
  ASSERT_TRUE(RunUntil([&] { return car.GroundedProperty(); }, 3));
  RunSeconds(0.5f);
  EXPECT_NE(free->lens.dutch, inAir) << "and follows again after landing";
}

TEST_F(ControllerTest, RearLightsAndSkidValuesByInputAndSurface) {
  auto& ground = Ground();
  auto& car = Spawn();
  auto* body = car.getComponent<PartFinder>()->GetPartInfo(PartKey::colors).Part->gameObject().getComponent<engine::MeshRenderer>();
  // Slot 1 holds the rear lights' material; the unlit one is kept so that the way back can be
  // checked against the same object.
  auto off = body->sharedMaterialAt(1);
  RunSeconds(0.5f);
  // Reverse input while rolling forward switches slot 1 to the lit material, and back once released.
  Hold("w");
  RunSeconds(1);
  Hold("w", false);
  Hold("s");
  RunSeconds(0.1f);
  EXPECT_NE(body->sharedMaterialAt(1), off);
  Hold("s", false);
  RunSeconds(0.1f);
  EXPECT_EQ(body->sharedMaterialAt(1), off);

  // On road only the rear wheels hand on a skid value; on grass the front ones copy the rear.
  Hold("w");
  Hold("d");
  RunSeconds(0.5f);
  ASSERT_GT(car.wheelSkids[3]->skidTotal, 0);
  EXPECT_EQ(car.wheelSkids[0]->skidTotal, 0);
  // Only the surface material of the same ground box changes, so the car keeps its motion and the
  // change in the front wheels' skid values comes from the surface alone.
  ground.getComponent<engine::BoxCollider>()->setSharedMaterial(engine::PhysicMaterial::create("Grass"));
  engine_.runFrames(2);
  ASSERT_EQ(CarCollision::Instance->GetCurrentPair().physicType, RoadPMaterialPair::PhysicType::Grass);
  EXPECT_GT(car.wheelSkids[0]->skidTotal, 0);
  // The front right copies the rear right's value of the step before; a skid value moves 0.05 a step at most.
  EXPECT_NEAR(car.wheelSkids[1]->skidTotal, car.wheelSkids[3]->skidTotal, 0.05f);
  EXPECT_EQ(car.wheelSkids[2]->skidPoint, car.wheelHits[2].point);
}

TEST_F(ControllerTest, HandlingSetSwitchPushAndBodyReset) {
  Ground();
  auto& car = Spawn();
  RunSeconds(0.5f);
  auto* configs = ConfigContainer::GetConfigFile<CarConfigsContainer>();
  ::CarConfig* race = car.CarConfig;
  ::CarConfig* drift = configs->GetCarConfig("Drift");
  ASSERT_NE(drift, race);
  // A new set is rated at the car's rating and the gears follow its top speed; the same set changes nothing.
  drift->MaxSpeed = 0;
  // The top speed was set to 0 first, so finding the curve's value afterwards proves that this
  // call rated the set. The 1 written below serves the opposite check: a second rating would
  // overwrite it.
  car.ResetCarConfig(drift);
  EXPECT_EQ(car.CarConfig, drift);
  EXPECT_FLOAT_EQ(drift->MaxSpeed, drift->MaxSpeedInitial.evaluate(120));
  EXPECT_EQ(car.GearSystem->gears, Tarvik::GearSystem::GearThresholds(drift->MaxSpeed));
  drift->MaxSpeed = 1;
  car.ResetCarConfig(drift);
  EXPECT_EQ(drift->MaxSpeed, 1) << "unchanged set: not rated again";

  // A push along the car's forward axis (seen at the next step), and the skid effects of wheels 3 and 2.
  car.ResetCarConfig(race);
  float before = car.localVehicleVelocity.z;
  car.AddForceToCar(5);
  engine_.runFrames(2);
  // The push changes velocity directly, so mass does not enter; the 0.5 m/s margin leaves room for
  // what drag and grip take in two frames.
  EXPECT_NEAR(car.localVehicleVelocity.z, before + 5, 0.5f);
  auto skids = car.GetWheelSkids();
  EXPECT_EQ(skids[0], car.wheelSkids[3].get());
  EXPECT_EQ(skids[1], car.wheelSkids[2].get());

  // The visible body back to its start pose, its body left dynamic.
  car.VehicleBody->setLocalPosition({0.3f, 1, 0});
  car.VehicleBody->setLocalEulerAngles({10, 0, 5});
  car.ResetBodyMeshTransfrom();
  EXPECT_EQ(car.VehicleBody->localPosition(), car.defaultPosBM);
  // Compared as an angle between rotations, since the same pose can be written with different
  // Euler angles.
  EXPECT_LT(engine::Quaternion::angle(car.VehicleBody->localRotation(), engine::Quaternion::euler(car.defaultRotBM)), 0.01f);
  EXPECT_FALSE(car.BodyRB->isKinematic());
}

}  // namespace
