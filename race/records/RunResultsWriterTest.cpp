#include "race/records/RunResultsWriter.h"

#include <gtest/gtest.h>

#include "core/config/CarParts.h"
#include "core/config/CarsContainer.h"
#include "core/profile/PlayerInventory.h"
#include "core/startup/GameTestFixture.h"

namespace {

class RunResultsWriterTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    auto cars = std::make_shared<CarsContainer>();
    for (const char* name : {"Pebble", "Arrow", "Twin", "Twin2"}) {
      Car c;
      c.Name = name;
      c.PlayablePrefab.path = std::string("prefabs/cars/") + name + "_Playable.prefab";
      c.Paints = {{"decal_plain"}, {"decal_flames"}, {"decal_stripes"}};
      c.DefaultColor = {"color_blue"};
      cars->Cars.push_back(c);
    }
    // Two entries that drive with one template: the last one is the car.
    cars->Cars[3].PlayablePrefab = cars->Cars[2].PlayablePrefab;
    cars->Cars[3].Paints = {{"decal_stripes"}, {"decal_flames"}};
    cars->CallAwakeLogic();
    for (int i = 0; i < 4; ++i) cars->Cars[static_cast<std::size_t>(i)].UpgradedRating = 100 + i;
    auto decals = std::make_shared<ColorsContainer>();
    for (const char* name : {"decal_plain", "decal_stripes", "decal_flames", "decal_spots"}) {
      CarPaint p;
      p.name = name;
      decals->CommonPaints.push_back(p);
    }
    auto paints = std::make_shared<PaintsContainer>();
    for (const char* name : {"color_white", "color_red", "color_blue"}) {
      CarColorPaint p;
      p.name = name;
      paints->ColorPaints.push_back(p);
    }
    makeConfig({cars, decals, paints});
    engine.runFrame();
  }
  // The stored car and the tunes of car `id`: colour, neon, decal, wheels, sign.
  void stored(int car, int id, const std::string& tunes) {
    store().setInt("car", car);
    store().setString("cars_customizations", "c" + std::to_string(id) + ";" + tunes);
    PlayerInventory::InitPrefs();
  }
  static GORef prefab(const std::string& name) {
    GORef ref;
    ref.path = "prefabs/cars/" + name + "_Playable.prefab";
    return ref;
  }
};

TEST_F(RunResultsWriterTest, TheRunTakesTheStoredCarsLook) {
  struct Case {
    const char* what;
    int car;
    const char* tunes;  // of the stored car
    const char* prefab;
    CarSkin skin;  // CarID, SignID, WheelID, MatID, ColorID, NeonID
    int rating;
  };
  const Case cases[] = {
      // Decal 2 of the common list is "decal_flames", entry 1 of the car's own list.
      {"every tune set", 1, "1;3;2;4;5", "Arrow", {1, 5, 4, 1, 1, 3}, 101},
      {"no tunes: the car's default colour", 1, "-1;-1;-1;-1;-1", "Arrow", {1, 0, 0, 0, 2, 0}, 101},
      {"a decal the car's list lacks", 1, "0;0;3;0;0", "Arrow", {1, 0, 0, 0, 0, 0}, 101},
      {"a decal outside the common list", 1, "0;0;9;0;0", "Arrow", {1, 0, 0, 0, 0, 0}, 101},
      // "decal_stripes" is entry 0 of the last matching car's list.
      {"the last car of the template", 3, "0;0;1;0;0", "Twin", {3, 0, 0, 0, 0, 0}, 103},
      {"a template no car drives with", 1, "1;0;2;0;0", "Ghost", {1, 0, 0, 0, 1, 0}, 77},
  };
  for (const Case& c : cases) {
    stored(c.car, c.car, c.tunes);
    TrackSaveRun run;
    run.CarRating = 77;
    RunResultsWriter::WriteCar(run, prefab(c.prefab));
    EXPECT_EQ(run.CarSkin, c.skin) << c.what;
    EXPECT_EQ(run.CarRating, c.rating) << c.what;
  }
}

}  // namespace
