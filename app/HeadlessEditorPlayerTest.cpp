#include "app/HeadlessEditorPlayer.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/camera/Camera.h"
#include "editor/kit/LS_LevelStreaming.h"

#include <cstdio>
#include <filesystem>
#include <string>

#include "app/HeadlessDriver.h"
#include "app/Scenes.h"
#include "core/config/CarsContainer.h"
#include "editor/kit/LE_LevelEditorMain.h"
#include "editor/kit/LE_ObjectMap.h"
#include "editor/levels/ExampleGame_LoadSave.h"
#include "editor/levels/LE_ExtensionInterface.h"
#include "editor/levels/LE_SaveLoad.h"
#include "editor/levels/LevelBlocks.h"
#include "engine/codecs/Hash.h"
#include "engine/templates/ComponentTypes.h"
#include "engine/ui/Selectable.h"
#include "race/run/Finish.h"
#include "race/run/SpawnpointInjecter.h"
#include "race/run/TrackPieces.h"
#include "vehicle/VehicleTemplates.h"
#include "vehicle/VehicleTestFixture.h"

namespace {

using engine::Vector3;

class HeadlessEditorPlayerTest : public VehicleTest {
 protected:
  void SetUp() override {
    VehicleTest::SetUp();
    VehicleTemplates::RegisterAll(engine::TextResources::root() + "/templates");
    LE_ObjectMap::RegisterAssetLoader();
    LE_ExtensionInterface::Reset();
    LE_Object::ResetUIDs();
    dir_ = std::filesystem::temp_directory_path() /
           ("editor_player_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    engine::DataFolders::setWritable(dir_.string());
    TrackData& run = TrackDataBus::Instance().Data;
    run.TrackName = "HeadlessEditorTrack";
    run.CustomData.TrackType = TrackType::Race;
    run.CustomData.BiomeType = BiomeType::Day;
    engine_.scenes().registerScene(Scenes::kLevelEditorScene, &Scenes::BuildLevelEditorScene);
  }
  void TearDown() override {
    VehicleTest::TearDown();
    engine::ComponentTypes::resetToEngineTypes();
    engine::PhysicMaterial::clearDefined();
    std::filesystem::remove_all(dir_);
  }

  engine::Bytes Stored() {
    LevelBytes blocks = ExampleGame_LoadSave::LoadCorName(TrackDataBus::Instance().Data.TrackName);
    return blocks ? blocks->first : engine::Bytes{};
  }

  std::filesystem::path dir_;
};

// The editor player builds a race track through the editor's own UI, the saved track reopens to the same
// bytes, and the driver takes the starter car over it to the finish.
TEST_F(HeadlessEditorPlayerTest, BuildsSavesReopensAndDrivesARaceTrack) {
  engine_.scenes().loadScene(Scenes::kLevelEditorScene, engine::LoadSceneMode::Additive);
  engine_.runFrame();
  HeadlessEditorPlayer player(engine_);
  const bool built = player.BuildRaceTrack();
  std::string story;
  for (const auto& line : player.Story()) story += line + "\n";
  ASSERT_TRUE(built) << story;
  engine_.runFrames(10);
  // The finish just attached is selected: the interface offers what can be done with it (one finish
  // per level: no copy; no colour, no looks).
  engine::GameObject* canvas = engine::GameObject::find(Scenes::kEditorCanvas);
  ASSERT_NE(canvas, nullptr);
  auto widget = [canvas](const char* name) {
    engine::Transform* t = canvas->transform().find(name);
    return t ? &t->gameObject() : nullptr;
  };
  ASSERT_TRUE(widget("DeleteButton") && widget("DuplicateButton") && widget("ColourMenu"));
  EXPECT_TRUE(widget("DeleteButton")->getComponent<engine::Button>()->interactable());
  EXPECT_FALSE(widget("DuplicateButton")->getComponent<engine::Button>()->interactable());
  EXPECT_FALSE(widget("ColourMenu")->activeSelf());
  const engine::Bytes saved = Stored();
  ASSERT_FALSE(saved.empty()) << story;
  LevelBlocks::DataRead read = LevelBlocks::readData(saved);
  ASSERT_TRUE(read.ok()) << read.error;
  // Start, cone, flag, two roads, curve, road, checkpoint, two roads, finish: the undone slope is not there.
  EXPECT_EQ(read.block.objects.size(), 11u) << story;
  for (const auto& o : read.block.objects) EXPECT_NE(o.resourcePath, "track/road/SlopeUp");
  EXPECT_EQ(read.block.snapLinks.size(), 16u) << "both ends of every joint";
  // Every draw comes from the seeded generator and every wait from the frame clock: the plain and the
  // sanitized builds write this very file.
  EXPECT_EQ(engine::md5Hex(saved), "27c8f6f8cd699c6a52f19f12cafe7b54");

  // Reopened in the editor, the track saves to the same bytes.
  LE_LevelEditorMain* main = LE_LevelEditorMain::Instance.get();
  ASSERT_NE(main, nullptr);
  main->GetLoadEvent().LoadLevelDataFromBytesCallback(saved);
  engine_.runFrames(3);
  ASSERT_TRUE(player.Save());
  engine_.runFrames(10);
  // The same track: the streamed flag is made after the others, so it may be written in another place.
  auto sameTrack = [&saved](const engine::Bytes& again) {
    auto a = LevelBlocks::readData(saved).block, b = LevelBlocks::readData(again).block;
    auto byUid = [](const auto& x, const auto& y) { return x.uid < y.uid; };
    std::sort(a.objects.begin(), a.objects.end(), byUid);
    std::sort(b.objects.begin(), b.objects.end(), byUid);
    std::sort(a.snapLinks.begin(), a.snapLinks.end());
    std::sort(b.snapLinks.begin(), b.snapLinks.end());
    return a.objects == b.objects && a.snapLinks == b.snapLinks && a.customData == b.customData;
  };
  EXPECT_TRUE(sameTrack(Stored()));

  // Reopened, the flag streams: gone while the camera is far, still written by a save, back when it nears.
  auto flags = [] {
    int n = 0;
    for (LE_Object* o : engine::findObjectsOfType<LE_Object>())
      if (!o->gameObject().destroyPending() && o->gameObject().name() == "track/props/Flag") ++n;
    return n;
  };
  engine::Transform& eye = main->Cam()->transform();
  const engine::Vector3 home = eye.position();
  EXPECT_EQ(flags(), 1);
  eye.setPosition(home + engine::Vector3(0, 0, -2000));
  engine_.runFrames(20);
  EXPECT_EQ(flags(), 0) << "far from the camera: not in the scene";
  ASSERT_TRUE(player.Save());
  engine_.runFrames(10);
  EXPECT_TRUE(sameTrack(Stored())) << "a save writes the hidden flag as it was";
  eye.setPosition(home);
  engine_.runFrames(20);
  EXPECT_EQ(flags(), 1);

  // The test drive: the stored level built as a run builds it, the car at its start.
  engine_.scenes().unloadScene(Scenes::kLevelEditorScene);
  for (LE_Object* o : engine::findObjectsOfType<LE_Object>(true)) engine::GameObject::destroy(o->gameObject());
  engine_.runFrame();
  ASSERT_EQ(LE_GUI3dObject::Instance.get(), nullptr);
  TerrainTextures textures;
  std::vector<engine::Vector2> sizes, offsets;
  // The run's camera exists before the level loads, so the flag streams by its distance in the run too.
  auto& runCamera = engine::GameObject::create("RunCamera");
  runCamera.setTag("MainCamera");
  runCamera.addComponent<engine::Camera>();
  auto level = LE_SaveLoad::LoadLevelDataFromByteArray(&saved, GameLayers::Terrain, &textures, &sizes, &offsets);
  ASSERT_TRUE(level.has_value());
  LE_SaveLoad::DisableLevelEditing(*level);
  auto runFlags = [] {
    int n = 0;
    for (auto& o : engine::Engine::current().scenes().objects())
      if (o && o->alive() && !o->destroyPending() && o->name() == "track/props/Flag") ++n;
    return n;
  };
  engine_.runFrames(20);
  EXPECT_EQ(runFlags(), 1) << "near the run's camera";
  runCamera.transform().setPosition({0, 0, -3000});
  engine_.runFrames(20);
  EXPECT_EQ(runFlags(), 0) << "far from it";
  runCamera.transform().setPosition({0, 0, 0});
  engine_.runFrames(20);
  EXPECT_EQ(runFlags(), 1);
  ASSERT_NE(SpawnpointInjecter::Instance, nullptr);
  ASSERT_TRUE(HeadlessDriver::UseStarterCar());
  engine::Transform& spawn = SpawnpointInjecter::Instance->GetSpawnpoint();
  Run(spawn.position(), spawn.rotation());
  engine_.runFrame();
  ASSERT_NE(Car(), nullptr);
  HeadlessDriver driver(*keyboard);
  ASSERT_TRUE(driver.Begin(Car()->transform().position(), TrackType::Race));
  auto finishes = engine::findObjectsOfType<Finish>();
  ASSERT_FALSE(finishes.empty());
  const auto& route = *driver.Route();
  const float finish = route.samples()[static_cast<std::size_t>(route.Nearest(finishes.front()->transform().position()))].distance;
  float seconds = 0;
  while (seconds < 60 && driver.Progress() < finish) {
    driver.Drive(&Car()->transform(), &Body(), Car()->steerInput);
    engine_.runFrame();
    seconds += 0.02f;
  }
  std::printf("%s%zu objects, %zu bytes saved, finish after %.0f m, reached in %.1f s\n", story.c_str(),
              read.block.objects.size(), saved.size(), finish, seconds);
  EXPECT_LT(seconds, 60) << "the car did not reach the finish of the editor's track";
  EXPECT_GT(finish, 100);
}

}  // namespace
