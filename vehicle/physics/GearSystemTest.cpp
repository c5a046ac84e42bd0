/*
 * Checks gear thresholds, gear-change events, engine pitch and the synthesiser bridge. The pitch
 * table calls the static functions alone; the other tests spawn a car through the shared fixture
 * and step the engine by frames or seconds. Several tests write controller fields by hand, so it
 * matters whether a frame runs between the write and the check.
 */
#include "vehicle/physics/GearSystem.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/audio/EngineSound.h"
#include "vehicle/TestCar.h"
#include "vehicle/VehicleTestFixture.h"
#include "vehicle/physics/EngineSound.h"
#include "vehicle/physics/EngineSoundBridge.h"

using Tarvik::EngineSound;
using Tarvik::GearSystem;

namespace {

class GearTest : public VehicleTest {
 protected:
  // The prefab path is put in the track data before Run, because the car's set-up reads its prefab
  // and handling set from there.
  Tarvik::OndrimaVehicleController& Spawn() {
    Ground();
    RegisterTestCar();
    TrackDataBus::Instance().Data.CarBus.CarPrefab.path = kTestCarPath;
    Run();
    return *Car();
  }
};

TEST_F(GearTest, ThresholdsComeFromTheRatedSetBeforeTheFirstFrame) {
  auto* configs = ConfigContainer::GetConfigFile<CarConfigsContainer>();
  // A marker value: the set-up replaces it with the top speed for the car's rating, so thresholds
  // still built from 1 would show the wrong order.
  configs->GetCarConfig("Race")->MaxSpeed = 1;  // the set's value before this car's rating
  auto& car = Spawn();
  ASSERT_NE(car.GearSystem, nullptr);
  EXPECT_NE(car.CarConfig->MaxSpeed, 1);
  EXPECT_EQ(car.GearSystem->gears, GearSystem::GearThresholds(car.CarConfig->MaxSpeed));
}

TEST_F(GearTest, GearChangesAreReportedButOnlyDrivenOnesRaiseTheEvent) {
  auto& car = Spawn();
  engine_.runFrame();
  GearSystem& gears = *car.GearSystem;
  int events = 0;
  car.VehicleEvents.OnGearChange.subscribe([&] { ++events; });
  struct Case {
    float throttle, forward;
    bool grounded, raises;
  } cases[] = {
      {1, 10, true, true},
      {0, 10, true, false},   // coasting
      {-1, 10, true, false},  // braking
      {1, -3, true, false},   // reversing
      {1, 10, false, false},  // airborne
  };
  for (const Case& c : cases) {
    events = 0;
    car.accelerationInput = c.throttle;
    car.localVehicleVelocity = {0, 0, c.forward};
    // Written straight to the field, so no take-off or landing event is raised. No frame runs
    // inside the loop, so the controller cannot overwrite these inputs before the setter reads
    // them.
    car.tempGroundedProperty = c.grounded;
    // Alternates between gears 2 and 3, which makes each case a real change and keeps the gear
    // above 1.
    gears.SetCurrntGearProperty(gears.CurrntGearProperty() == 2 ? 3 : 2);
    EXPECT_EQ(events, c.raises ? 1 : 0) << c.throttle << " " << c.forward << " " << c.grounded;
  }
}

// Table test of the pitch formula with a pitch range of 0.5 to 2. For example, 18 in gear 1 is 18
// / 36 = 0.5 of the range, so 0.5 + 1.5 × 0.5 = 1.25.
TEST(EngineSoundPitch, WithinAGearFromItsShareToFull) {
  auto gears = GearSystem::GearThresholds(50);  // 0, 36, 72, 108, 144, 190
  auto ghost = GearSystem::GearThresholds(0);   // 0, 0, 0, 0, 0, 10
  struct Case {
    float speed;
    int gear;
    const std::array<int, 6>* table;
    float multiplier, pitch;
  } cases[] = {
      {0, 1, &gears, 1, 0.5f},
      {18, 1, &gears, 1, 1.25f},     // half of the way to 36
      {36, 2, &gears, 1, 1.25f},     // gear 2 measures against 72
      {200, 6, &gears, 1, 2.0f},     // gear 6 against the sixth threshold, capped
      {18, 1, &gears, 2, 2.0f},      // the drift check's multiplier
      {-18, 1, &gears, 1, 1.25f},    // the speed's size
      {0, 1, &ghost, 1, 0.5f},       // 0 / 0 is no share, not NaN
      {5, 1, &ghost, 1, 2.0f},       // a ghost's gear-1 threshold is 0
      {5, 6, &ghost, 1, 1.25f},      // speed / 10
  };
  for (const Case& c : cases) {
    float p = EngineSound::TargetPitch(0.5f, 2.0f, c.multiplier, c.speed, c.gear, *c.table);
    EXPECT_FALSE(std::isnan(p));
    EXPECT_FLOAT_EQ(p, c.pitch) << c.speed << " in " << c.gear;
  }
}

TEST_F(GearTest, EngineSourceClimbsByStepsAndRevsFreelyInTheAir) {
  auto& car = Spawn();
  engine_.runFrame();
  auto* sound = car._engineSound;
  ASSERT_NE(sound, nullptr);
  // The source is made by hand and assigned to the component, with pitch and volume at known
  // starting values, before time is run.
  auto& source = engine::GameObject::createChild(sound->gameObject(), "Engine").addComponent<engine::AudioSource>();
  source.setPitch(0.5f);
  source.setVolume(0.5f);
  sound->engineSound = &source;
  RunSeconds(1);
  car.tempGroundedProperty = false;  // held in the air by hand: the step sets it again each frame
  // Airborne with the throttle: toward 2 by at most 0.02 a step.
  Hold("w");
  engine_.runFrame();
  float before = source.pitch();
  engine_.runFrame();
  // Compares two neighbouring frames; the small addition allows for float rounding.
  EXPECT_LE(std::fabs(source.pitch() - before), EngineSound::kPitchStep + 1e-5f);
  RunSeconds(2);
  EXPECT_GT(source.pitch(), 1.0f);
  EXPECT_GT(source.volume(), 0.9f) << "the volume follows the throttle";
  Hold("w", false);
  RunSeconds(3);
  // Falling from 1 to the coasting volume of 0.5 takes 50 physics steps of 0.01, which the three
  // seconds leave room for.
  EXPECT_LT(source.volume(), 0.6f);
}

TEST_F(GearTest, TheBridgeFeedsTheSynthAndSilencesThePlainSource) {
  auto& car = Spawn();
  // This source, the synthesiser and its objects must exist before the first frame, since the
  // bridge looks them up once in its start.
  engine::GameObject::createChild(car.gameObject(), "Engine").addComponent<engine::AudioSource>();
  auto& bridgeGo = engine::GameObject::createChild(car.gameObject(), "EngineBridge");
  auto& synthGo = engine::GameObject::createChild(bridgeGo, "Synth");
  auto& synth = synthGo.addComponent<engine::EngineSoundSynth>();
  auto& bridge = bridgeGo.addComponent<Tarvik::EngineSoundBridge>();
  engine_.runFrame();
  EXPECT_EQ(bridge.Car(), &car.gameObject());
  EXPECT_FLOAT_EQ(synth.maxRpm, Tarvik::EngineSoundBridge::kMaxRpm);
  auto* plain = CarAudio::Instance->GetAudio(CarClipType::EngineSound);
  EXPECT_FALSE(plain->enabled());
  ASSERT_NE(bridge.StockEngine(), nullptr) << "the first source named \"Engine\"";
  bridge.StockEngine()->setPitch(1.2f);
  // A second frame is needed: the pitch was changed after the bridge's last update, and the RPM is
  // copied only there.
  engine_.runFrame();
  EXPECT_NEAR(synth.currentRpm, 1.2f * 4500, 1);
  EXPECT_EQ(synth.currentSpeed, car.GearSystem->carSpeed);
}

TEST_F(GearTest, ABridgeOnACarWithoutAPlainEngineSourceLeavesTheSourcesAlone) {
  auto& car = Spawn();
  // With the entry gone the lookup has no source to return. The test expects exactly one logged
  // error naming the clip, and the remaining sources still enabled.
  CarAudio::Instance->_sounds.erase(CarAudio::Instance->_sounds.begin());  // the EngineSound entry
  auto& bridgeGo = engine::GameObject::createChild(car.gameObject(), "EngineBridge");
  bridgeGo.addComponent<Tarvik::EngineSoundBridge>();
  engine_.runFrame();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("EngineSound"), std::string::npos) << errors[0];
  for (auto& entry : CarAudio::Instance->_sounds) EXPECT_TRUE(entry.Audio->enabled());
}

}  // namespace
