// The run's car record for runs started outside the garage, and the car for a letter or class.
#include "garage/CarRuntimeUploader.h"

#include <gtest/gtest.h>

#include "garage/CarFinder.h"
#include "garage/GarageTestFixture.h"

namespace {

class CarRuntimeUploaderTest : public GarageTest {
 protected:
  void SetUp() override {
    GarageTest::SetUp();
    makeGarage(false).Init();  // Starter (C) applied
    flush();
    fake->clearSent();
  }
};

TEST_F(CarRuntimeUploaderTest, TheCarForALetterOrClassIsTheRememberedOneElseTheLastAvailable) {
  struct Case {
    const char* what;
    std::function<Car*()> find;
    const char* remembered;  // stored under the letter's or class's name first; nullptr: nothing
    const char* key;
    int expected;            // -1: none
  } cases[] = {
      // Nothing remembered: the last available car of the letter (Bravo is not bought, Secret hidden).
      {"C", [] { return CarFinder::FindCar(CarRatingLetter::C); }, nullptr, "C", kStarter},
      {"B", [] { return CarFinder::FindCar(CarRatingLetter::B); }, nullptr, "B", kRusty},
      {"S, none owned", [] { return CarFinder::FindCar(CarRatingLetter::S); }, nullptr, "S", -1},
      {"ALL walks the whole list", [] { return CarFinder::FindCar(CarRatingLetter::ALL); }, nullptr, "ALL", kRusty},
      {"a class", [] { return CarFinder::FindCar(CarClass::Civilian); }, nullptr, "Civilian", kStarter},
      // Remembered: that car, available or not.
      {"remembered", [] { return CarFinder::FindCar(CarRatingLetter::C); }, "Bravo", "C", kBravo},
      // A remembered car that has since changed letter finds nothing for its old one.
      {"changed letter", [] { return CarFinder::FindCar(CarRatingLetter::C); }, "Delta", "C", -1},
      // A level of letter ALL and class Supercar remembers its car under both keys; ALL then finds it.
      {"ALL remembered", [] { return CarFinder::FindCar(CarRatingLetter::ALL); }, "Charlie", "ALL", kCharlie},
      {"class remembered", [] { return CarFinder::FindCar(CarClass::Supercar); }, "Charlie", "Supercar", kCharlie},
  };
  for (const auto& c : cases) {
    store().deleteAll();
    if (c.remembered) store().setString(c.key, c.remembered);
    Car* found = c.find();
    EXPECT_EQ(found, c.expected < 0 ? nullptr : &cars->Cars[static_cast<std::size_t>(c.expected)]) << c.what;
  }
}

TEST_F(CarRuntimeUploaderTest, ARecordHoldsTheCarAndItsSavedLookWithEachKindsDefault) {
  PlayerInventory::SetCarTune(kDelta, TuneType::Neon, 1);
  PlayerInventory::SetCarTune(kDelta, TuneType::Decal, 1);   // decal_flames, which Delta carries
  PlayerInventory::SetCarTune(kDelta, TuneType::Sign, 1);
  store().setInt("car", kAlpha);
  CarRuntimeUploader::UploadCarToBus(cars->Cars[kDelta], false);
  EXPECT_EQ(bus().Name, "Delta");
  EXPECT_EQ(bus().CarPrefab.path, "prefabs/cars/Delta_Playable.prefab");
  EXPECT_EQ(bus().CarRating, 300);
  EXPECT_EQ(bus().CarColor, (engine::Color{1, 0, 0, 1})) << "never chosen: the car's default colour";
  EXPECT_EQ(bus().Shadow, (engine::Color{0, 1, 1, 1}));
  EXPECT_EQ(bus().CarMaterial.path, "materials/decal_flames.mat");
  EXPECT_EQ(bus().LeftWheel.path, "prefabs/wheels/stock_L.prefab") << "never chosen: the first wheels";
  EXPECT_EQ(bus().Sign.path, "prefabs/signs/star.prefab");
  EXPECT_EQ(store().getInt("car", -1), kAlpha) << "the tutorial's record is not the last car";

  // A decal the car does not carry gives its first one.
  PlayerInventory::SetCarTune(kDelta, TuneType::Decal, 2);
  CarRuntimeUploader::UploadCarToBus(cars->Cars[kDelta], true);
  EXPECT_EQ(bus().CarMaterial.path, "materials/decal_plain.mat");
  EXPECT_EQ(store().getInt("car", -1), kDelta);
}

TEST_F(CarRuntimeUploaderTest, ASavedLookOutsideItsListGivesThatKindsDefaultWithAWarning) {
  // Stored looks come back from the server at login: outside data.
  for (TuneType type : {TuneType::Color, TuneType::Neon, TuneType::Decal, TuneType::Wheels, TuneType::Sign})
    PlayerInventory::SetCarTune(kDelta, type, 7);
  warnings.clear();
  CarRuntimeUploader::UploadCarToBus(cars->Cars[kDelta], false);
  EXPECT_EQ(count(warnings, "is not in its list"), 5);
  EXPECT_EQ(bus().CarColor, (engine::Color{1, 0, 0, 1}));
  EXPECT_EQ(bus().Shadow, (engine::Color{0, 0, 0, 1}));
  EXPECT_EQ(bus().CarMaterial.path, "materials/decal_plain.mat");
  EXPECT_EQ(bus().LeftWheel.path, "prefabs/wheels/stock_L.prefab");
  EXPECT_EQ(bus().Sign.path, "prefabs/signs/none.prefab");
}

TEST_F(CarRuntimeUploaderTest, TheCarOfATracksLetterIsTheAppliedOneWhenItFits) {
  // ALL keeps the applied car.
  EXPECT_EQ(CarRuntimeUploader::UploadCarOfClassToBus(CarRatingLetter::ALL), &cars->Cars[kStarter]);
  EXPECT_EQ(bus().Name, "Starter");
  // Another letter takes the finder's car and stores it as the last car.
  EXPECT_EQ(CarRuntimeUploader::UploadCarOfClassToBus(CarRatingLetter::B), &cars->Cars[kRusty]);
  EXPECT_EQ(bus().Name, "Rusty");
  EXPECT_EQ(store().getInt("car", -1), kRusty);
  // No car of the letter: nothing installed, the record kept.
  EXPECT_EQ(CarRuntimeUploader::UploadCarOfClassToBus(CarRatingLetter::S), nullptr);
  EXPECT_EQ(bus().Name, "Rusty");
  EXPECT_TRUE(logged("Cant upload null car"));

  // While a popup waits for a pick there is no applied car: a letter searches, ALL has none.
  garage->UnapplyCar();
  EXPECT_EQ(CarRuntimeUploader::UploadCarOfClassToBus(CarRatingLetter::C), &cars->Cars[kStarter]);
  logs.clear();
  EXPECT_EQ(CarRuntimeUploader::UploadCarOfClassToBus(CarRatingLetter::ALL), nullptr);
  EXPECT_TRUE(logged("Cant upload null car"));
  EXPECT_EQ(bus().Name, "Starter");
}

}  // namespace
