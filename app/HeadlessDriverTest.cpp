#include "app/HeadlessDriver.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "core/config/CarsContainer.h"
#include "core/config/ConfigContainer.h"
#include "editor/levels/ExampleGame_LoadSave.h"
#include "editor/levels/LE_SaveLoad.h"
#include "engine/storage/Files.h"
#include "engine/templates/ComponentTypes.h"
#include "race/run/Finish.h"
#include "race/run/SpawnpointInjecter.h"
#include "vehicle/VehicleTemplates.h"
#include "vehicle/VehicleTestFixture.h"

namespace {

using engine::Vector3;

class HeadlessDriverTest : public VehicleTest {
 protected:
  void SetUp() override {
    VehicleTest::SetUp();
    // The shipped cars and track pieces, as boot reads them.
    VehicleTemplates::RegisterAll(engine::TextResources::root() + "/templates");
  }
  void TearDown() override {
    VehicleTest::TearDown();
    engine::ComponentTypes::resetToEngineTypes();
    engine::PhysicMaterial::clearDefined();
  }

  // The shipped level, built as a run builds it; the car spawned at its start.
  bool Load(const std::string& name, TrackType type) {
    auto text = engine::readTextFile(engine::DataFolders::readOnly() + "/" + name + ".txt");
    if (!text) return false;
    auto blocks = ExampleGame_LoadSave::LoadFromStr(*text);
    if (!blocks) return false;
    TerrainTextures textures;
    std::vector<engine::Vector2> sizes, offsets;
    auto level = LE_SaveLoad::LoadLevelDataFromByteArray(&blocks->first, 28, &textures, &sizes, &offsets);
    if (!level) return false;
    LE_SaveLoad::DisableLevelEditing(*level);
    if (!SpawnpointInjecter::Instance) return false;
    TrackDataBus::Instance().Data.CustomData.TrackType = type;
    // The free starter car, a C car as the career's first cup asks, at its base rating.
    if (!HeadlessDriver::UseStarterCar()) return false;
    engine::Transform& spawn = SpawnpointInjecter::Instance->GetSpawnpoint();
    Run(spawn.position(), spawn.rotation());
    engine_.runFrame();
    return Car() != nullptr;
  }

  // Metres along the road to the first finish trigger.
  float FinishDistance(const TrackRoute& route) {
    auto finishes = engine::findObjectsOfType<Finish>();
    if (finishes.empty()) return -1;
    int at = route.Nearest(finishes.front()->transform().position());
    return route.samples()[static_cast<std::size_t>(at)].distance;
  }
};

struct TrackCase {
  const char* name;
  TrackType type;
};

class ShippedTrackDrive : public HeadlessDriverTest, public ::testing::WithParamInterface<TrackCase> {};

// Every shipped track by keys alone: races to the finish, drift loops round until the countdown would end,
// never leaving the road. Off the road means more than 7 m from the centre line (the road is 12 m wide).
TEST_P(ShippedTrackDrive, TheDriverKeepsTheCarOnTheRoadToTheEnd) {
  const TrackCase c = GetParam();
  ASSERT_TRUE(Load(c.name, c.type)) << c.name;
  HeadlessDriver driver(*keyboard);
  ASSERT_TRUE(driver.Begin(Car()->transform().position(), c.type));
  const float finish = c.type == TrackType::Race ? FinishDistance(*driver.Route()) : -1;
  const float limit = c.type == TrackType::Race ? 150.0f : 60.0f;  // s of game time
  float seconds = 0, offRoad = 0, maxSlip = 0;  // maxSlip: degrees between the car's nose and its motion
  while (seconds < limit && (finish < 0 || driver.Progress() < finish)) {
    driver.Drive(&Car()->transform(), &Body(), Car()->steerInput);
    engine_.runFrame();
    seconds += 0.02f;
    if (Body().velocity().magnitude() > 3) maxSlip = std::max(maxSlip, Vector3::angle(Body().velocity(), Car()->transform().forward()));
    const Vector3 at = Car()->transform().position();
    const auto& s = driver.Route()->samples()[static_cast<std::size_t>(driver.Route()->Nearest(at))];
    if (Vector3::distance(s.position, at) > 7) {
      if (offRoad == 0) ADD_FAILURE() << c.name << " left the road " << driver.Progress() << " m along, at " << seconds << " s";
      offRoad += 0.02f;
    }
  }
  std::printf("%s: %.1f s, %.0f m of road, largest slide %.0f degrees\n", c.name, seconds, driver.Progress(), maxSlip);
  if (c.type == TrackType::Race) {
    EXPECT_LT(seconds, limit) << c.name << " did not reach the finish";
  } else {
    EXPECT_GT(driver.Progress(), 600) << c.name;
    // The drift handling slides the tail out in the bends, past its drift angle (20 degrees), where a
    // drift begins to score; a race car stays nearly straight.
    EXPECT_GT(maxSlip, 20) << c.name;
  }
}

INSTANTIATE_TEST_SUITE_P(Tracks, ShippedTrackDrive,
                         ::testing::Values(TrackCase{"TUTORIAL_1", TrackType::Race}, TrackCase{"CUP1_1", TrackType::Race},
                                           TrackCase{"CUP1_2", TrackType::Race}, TrackCase{"CUP1_3", TrackType::Drift},
                                           TrackCase{"CUP1_4", TrackType::Race}, TrackCase{"CUP1_5", TrackType::Drift},
                                           TrackCase{"CUP1_6", TrackType::Race}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
