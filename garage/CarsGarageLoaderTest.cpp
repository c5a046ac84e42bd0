#include "garage/CarsGarageLoader.h"

#include <gtest/gtest.h>

#include "core/config/CarsContainer.h"
#include "core/profile/PlayerInventory.h"
#include "core/startup/GameTestFixture.h"
#include "garage/CarFinder.h"
#include "garage/ImprovementTracker.h"
#include "garage/UpgradeSystem.h"
#include "race/run/TrackDataBus.h"

namespace {

// Cars with step lists whose totals fall in the letters named: C (3 x 60 = 180 at step 0), B (3 x 100).
class GarageTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    cars = std::make_shared<CarsContainer>();
    auto car = [&](const char* name, int perStat, CarClass cls, int price, bool hidden = false) {
      Car c;
      c.Name = name;
      c.Class = cls;
      c.Price = price;
      c.Hidden = hidden;
      c.PlayablePrefab.path = std::string("prefabs/cars/") + name + ".prefab";
      for (auto* steps : {&c.MaxSpeedSteps, &c.ControlSteps, &c.AccelerationSteps})
        *steps = {{perStat, 0}, {perStat + 20, 100}, {perStat + 40, 200}};
      cars->Cars.push_back(c);
    };
    car("Cheap", 60, CarClass::Civilian, 0);        // 0: C
    car("Bought", 60, CarClass::Muscle, 500);       // 1: C, bought below
    car("Locked", 60, CarClass::Civilian, 900);     // 2: C, not bought
    car("Quick", 100, CarClass::Supercar, 0);       // 3: B
    car("Secret", 60, CarClass::Civilian, 0, true); // 4: C, hidden
    cars->CallAwakeLogic();
    makeConfig({cars});
    makeClient();
    PlayerInventory::InitPrefs();
    PlayerInventory::BuyCar(1);
    {
      engine::ConstructionScope scope;
      garage = &engine::GameObject::create("Garage").addComponent<CarsGarageLoader>();
    }
    engine.runFrame();
  }
  std::shared_ptr<CarsContainer> cars;
  CarsGarageLoader* garage = nullptr;
};

TEST_F(GarageTest, InitRatesEveryCarFromItsStoredStepsAndAppliesTheLastCar) {
  // Quick's speed two steps up, its control one: 140 + 120 + 100.
  std::int32_t packed = ImprovementTracker::SetStep(0, ImproveType::Speed, 2);
  packed = ImprovementTracker::SetStep(packed, ImproveType::Control, 1);
  PlayerInventory::SetCarRating(3, packed, {0, 0});
  store().setInt("car", 3);
  garage->Init();
  EXPECT_EQ(cars->Cars[0].UpgradedRating, 180);
  EXPECT_EQ(cars->Cars[0].RatingLetter, "C");
  EXPECT_EQ(cars->Cars[3].UpgradedRating, 360);
  EXPECT_EQ(cars->Cars[3].RatingLetter, "B");
  EXPECT_EQ(cars->Cars[3].CurrMaxSpeedStep, 2);
  ASSERT_EQ(garage->AppliedCar, &cars->Cars[3]);
  const CarBus& bus = TrackDataBus::Instance().Data.CarBus;
  EXPECT_EQ(bus.CarPrefab.path, "prefabs/cars/Quick.prefab");
  EXPECT_EQ(bus.CarRating, 360);
}

TEST_F(GarageTest, ALastCarTheListDoesNotHaveGivesTheDefaultCar) {
  for (int stored : {-3, 99}) {
    store().setInt("car", stored);
    garage->SelectLastCar();
    // The test list has no car 24 either: nothing is applied, and both misses are logged.
    EXPECT_EQ(garage->AppliedCar, nullptr) << stored;
  }
  EXPECT_GE(count(logs, "is not in the car list"), 2);
  store().setInt("car", 1);
  garage->SelectLastCar();
  EXPECT_EQ(garage->AppliedCar, &cars->Cars[1]);
}

TEST_F(GarageTest, SafeApplyWritesTheRunsCarAndStoresItOnlyWhenAsked) {
  garage->Init();
  store().setInt("car", 0);
  garage->SelectAndShowCar(3);
  garage->SafeApplyCar(false);
  EXPECT_EQ(garage->AppliedCar, &cars->Cars[3]);
  EXPECT_EQ(TrackDataBus::Instance().Data.CarBus.CarPrefab.path, "prefabs/cars/Quick.prefab");
  EXPECT_EQ(store().getInt("car", -1), 0);
  garage->SafeApplyCar(true);
  EXPECT_EQ(store().getInt("car", -1), 3);
}

TEST_F(GarageTest, UpgradeStepsBeyondTheListHoldAtItsLastStep) {
  Car& car = cars->Cars[0];
  UpgradeSystem::SetRatingOnCar(car, ImproveType::Speed, 7);  // stored settings are outside data
  EXPECT_EQ(car.UpgradedMaxSpeedRating, 100);
  EXPECT_EQ(car.CurrMaxSpeedStep, 2);
  Car bare;
  bare.carControlRating = 77;
  UpgradeSystem::SetRatingOnCar(bare, ImproveType::Control, 1);  // no step lists: the base rating
  EXPECT_EQ(bare.UpgradedControlRating, 77);
}

TEST_F(GarageTest, TheCarForALetterOrClassIsTheRememberedOneElseTheLastAvailable) {
  garage->Init();
  // Nothing remembered: the last available C car (Locked is not bought, Secret is hidden).
  EXPECT_EQ(CarFinder::FindCar(CarRatingLetter::C), &cars->Cars[1]);
  EXPECT_EQ(CarFinder::FindCar(CarRatingLetter::B), &cars->Cars[3]);
  EXPECT_EQ(CarFinder::FindCar(CarRatingLetter::S), nullptr);
  EXPECT_EQ(CarFinder::FindCar(CarClass::Civilian), &cars->Cars[0]);
  // ALL walks the whole list.
  EXPECT_EQ(CarFinder::FindCar(CarRatingLetter::ALL), &cars->Cars[3]);
  // Remembered: that car, available or not; a remembered car of another letter finds nothing.
  store().setString("C", "Locked");
  EXPECT_EQ(CarFinder::FindCar(CarRatingLetter::C), &cars->Cars[2]);
  store().setString("C", "Quick");
  EXPECT_EQ(CarFinder::FindCar(CarRatingLetter::C), nullptr);
}

}  // namespace
