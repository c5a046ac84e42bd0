#include "garage/CarRuntimeUploader.h"

#include "core/config/CarParts.h"
#include "core/config/CarsContainer.h"
#include "core/profile/PlayerInventory.h"
#include "core/startup/GameTestFixture.h"
#include "race/run/TrackDataBus.h"

namespace {

// The shipped car list and part lists, the inventory, and the server client on the fake transport.
class CarRuntimeUploaderTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    makeClient();
    engine::GameObject::create("config").addComponent<ConfigContainer>();
    engine.runFrame();
    PlayerInventory::InitPrefs();
    TrackDataBus::Instance().Clear();
    cars = ConfigContainer::GetConfigFile<CarsContainer>();
    wheels = ConfigContainer::GetConfigFile<WheelsContainer>();
    paints = ConfigContainer::GetConfigFile<PaintsContainer>();
    decals = ConfigContainer::GetConfigFile<ColorsContainer>();
    ASSERT_TRUE(cars && wheels && paints && decals);
  }
  const Car& car(int id) const { return cars->Cars.at(static_cast<std::size_t>(id)); }
  const CarBus& bus() const { return TrackDataBus::Instance().Data.CarBus; }

  const CarsContainer* cars = nullptr;
  const WheelsContainer* wheels = nullptr;
  const PaintsContainer* paints = nullptr;
  const ColorsContainer* decals = nullptr;
};

TEST_F(CarRuntimeUploaderTest, TheRunsCarRecordTakesEachSavedChoiceOrItsDefault) {
  const Car& c = car(1);
  CarRuntimeUploader::UploadCarToBus(c, false);
  // Nothing chosen: the first wheels, the car's default colour, its first decal.
  EXPECT_EQ(bus().CarPrefab, c.PlayablePrefab);
  EXPECT_EQ(bus().LeftWheel, wheels->Wheels.at(0).LeftWheel);
  const int defaultColor = paints->GetPartsIndexByName(c.DefaultColor.name);
  EXPECT_EQ(bus().CarColor, paints->ColorPaints.at(static_cast<std::size_t>(defaultColor)).Color);
  const CarPaint* first = CarRuntimeUploader::GetDecal(c);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(bus().CarMaterial, first->Material);

  // A decal choice names a common paint; one the car does not carry gives its first paint.
  int carried = -1, notCarried = -1;
  for (int i = 0; i < static_cast<int>(decals->CommonPaints.size()); ++i) {
    bool has = false;
    for (const auto& p : c.Paints) has |= p.name == decals->CommonPaints[static_cast<std::size_t>(i)].name;
    (has ? carried : notCarried) = i;
  }
  PlayerInventory::SetCarTune(1, TuneType::Color, 1);
  if (carried >= 0) {
    PlayerInventory::SetCarTune(1, TuneType::Decal, carried);
    CarRuntimeUploader::UploadCarToBus(c, false);
    EXPECT_EQ(CarRuntimeUploader::GetDecal(c)->name, decals->CommonPaints.at(static_cast<std::size_t>(carried)).name);
  }
  if (notCarried >= 0) {
    PlayerInventory::SetCarTune(1, TuneType::Decal, notCarried);
    EXPECT_EQ(CarRuntimeUploader::GetDecal(c), first);
  }
  CarRuntimeUploader::UploadCarToBus(c, false);
  EXPECT_EQ(bus().CarColor, paints->ColorPaints.at(1).Color);
  EXPECT_EQ(store().getInt("car", -1), -1) << "the tutorial's car is not stored as the last car";
}

}  // namespace
