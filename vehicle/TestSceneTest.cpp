// Driving the shipped cars in the test scene, through the keyboard.
#include "vehicle/TestScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>

#include "core/config/CarParts.h"
#include "core/config/CarsContainer.h"
#include "garage/PartFinder.h"
#include "vehicle/effects/SpecialCarLogic.h"
#include "vehicle/VehicleTestFixture.h"
#include "core/profile/PlayerInventory.h"
#include "race/run/CarStartTimer.h"
#include "race/run/CheckpointRestarter.h"
#include "race/run/CheckpointTimer.h"
#include "vehicle/drift/DriftPointsCounter.h"
#include "vehicle/effects/CarCollision.h"
#include "vehicle/run/CheckpointDetector.h"
#include "vehicle/run/Nitro.h"
#include "vehicle/physics/VehicleMath.h"

using engine::Vector3;
using Tarvik::OndrimaVehicleController;

namespace {

// Extends the car fixture with the shipped templates, the built test scene and a keyboard driver.
// Tests call Drive to spawn a listed car, steer through `driver`, and let the base class's
// RunUntil and RunSeconds advance the frames.
class TestSceneTest : public VehicleTest {
 protected:
  // The base set-up must come first: it creates the keyboard that the driver holds by reference.
  // If no template is registered, the assertion leaves here before the scene is built, and the
  // test body does not run.
  void SetUp() override {
    VehicleTest::SetUp();
    ASSERT_GT(VehicleTemplates::RegisterAll(TestScene::TemplatesFolder()), 0);
    TestScene::Build();
    driver = std::make_unique<TestDriver>(*keyboard);
  }
  // Spawns a car of the car list, its playable template taken as the run record gives it.
  OndrimaVehicleController& Drive(const char* carName, Vector3 at) {
    // The prefab and rating go on the bus before Run, because Run creates the set-up that spawns
    // the car from it. Other bus fields, such as wheels or sign, are left as the test set them.
    // The checks are EXPECTs since an ASSERT cannot be used in a function that returns a value.
    auto* cars = ConfigContainer::GetConfigFile<CarsContainer>();
    int index = cars ? cars->GetIndexByName(carName) : -1;
    EXPECT_GE(index, 0) << carName;
    const ::Car& car = cars->Cars[static_cast<std::size_t>(index)];
    CarBus& bus = TrackDataBus::Instance().Data.CarBus;
    bus.CarPrefab = car.PlayablePrefab;
    bus.CarRating = car.carMaxSpeedRating + car.carAccelerationRating + car.carControlRating;
    Run(at);
    engine_.runFrame();
    EXPECT_NE(Car(), nullptr) << carName;
    return *Car();
  }
  // The car starts 0.8 above the ground, so it drops onto its springs first.
  Vector3 Start(float laneX) const { return {laneX, 0.8f, TestScene::kStartZ}; }
  std::unique_ptr<TestDriver> driver;
};

// Compares each car's resting height with one worked out from its own configuration, so a changed
// spring or mass moves the expectation too.
TEST_F(TestSceneTest, EveryCarSettlesWhereItsSpringsCarryItsWeight) {
  auto* cars = ConfigContainer::GetConfigFile<CarsContainer>();
  ASSERT_NE(cars, nullptr);
  for (const ::Car& entry : cars->Cars) {
    auto& car = Drive(entry.Name.c_str(), Start(TestScene::kStraightX));
    RunSeconds(2);
    // Weight plus the down force at zero speed. The curve's value is multiplied by mass, so it
    // acts as an acceleration: 1000 kg with a curve value of 2 gives 9810 + 2000 = 11810.
    float load = Body().mass() * 9.81f + car.CarConfig->DownForceCurve.evaluate(0) * Body().mass();
    float travel = std::fabs(car.Wheels[0]->localPosition().y - car.HardPoints[0]->localPosition().y);
    float c = VehicleMath::RestCompression(load, car.CarConfig->springForce);
    // The compression is a fraction of the wheel's travel. With a spring distance of 0.5, a travel
    // of 0.5 and c = 0.4, the body should rest at 0.5 + 0.1 - 0.2 = 0.4.
    float expected = car.MaxSpringDistance + 0.1f - c * travel;
    EXPECT_NEAR(car.transform().position().y, expected, 0.02f) << entry.Name;
    EXPECT_TRUE(car.GroundedProperty()) << entry.Name;
    EXPECT_LT(Body().velocity().magnitude(), 0.05f) << entry.Name;
    auto* special = car.getComponent<SpecialCarLogic>();
    EXPECT_EQ(special != nullptr, entry.Special != CarSpecial::None) << entry.Name;
    if (special) EXPECT_EQ(special->SpecialSound() != nullptr, entry.Name == "Pursuit") << entry.Name << "'s siren";
    // The car and its set-up are both reached through a static Instance, so both go, and a frame
    // runs, before the next car is spawned.
    engine::GameObject::destroy(car.gameObject());
    engine::GameObject::destroy(PlayerSetup::Instance->gameObject());
    engine_.runFrame();
  }
  // The message is evaluated only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(errors.empty()) << errors.front();
}

// The wheels and sign are put on the bus before Drive, since the set-up dresses the car while
// spawning it.
TEST_F(TestSceneTest, ACarDressedWithShippedWheelsAndSignDrives) {
  auto* wheels = ConfigContainer::GetConfigFile<WheelsContainer>();
  auto* signs = ConfigContainer::GetConfigFile<SignsContainer>();
  ASSERT_TRUE(wheels && signs);
  CarBus& bus = TrackDataBus::Instance().Data.CarBus;
  bus.LeftWheel = wheels->Wheels[2].LeftWheel;
  bus.RightWheel = wheels->Wheels[2].RightWheel;
  bus.Sign = signs->CarSigns[1].SignPrefab;
  auto& car = Drive("Pebble", Start(TestScene::kStraightX));
  auto* parts = car.getComponent<PartFinder>();
  engine::Transform* slots = parts->GetPartInfo(PartKey::wheels).Part;
  ASSERT_EQ(slots->childCount(), 4);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(slots->child(i)->gameObject().name(), i % 2 == 0 ? "wheel_mesh_L" : "wheel_mesh_R") << i;
    // The controller must point at the new wheel objects themselves, or it would move transforms
    // that are not the ones shown.
    EXPECT_EQ(car.Wheels[static_cast<std::size_t>(i)], slots->child(i)) << i;
  }
  EXPECT_EQ(parts->GetPartInfo(PartKey::signs).Part->childCount(), 1);
  driver->Throttle();
  // The condition returns false throughout, so this runs the full 3 seconds, 150 frames, and
  // serves only to correct the steering as it goes.
  RunUntil([&] { driver->KeepLine(car, TestScene::kStraightX); return false; }, 3);
  EXPECT_GT(car.localVehicleVelocity.z, 10);
  EXPECT_TRUE(car.GroundedProperty());
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(TestSceneTest, ReachesTopSpeedAndBrakesToAStop) {
  auto& car = Drive("Pebble", Start(TestScene::kStraightX));
  float top = car.CarConfig->MaxSpeed;
  driver->Throttle();
  ASSERT_TRUE(RunUntil([&] {
    driver->KeepLine(car, TestScene::kStraightX);
    return car.localVehicleVelocity.z >= top * 0.95f;
  }, 30)) << "top speed " << top << ", reached " << car.localVehicleVelocity.z;
  // Three more seconds at full throttle show that the speed settles near the top value and does
  // not overshoot by more than 5 %.
  RunUntil([&] { driver->KeepLine(car, TestScene::kStraightX); return false; }, 3);
  EXPECT_NEAR(car.localVehicleVelocity.z, top, top * 0.05f) << "holds its top speed";
  EXPECT_LT(std::fabs(car.transform().position().x - TestScene::kStraightX), 3) << "on its lane";

  driver->Coast();
  driver->Steer(0);
  driver->Brake(true);
  EXPECT_TRUE(RunUntil([&] { return Body().velocity().magnitude() < 0.1f; }, 4)) << Body().velocity().magnitude();
  EXPECT_LT(car.transform().position().z, TestScene::kWallZ);
  // The dot product of two unit up vectors is the cosine of the tilt, so 0.01 allows about 8
  // degrees.
  EXPECT_LT(std::fabs(engine::Vector3::dot(car.transform().up(), Vector3::up()) - 1), 0.01f) << "on its wheels";
}

// The stop condition is the failure itself, 5 m beyond the wall. A car that is held runs out the
// 40 seconds, and the top speed is recorded on the way because the impact takes it away.
TEST_F(TestSceneTest, TheFastestCarDoesNotPassThroughTheWall) {
  auto& car = Drive("Apex One", Start(TestScene::kStraightX));
  driver->Throttle();
  float fastest = 0;
  RunUntil([&] {
    driver->KeepLine(car, TestScene::kStraightX);
    fastest = std::max(fastest, car.localVehicleVelocity.z);
    return car.transform().position().z > TestScene::kWallZ + 5;
  }, 40);
  EXPECT_GT(fastest, car.CarConfig->MaxSpeed * 0.9f) << "it hit the wall near its top speed";
  EXPECT_LT(car.transform().position().z, TestScene::kWallZ) << "stopped by the wall";
}

TEST_F(TestSceneTest, AJumpOffTheRampTakesOffAndLandsOnce) {
  auto& car = Drive("Pebble", Start(TestScene::kRampX));
  RunSeconds(1);
  int takeOffs = 0, landings = 0;
  // Subscribed after a second of settling, so the drop at the spawn is not counted as a landing.
  car.VehicleEvents.OnTakeOff.subscribe([&] { ++takeOffs; });
  car.VehicleEvents.OnGrounded.subscribe([&] { ++landings; });
  driver->Throttle();
  // Up to speed, then over the ramp's top edge and well past the landing; in the air the driver lets go,
  // since the keys would tilt the car there.
  RunUntil([&] {
    if (car.GroundedProperty()) {
      driver->Throttle();
      driver->KeepLine(car, TestScene::kRampX);
    } else {
      driver->Release();
    }
    return car.transform().position().z > TestScene::kRampZ + 80;
  }, 20);
  // Exact counts, so a bounce that leaves the ground again after the landing fails the test.
  EXPECT_EQ(takeOffs, 1);
  EXPECT_EQ(landings, 1);
  EXPECT_TRUE(car.GroundedProperty());
  EXPECT_LT(std::fabs(engine::Vector3::dot(car.transform().up(), Vector3::up()) - 1), 0.01f) << "landed on its wheels";
}

TEST_F(TestSceneTest, ASlideOnTheDriftSetScores) {
  // Replaces the race type from the base set-up, and does so before the car is spawned.
  TrackDataBus::Instance().Data.CustomData.TrackType = TrackType::Drift;
  auto& car = Drive("Pebble", Start(TestScene::kStraightX));
  driver->Throttle();
  RunUntil([&] {
    driver->KeepLine(car, TestScene::kStraightX);
    return car.localVehicleVelocity.z > 20;
  }, 10);
  // Throttle and a full turn, then letting go: the tail steps out past the drift angle.
  driver->Steer(1);
  RunSeconds(2);
  driver->Release();
  ASSERT_TRUE(RunUntil([&] { return car.IsDrifting(); }, 4));
  engine_.runFrame();  // the counter starts the drift at its next count
  EXPECT_TRUE(car.DPC->InDrift);
  driver->Brake(true);
  // A positive score alone could be seen in mid-slide; waiting for InDrift to clear as well checks
  // that the points remain once the drift has ended.
  ASSERT_TRUE(RunUntil([&] { return car.DPC->GetCurrentScore() > 0 && !car.DPC->InDrift; }, 10));
  EXPECT_GT(car.DPC->GetCurrentScore(), 0);
  EXPECT_TRUE(errors.empty());
}

TEST_F(TestSceneTest, TheCheckpointIsCrossedOnceAndStoresTheRewind) {
  auto& restarter = engine::GameObject::create("Rewind").addComponent<CheckpointRestarter>();
  auto& car = Drive("Pebble", Start(TestScene::kStraightX));
  ASSERT_NE(CheckpointDetector::Instance.get(), nullptr) << "the car carries its checkpoint detector";
  std::vector<Vector3> crossed;
  CheckpointDetector::Instance->OnCheckpointEnter.subscribe([&](Vector3 at) { crossed.push_back(at); });
  driver->Throttle();
  RunUntil([&] {
    driver->KeepLine(car, TestScene::kStraightX);
    return car.transform().position().z > TestScene::kCheckpointZ + 30;
  }, 20);
  // Asserted, because the next line reads the first element.
  ASSERT_EQ(crossed.size(), 1u);
  // The event carries the checkpoint's own position, hence the tight tolerance; the rewind
  // position below is the car's, which gets 6 m.
  EXPECT_NEAR(crossed[0].z, TestScene::kCheckpointZ, 0.01f);
  ASSERT_NE(restarter.LastCpnt(), nullptr);
  EXPECT_TRUE(restarter.LastCpnt()->gameObject().getComponent<CheckpointTimer>()->IsStoped());
  EXPECT_NEAR(restarter.LastPos.z, TestScene::kCheckpointZ, 6) << "the rewind pose is where the car crossed";
}

TEST_F(TestSceneTest, GrassBeforeTheFirstCheckpointRestartsTheRun) {
  engine::GameObject::create("Rewind").addComponent<CheckpointRestarter>();  // the grass rule needs one
  Vector3 start = Start(TestScene::kGrassX);
  auto& car = Drive("Pebble", start);
  int restarts = 0;
  // Adds to the test's local count through a pointer it does not own.
  struct Counter : IResetObserver {
    int* n;
    explicit Counter(int* c) : n(c) {}
    void UpdateObserver() override { ++*n; }
  } counter(&restarts);
  PlayerSetup::Instance->GetResetter()->AddObserver(&counter);
  driver->Throttle();
  // The tutorial is not finished: grass sends the car back to its start.
  ASSERT_TRUE(RunUntil([&] {
    driver->KeepLine(car, TestScene::kGrassX);
    return restarts > 0;
  }, 10));
  // The wait ends at the first restart, so this catches a second one reported within the same
  // frame.
  EXPECT_EQ(restarts, 1);
  EXPECT_TRUE(Body().isKinematic()) << "held at the start until the countdown";
  EXPECT_LT(Vector3::distance(car.transform().position(), start), 0.01f);
  // The resetter was given the address of a local, so it is taken off before that local goes out
  // of scope.
  PlayerSetup::Instance->GetResetter()->RemoveObserver(&counter);
}

// Folds the exact bits of position and rotation into one number by xor and multiply, byte by byte.
// There is no tolerance: even 0.0 and -0.0 differ in one bit and so give different results.
std::uint64_t PoseHash(const engine::Transform& t) {
  std::uint64_t h = 1469598103934665603ull;
  auto mix = [&](float f) {
    std::uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    for (int i = 0; i < 4; ++i) {
      // Shifting takes the low byte first whatever the machine's byte order: 1.0f, 0x3F800000,
      // goes in as 00, 00, 80, 3F.
      h ^= (bits >> (8 * i)) & 0xFF;
      h *= 1099511628211ull;
    }
  };
  Vector3 p = t.position();
  engine::Quaternion q = t.rotation();
  for (float f : {p.x, p.y, p.z, q.x, q.y, q.z, q.w}) mix(f);
  return h;
}

// Fixed inputs for 60 s, a nitro and a wall hit among them, give the same final pose in every build.
TEST_F(TestSceneTest, SixtySecondsOfFixedInputsEndInTheSamePose) {
  // The inventory is static, so it is cleared here and again at the end to keep the boosters out
  // of other tests.
  PlayerInventory::Reset();
  PlayerInventory::SetBoosterAmountNoRequest(BoosterType::Nitro, 3);
  auto& car = Drive("Pebble", {TestScene::kStraightX, 0.8f, TestScene::kWallZ - 160});
  auto& setup = *PlayerSetup::Instance;
  auto& nitro = setup.gameObject().addComponent<Nitro>();
  setup.Nitro = &nitro;
  nitro.SetCarConfig(car.CarConfig);
  auto& timer = engine::GameObject::create("Timer").addComponent<CarStartTimer>();
  timer.setEnabled(false);
  timer.SwitchGameSystems(false);  // "GO"
  struct Step {
    // Measured from the start of the run, not a duration: the second step lasts from 2 to 10.
    float until;  // s
    bool throttle, brake;
    int steer;
    bool nitro;   // fired at the step's start
  } plan[] = {
      {2, true, false, 0, false},   {10, true, false, 0, true},  {14, false, false, 0, false},  // into the wall
      {20, false, false, 1, false}, {22, false, true, 0, false}, {34, true, false, -1, false},
      {35, true, true, 1, false},   {48, true, false, 0, false}, {52, false, false, -1, false},
      {56, true, false, 1, false},  {60, false, true, 0, false},
  };
  int frame = 0;
  for (const Step& s : plan) {
    if (s.throttle) driver->Throttle();
    else if (s.until == 20) driver->Reverse();
    else driver->Coast();
    driver->Brake(s.brake);
    driver->Steer(s.steer);
    if (s.nitro) nitro.UseNitro();
    // The margin absorbs float rounding that could otherwise add a frame. The first step ends at
    // frame 100, where 2.0 is no longer below 1.9999.
    while (frame * 0.02f < s.until - 1e-4f) {
      engine_.runFrame();
      ++frame;
    }
  }
  EXPECT_EQ(frame, 3000);
  EXPECT_EQ(PlayerInventory::GetBoosterAmount(BoosterType::Nitro), 2) << "the nitro ran";
  EXPECT_GE(CarCollision::Instance->Hits(), 1) << "the wall was hit";
  Vector3 p = car.transform().position();
  SCOPED_TRACE(::testing::Message() << "final position " << p.x << ", " << p.y << ", " << p.z);
  // Any change in physics, tuning or the plan that shifts the final pose by a single bit changes
  // this value; the trace above prints the position when it fails.
  EXPECT_EQ(PoseHash(car.transform()), 15742007081358156446ull);
  PlayerInventory::Reset();
}

}  // namespace
