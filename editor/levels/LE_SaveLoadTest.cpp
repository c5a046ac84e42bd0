/*
 * Exercises saving and loading of levels against a live engine. The usual path places template
 * objects in the scene, saves them to a DATA block, clears the scene, loads the block and compares
 * objects or bytes; other tests hand-build blocks to reach old versions and broken records. The
 * run record in TrackDataBus is shared by both directions: a save takes the track's settings from
 * it and a load writes them back. The fixture therefore resets that record, the UID counter and
 * the writable folder before each test.
 */
#include "editor/levels/LE_SaveLoad.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>

#include "editor/game/ExampleGame_Editor.h"
#include "editor/kit/LS_LevelStreaming.h"
#include "editor/levels/ExampleGame_LoadSave.h"
#include "editor/levels/LE_LevelDatabase_Default.h"
#include "editor/levels/LevelBlocks.h"
#include "engine/base/Random.h"
#include "engine/base/Log.h"
#include "engine/codecs/Binary.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/storage/Files.h"
#include "race/run/TrackDataBus.h"

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

namespace {

// Empty lists that still have an address. The loader takes pointers and treats null as a missing
// argument, so a level without terrain must pass these and not nullptr.
const TerrainTextures kNoTextures;
const std::vector<engine::Vector2> kNoVectors;

// Test templates: a recolourable cone with two looks, a physics crate, a streamed lamp.
void registerTemplates() {
  // Look 0 is "striped" and look 1 is "plain", in the order of the loop. The default of 1 is
  // deliberately not the first index, so a loaded 0 can only come from a record and a loaded 1
  // shows that the template's choice survived.
  engine::Templates::registerTemplate("Props/Cone", [](GameObject& root) {
    auto& le = root.addComponent<LE_Object>();
    le.m_isWithColorProperty = true;
    le.m_variationsDefaultIndex = 1;
    for (const char* look : {"striped", "plain"}) {
      GameObject& child = GameObject::create(look);
      child.transform().setParent(&root.transform(), false);
      le.m_variationsActivateDeactivate.push_back({look, {&child}});
    }
  });
  engine::Templates::registerTemplate("Props/Painted", [](GameObject& root) {
    root.addComponent<LE_Object>().m_isWithColorProperty = true;
    auto shared = engine::Material::create("Standard", "paint");
    root.addComponent<engine::MeshRenderer>().setSharedMaterial(shared);
  });
  // Starts with the sleeping flag off, so a crate that is asleep after a load must have got the
  // flag from its record.
  engine::Templates::registerTemplate("Props/Crate", [](GameObject& root) {
    root.addComponent<LE_Object>().m_isRigidbodySleepingStart = false;
    root.addComponent<engine::BoxCollider>();
    root.addComponent<engine::Rigidbody>();
  });
  engine::Templates::registerTemplate("Props/Lamp", [](GameObject& root) {
    root.addComponent<LE_Object>().m_isLevelStreaming = true;
  });
  // Has no LE_Object, which gives the loader a game object it can build but not edit.
  engine::Templates::registerTemplate("Props/Bare", [](GameObject&) {});
}

// Builds an object the way the editor would leave it. The path must be registered, since the
// returned pointer is used at once. Without a uid argument the object gets UID 0, so several
// placed objects may share it.
GameObject& place(const std::string& path, Vector3 p, Quaternion r = Quaternion::identity(), int uid = 0) {
  GameObject* go = engine::Templates::instantiate(path, p, r);
  // The path doubles as the name: loaded objects are expected to carry it too, countNamed searches
  // by it, and the duplicate pass only compares objects of the same name.
  go->setName(path);
  if (auto* le = go->getComponent<LE_Object>()) le->m_UID = uid;
  return *go;
}

int countNamed(const std::string& name) {
  int n = 0;
  // Destroyed objects can stay in the list until a frame has run, so dead and pending entries are
  // skipped to count just what is really left.
  for (auto& o : engine::Engine::current().scenes().objects())
    if (o && o->alive() && !o->destroyPending() && o->name() == name) ++n;
  return n;
}

class LE_SaveLoadTest : public ::testing::Test {
 protected:
  // gtest builds a new fixture for each test, so the engine member already exists here and starts
  // with its own scene. The singletons and static counters outlive it and have to be reset by
  // hand.
  void SetUp() override {
    engine::Log::setEcho(false);
    registerTemplates();
    TrackDataBus::Instance().Clear();
    // These settings end up in each saved header. Day is written as 1 and Race as 0, so they match
    // the JSON {"BiomeType":1,"TrackType":0} in the hand-built blocks, which lets the terrain test
    // compare whole blocks.
    TrackDataBus::Instance().Data.CustomData = {BiomeType::Day, TrackType::Race};
    TrackDataBus::Instance().Data.SafeCustomData = {CarRatingLetter::A};
    LE_ExtensionInterface::Reset();
    LE_Object::ResetUIDs();
    dir = std::filesystem::temp_directory_path() /
          ("levels_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // Level files named after the track are looked up in this folder, so tests that build a path
    // from dir and tests that only set TrackName reach the same files.
    engine::DataFolders::setWritable(dir.string());
  }
  void TearDown() override {
    // The template registry is static, so it is emptied here to keep registrations from reaching
    // the next test.
    engine::Templates::clear();
    std::filesystem::remove_all(dir);
    engine::Log::setEcho(true);
  }
  // Loads with terrain layer 8 and empty texture lists, which suits blocks without terrain. The
  // terrain test calls the loader itself because its layer 0 needs a real texture.
  std::optional<LE_SaveLoadData> load(const engine::Bytes& data) {
    return LE_SaveLoad::LoadLevelDataFromByteArray(&data, 8, &kNoTextures, &kNoVectors, &kNoVectors);
  }
  // Goes by LE_Object, so objects that lack one, such as a built Props/Bare or scenery after
  // DisableLevelEditing, stay in the scene. The frame at the end completes the deferred
  // destruction; without it the old objects would still be pending when the next load starts.
  void clearScene() {
    for (auto* le : engine::findObjectsOfType<LE_Object>(true)) GameObject::destroy(le->gameObject());
    engine.runFrame();
  }
  engine::Engine engine;
  std::filesystem::path dir;
};

}  // namespace

TEST_F(LE_SaveLoadTest, SceneRoundTripRebuildsObjectsAndGivesEqualBytes) {
  GameObject& cone = place("Props/Cone", {1, 0, 2}, Quaternion::euler(0, 45, 0), 7);
  cone.getComponent<LE_Object>()->SetColorProperty({0.5f, 0.25f, 1, 1});
  // Moves the cone away from its template default of 1, so the 0 checked after the load proves the
  // look was stored.
  cone.getComponent<LE_Object>()->ApplyVariation(0);
  GameObject& crate = place("Props/Crate", {-3, 1, 0}, Quaternion::identity(), 9);
  crate.transform().setLocalScale({2, 2, 2});
  crate.getComponent<LE_Object>()->m_isRigidbodySleepingStart = true;
  engine::Bytes first = LE_SaveLoad::SaveCurrentLevelDataToByteArray(kNoTextures, true);

  clearScene();
  // Reset after the save, so the biome check below depends on what the load puts into the run
  // record.
  TrackDataBus::Instance().Data.CustomData = {};
  auto result = load(first);
  ASSERT_TRUE(result.has_value());
  ASSERT_EQ(result->m_levelObjects.size(), 2u);
  EXPECT_EQ(TrackDataBus::Instance().Data.CustomData.BiomeType, BiomeType::Day) << "custom data reaches the run record";
  LE_Object* loadedCone = result->m_levelObjects[0].m_instance.get();
  ASSERT_NE(loadedCone, nullptr);
  EXPECT_EQ(loadedCone->gameObject().name(), "Props/Cone");
  EXPECT_EQ(loadedCone->m_UID, 7);
  EXPECT_EQ(loadedCone->m_color, engine::Color(0.5f, 0.25f, 1, 1));
  EXPECT_EQ(loadedCone->m_variationsDefaultIndex, 0);
  EXPECT_TRUE(loadedCone->m_variationsActivateDeactivate[0].m_objsToActivate[0]->activeSelf());
  EXPECT_FALSE(loadedCone->m_variationsActivateDeactivate[1].m_objsToActivate[0]->activeSelf());
  LE_Object* loadedCrate = result->m_levelObjects[1].m_instance.get();
  EXPECT_EQ(loadedCrate->gameObject().transform().localScale(), Vector3(2, 2, 2));
  EXPECT_TRUE(loadedCrate->getComponent<engine::Rigidbody>()->isSleeping()) << "sleeping at start";
  // The loaded UIDs are 7 and 9, so the counter must have moved to at least 10.
  EXPECT_GE(LE_Object::NextFreeUID(), 10) << "new objects never reuse a loaded UID";
  EXPECT_TRUE(LE_ExtensionInterface::FileSelectionInstance().ObjectsLoaded);

  // Equal bytes cover fields not checked one by one above. This also needs a stable object order
  // and the settings the load has just restored, because the header is written from the run
  // record.
  EXPECT_EQ(LE_SaveLoad::SaveCurrentLevelDataToByteArray(kNoTextures, true), first);
}

TEST_F(LE_SaveLoadTest, MissingTemplateIsAnErrorEntryAndLaterObjectsLoad) {
  LevelBlocks::DataBlock b;
  b.customData = R"({"BiomeType":1,"TrackType":0})";
  LevelBlocks::ObjectRecord gone, cone;
  gone.resourcePath = "Props/Removed";
  cone.resourcePath = "Props/Cone";
  cone.hasVariation = true;
  // The broken record comes first, so the test shows that the loader goes on after a failure. The
  // result keeps an entry for it, and entry i still belongs to record i.
  b.objects = {gone, cone};
  auto result = load(LevelBlocks::writeData(b));
  ASSERT_TRUE(result.has_value());
  ASSERT_EQ(result->m_levelObjects.size(), 2u);
  EXPECT_EQ(result->m_levelObjects[0].m_loadResult, EResult::ERROR);
  EXPECT_EQ(result->m_levelObjects[0].m_error, "Resource path 'Props/Removed' is not found!");
  EXPECT_EQ(result->m_levelObjects[1].m_loadResult, EResult::INSTANCE);
  // A template without an LE_Object still builds, with an error.
  LevelBlocks::ObjectRecord bare;
  bare.resourcePath = "Props/Bare";
  b.objects = {bare};
  auto r2 = load(LevelBlocks::writeData(b));
  EXPECT_EQ(r2->m_levelObjects[0].m_instance.get(), nullptr);
  // Code that walks the results must not take a null m_instance to mean that nothing was built;
  // m_gameObject tells whether there is an object.
  EXPECT_NE(r2->m_levelObjects[0].m_gameObject.get(), nullptr);
}

TEST_F(LE_SaveLoadTest, MissingArgumentsGiveNothingAndTruncatedBlocksLoadWhatWasWhole) {
  // The block itself is valid, so the empty results below come from the null pointers alone.
  engine::Bytes data = LevelBlocks::writeData({});
  EXPECT_FALSE(LE_SaveLoad::LoadLevelDataFromByteArray(&data, 0, nullptr, &kNoVectors, &kNoVectors).has_value());
  EXPECT_FALSE(LE_SaveLoad::LoadLevelDataFromByteArray(nullptr, 0, &kNoTextures, &kNoVectors, &kNoVectors));
  place("Props/Cone", {0, 0, 0});
  place("Props/Cone", {5, 0, 0});
  engine::Bytes whole = LE_SaveLoad::SaveCurrentLevelDataToByteArray(kNoTextures, true);
  clearScene();
  // Losing 6 bytes leaves the first record whole and the second incomplete. The object count in
  // the block still says 2, yet the load succeeds with the one record that could be read in full.
  engine::Bytes cut(whole.begin(), whole.end() - 6);  // into the second record
  auto result = load(cut);
  ASSERT_TRUE(result.has_value());
  EXPECT_EQ(result->m_levelObjects.size(), 1u);
}

TEST_F(LE_SaveLoadTest, VersionTwoKeepsTemplateVariationAndHeaderRewriteWritesItWhole) {
  // Written by hand because the save code produces version 3. A version 2 record ends after the
  // snap links and has no variation field, so the loader must leave the template's look alone.
  engine::BinaryWriter w;
  w.u8(2);
  w.string(R"({"BiomeType":1,"TrackType":0})");
  w.i32(0);
  w.i32(1);
  w.i32(3);  // uid
  w.string("Props/Cone");
  // Ten floats: position (1, 2, 3), rotation (0, 0, 0, 1) with w last, which is the identity, and
  // scale (1, 1, 1).
  for (float f : {1.f, 2.f, 3.f, 0.f, 0.f, 0.f, 1.f, 1.f, 1.f, 1.f}) w.f32(f);
  w.u8(0);  // sleeping
  w.u8(0);  // no colour
  w.i32(0);  // snap links
  engine::Bytes v2 = w.take();
  auto result = load(v2);
  ASSERT_TRUE(result.has_value());
  EXPECT_EQ(result->m_levelObjects[0].m_instance->m_variationsDefaultIndex, 1) << "the template's default look";

  // Stored as the track's level, then a settings-only save: not in place, so written whole as version 3.
  TrackDataBus::Instance().Data.TrackName = "Oldie";
  ASSERT_FALSE(ExampleGame_LoadSave::SaveByFilePath((dir / "Oldie").string(), v2, {}).empty());
  // Changed after the load, which had set Day and Race from the block. The rewritten header has to
  // show these new values, Night as 0 and Drift as 1, and not the stored ones.
  TrackDataBus::Instance().Data.CustomData = {BiomeType::Night, TrackType::Drift};
  engine::Bytes rewritten = LE_SaveLoad::SaveCurrentLevelDataToByteArray(kNoTextures, false);
  auto read = LevelBlocks::readData(rewritten);
  ASSERT_TRUE(read.ok());
  EXPECT_EQ(read.block.version, 3);
  EXPECT_EQ(read.block.customData, R"({"BiomeType":0,"TrackType":1})");
  ASSERT_EQ(read.block.objects.size(), 1u);
  // The version 2 bytes hold no variation, so the upgrade has to fill in the template's default
  // index of 1.
  EXPECT_EQ(read.block.objects[0].variation, 1);
  EXPECT_EQ(read.block.objects[0].uid, 3);
}

TEST_F(LE_SaveLoadTest, HeaderRewriteOfVersionThreeChangesOnlyTheHeader) {
  place("Props/Cone", {0, 0, 0}, Quaternion::identity(), 1);
  engine::Bytes stored = LE_SaveLoad::SaveCurrentLevelDataToByteArray(kNoTextures, true);
  TrackDataBus::Instance().Data.TrackName = "Loop";
  // The name passed here has no effect: the file is named after TrackName, which must be set
  // first. The later save with full set to false finds the stored block by the same name.
  ExampleGame_LoadSave::SaveByFileName("ignored", stored, {});
  TrackDataBus::Instance().Data.CustomData.TrackType = TrackType::Drift;
  engine::Bytes rewritten = LE_SaveLoad::SaveCurrentLevelDataToByteArray(kNoTextures, false);
  // Race to Drift changes the digit 0 to 1, so the JSON keeps its length and nothing behind it
  // moves. The sizes are asserted first because std::equal below reads the stored block for as
  // long as the rewritten one lasts.
  ASSERT_EQ(rewritten.size(), stored.size());
  // The header takes 31 bytes: 1 for the version, 1 for the string length and 29 for the JSON
  // text. From there on the bytes must match.
  EXPECT_TRUE(std::equal(rewritten.begin() + 31, rewritten.end(), stored.begin() + 31));
  EXPECT_EQ(LE_LevelDatabase_Default::LoadCustomData(rewritten)->TrackType, TrackType::Drift);
}

TEST_F(LE_SaveLoadTest, DuplicatePassComparesTheWholePose) {
  struct Case {
    const char* second;
    Vector3 position;
    Quaternion rotation;
    int removed;
  };
  // The first case is an exact copy and loses one object. The others each differ in one respect:
  // rotation, name, or one millimetre-sized step of 0.001 in z, so the comparison must not round
  // positions that coarsely.
  for (Case c : {Case{"Props/Cone", {1, 0, 0}, Quaternion::identity(), 1},
                 Case{"Props/Cone", {1, 0, 0}, Quaternion::euler(0, 90, 0), 0},
                 Case{"Props/Crate", {1, 0, 0}, Quaternion::identity(), 0},
                 Case{"Props/Cone", {1, 0, 0.001f}, Quaternion::identity(), 0}}) {
    clearScene();
    place("Props/Cone", {1, 0, 0});
    place(c.second, c.position, c.rotation);
    // An object whose position alone matches another's, and its rotation a third one's, is no duplicate.
    place("Props/Cone", {7, 0, 0}, Quaternion::euler(0, 90, 0));
    EXPECT_EQ(LE_SaveLoad::RemoveDuplicatesInCurrentLevel(), c.removed) << c.second;
    // No frame runs between the removal and this save, so the writer itself has to pass over
    // objects that are only marked for destruction. The first case leaves 3 - 1 = 2 records.
    auto read = LevelBlocks::readData(LE_SaveLoad::SaveCurrentLevelDataToByteArray(kNoTextures, true));
    EXPECT_EQ(read.block.objects.size(), 3u - c.removed) << "a removed object is not written";
  }
}

TEST_F(LE_SaveLoadTest, LevelTextAndServerFormRoundTrip) {
  place("Props/Cone", {0, 1, 0});
  engine::Bytes data = LE_SaveLoad::SaveCurrentLevelDataToByteArray(kNoTextures, true);
  engine::Bytes meta = LE_SaveLoad::SaveCurrentLevelMetaToByteArray(nullptr, {});
  TrackDataBus::Instance().Data.TrackName = "Spiral";
  std::string report = ExampleGame_LoadSave::SaveByFileName("x", data, meta);
  EXPECT_NE(report.find("Level saved to '"), std::string::npos);
  // The size is given in megabytes with two decimals, so a level with a single cone shows as 0.00.
  EXPECT_NE(report.find("Level size: '0.00' MB"), std::string::npos);
  EXPECT_TRUE(ExampleGame_LoadSave::IsLevelFileFound("Spiral.txt"));

  auto back = ExampleGame_LoadSave::LoadCorName("Spiral");
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->first, data);
  EXPECT_EQ(back->second, meta);

  std::string raw = TrackReaderWriter::ReadTrackRaw((dir / "Spiral.txt").string());
  std::string server = TrackReaderWriter::ReadTrack((dir / "Spiral.txt").string());
  EXPECT_NE(server, raw);
  // ReadTrack gives a different form of the text that ReadTrackRaw returns, and WriteTrack turns
  // it back exactly. Input that cannot be decoded gives an empty string.
  EXPECT_EQ(TrackReaderWriter::WriteTrack(server), raw);
  EXPECT_EQ(TrackReaderWriter::WriteTrack("not base64 !"), "");

  // A level text is the DATA part and the META part joined by '#'. Both must be present and
  // decodable: the inputs below lack the separator, hold characters outside base64, or are empty.
  EXPECT_TRUE(ExampleGame_LoadSave::LoadFromStr(raw + "#extra").has_value()) << "a third part is ignored";
  EXPECT_FALSE(ExampleGame_LoadSave::LoadFromStr("no separator").has_value());
  EXPECT_FALSE(ExampleGame_LoadSave::LoadFromStr("@@@#AAAA").has_value());
  EXPECT_FALSE(ExampleGame_LoadSave::LoadFromStr("").has_value());

  TrackDataBus::Instance().Data.TrackName = "../escape";
  EXPECT_EQ(ExampleGame_LoadSave::SaveByFileName("x", data, meta), "") << "an unsafe track name writes nothing";
}

TEST_F(LE_SaveLoadTest, GetLevelReadsThroughARoutine) {
  place("Props/Cone", {0, 1, 0});
  engine::Bytes data = LE_SaveLoad::SaveCurrentLevelDataToByteArray(kNoTextures, true);
  TrackDataBus::Instance().Data.TrackName = "Hill";
  ExampleGame_LoadSave::SaveByFileName("", data, {1, 2});
  // Unlike TrackName, this static name includes the extension. It is read by GetLevel and must be
  // set before the call.
  ExampleGame_LoadSave::LEVEL_FILE_NAME = "Hill.txt";
  auto& host = GameObject::create("loader").addComponent<LE_Object>();
  LevelBytes got;
  bool called = false;
  // The return value is empty because the level arrives later through the callback, once frames
  // have run. The lambda captures locals by reference, so the frames must run before this test
  // returns.
  engine::Bytes immediate = ExampleGame_LoadSave::GetLevel(host, [&](LevelBytes b) {
    called = true;
    got = std::move(b);
  });
  EXPECT_TRUE(immediate.empty());
  engine.runFrames(2);
  ASSERT_TRUE(called);
  ASSERT_TRUE(got.has_value());
  EXPECT_EQ(got->first, data);

  ExampleGame_LoadSave::LEVEL_FILE_NAME = "Missing.txt";
  called = false;
  ExampleGame_LoadSave::GetLevel(host, [&](LevelBytes b) {
    called = true;
    got = std::move(b);
  });
  engine.runFrames(2);
  // A missing file still calls back, with an empty optional, so a waiting caller is not left
  // hanging. got held a level from the first call, so its being empty shows that it was
  // overwritten.
  EXPECT_TRUE(called);
  EXPECT_FALSE(got.has_value());
}

TEST_F(LE_SaveLoadTest, TerrainIsBuiltAsHeightfieldAndWrittenBack) {
  LevelBlocks::DataBlock b;
  b.customData = R"({"BiomeType":1,"TrackType":0})";
  LevelBlocks::TerrainRecord t;
  t.heightmapResolution = 3;
  t.size = {30, 10, 30};
  // The counts must agree with the resolutions: 3 x 3 = 9 heights here, and 2 x 2 x 1 layer = 4
  // splat weights below.
  t.heights = {0, 0, 0, 0, 0.5f, 0, 0, 0, 0};
  t.alphamapResolution = 2;
  t.alphamapWidth = 2;
  t.alphamapHeight = 2;
  t.alphamapLayers = 1;
  // An index into the texture list passed to the loader, so 0 stands for grass. Saving needs the
  // same list to turn the texture back into that index.
  t.layerTextures = {0};
  t.splatWeights = {1, 1, 1, 1};
  b.terrains = {t};
  auto grass = engine::Texture2D::create(4, 4, "grass");
  TerrainTextures textures{grass};
  std::vector<engine::Vector2> sizes{{5, 5}}, offsets{{0, 0}};
  engine::Bytes bytes = LevelBlocks::writeData(b);
  auto result = LE_SaveLoad::LoadLevelDataFromByteArray(&bytes, 8, &textures, &sizes, &offsets);
  ASSERT_TRUE(result.has_value());
  GameObject* terrain = result->m_terrainObject.get();
  ASSERT_NE(terrain, nullptr);
  EXPECT_EQ(terrain->layer(), 8);
  ASSERT_NE(terrain->getComponent<engine::TerrainCollider>(), nullptr);
  EXPECT_EQ(terrain->getComponent<engine::TerrainCollider>()->resolutionX(), 3);
  EXPECT_EQ(terrain->getComponent<engine::Terrain>()->terrainData->terrainLayers[0].texture, grass);
  EXPECT_EQ(LE_SaveLoad::SaveCurrentLevelDataToByteArray(textures, true), bytes);

  auto peek = LE_SaveLoad::PeekLevelDataFromByteArray(&bytes, &textures, &sizes, &offsets);
  ASSERT_TRUE(peek.has_value());
  ASSERT_NE(peek->m_terrainData, nullptr);
  // A peek builds terrain data of its own, so a preview does not share data with the terrain
  // standing in the scene.
  EXPECT_NE(peek->m_terrainData.get(), terrain->getComponent<engine::Terrain>()->terrainData.get());

  // A level without terrain removes it.
  b.terrains.clear();
  engine::Bytes flat = LevelBlocks::writeData(b);
  load(flat);
  // The old terrain goes through deferred destruction, so a frame runs before the check.
  engine.runFrame();
  EXPECT_EQ(LE_SaveLoad::CurrentTerrain(), nullptr);
}

TEST_F(LE_SaveLoadTest, HeaderReadersTouchNothingAndShortMetaGivesClassC) {
  place("Props/Cone", {0, 0, 0});
  engine::Bytes data = LE_SaveLoad::SaveCurrentLevelDataToByteArray(kNoTextures, true);
  // Set to differ from the saved block in both fields, so a header reader that wrote to the run
  // record would be noticed.
  TrackDataBus::Instance().Data.CustomData = {BiomeType::Night, TrackType::Drift};
  TrackCustomData read = LE_LevelDatabase_Default::LoadCustomData(data).value();
  EXPECT_EQ(read.BiomeType, BiomeType::Day);
  EXPECT_EQ(TrackDataBus::Instance().Data.CustomData.TrackType, TrackType::Drift) << "the run record is untouched";
  EXPECT_EQ(countNamed("Props/Cone"), 1);

  engine::Bytes meta = LE_SaveLoad::SaveCurrentLevelMetaToByteArray(nullptr, {{"k", "v"}});
  EXPECT_EQ(LE_LevelDatabase_Default::LoadSafeCustomData(meta).CarRating, CarRatingLetter::A);
  // Two bytes are too short to hold a class letter, and the reader answers with C instead of
  // failing.
  EXPECT_EQ(LE_LevelDatabase_Default::LoadSafeCustomData(engine::Bytes{3, 0}).CarRating, CarRatingLetter::C);

  // Cleared because, unlike LoadSafeCustomData above, the full META load does write the class
  // letter to the run record.
  TrackDataBus::Instance().Data.SafeCustomData = {};
  auto m = LE_SaveLoad::LoadLevelMetaFromByteArray(meta, true);
  EXPECT_EQ(m.m_metaData["k"], "v");
  EXPECT_EQ(TrackDataBus::Instance().Data.SafeCustomData.CarRating, CarRatingLetter::A);
}

TEST_F(LE_SaveLoadTest, MetaIconRoundTrip) {
  auto icon = engine::Texture2D::create(8, 4, "icon");
  icon->fill({1, 0, 0, 1});
  engine::Bytes meta = LE_SaveLoad::SaveCurrentLevelMetaToByteArray(icon.get(), {});
  auto m = LE_SaveLoad::LoadLevelMetaFromByteArray(meta, true);
  ASSERT_NE(m.m_levelIcon, nullptr);
  EXPECT_EQ(m.m_levelIcon->getPixel32(3, 2), icon->getPixel32(3, 2));
}

TEST_F(LE_SaveLoadTest, DisableLevelEditingStripsLoadedAndStreamedObjects) {
  place("Props/Cone", {0, 0, 0});
  place("Props/Lamp", {0, 0, 50});
  engine::Bytes data = LE_SaveLoad::SaveCurrentLevelDataToByteArray(kNoTextures, true);
  clearScene();
  auto result = load(data);
  ASSERT_TRUE(result.has_value());
  EXPECT_EQ(result->m_levelObjects[1].m_loadResult, EResult::STREAMED);
  EXPECT_EQ(countNamed("Props/Lamp"), 0) << "streamed objects wait for the camera";
  LE_SaveLoad::DisableLevelEditing(*result);
  EXPECT_EQ(engine::findObjectsOfType<LE_Object>().size(), 0u);
  // Read through m_gameObject, since m_instance refers to the LE_Object that has just been
  // removed.
  GameObject* cone = result->m_levelObjects[0].m_gameObject.get();
  ASSERT_NE(cone, nullptr) << "the scene object stays";
  engine.runFrames(2);  // no camera: the manager shows the lamp
  EXPECT_EQ(countNamed("Props/Lamp"), 1);
  EXPECT_EQ(engine::findObjectsOfType<LE_Object>().size(), 0u) << "the streamed instance is stripped too";
}

TEST_F(LE_SaveLoadTest, StoredColourRecoloursTheObjectNotTheTemplate) {
  GameObject& a = place("Props/Painted", {0, 0, 0});
  // Fetched before the recolouring, so the last check looks at the original material whatever the
  // renderer uses afterwards.
  auto shared = a.getComponent<engine::MeshRenderer>()->sharedMaterial();
  a.getComponent<LE_Object>()->SetColorProperty(engine::Color::red());
  EXPECT_EQ(a.getComponent<engine::MeshRenderer>()->material()->color(), engine::Color::red());
  EXPECT_NE(shared->color(), engine::Color::red()) << "the shared material is untouched";
}

TEST_F(LE_SaveLoadTest, EditorSceneNameFollowsTheBiome) {
  EXPECT_EQ(ExampleGame_Editor::GetTrackName(BiomeType::Day), "Track_day");
  EXPECT_EQ(ExampleGame_Editor::GetTrackName(BiomeType::Night), "Track_night");
  // A value outside the enum falls back to the night scene.
  EXPECT_EQ(ExampleGame_Editor::GetTrackName(static_cast<BiomeType>(7)), "Track_night");
}

TEST_F(LE_SaveLoadTest, AStreamedRecordWakesNothingAtLoad) {
  place("Props/Lamp", {0, 0, 50});
  engine::Bytes data = LE_SaveLoad::SaveCurrentLevelDataToByteArray(kNoTextures, true);
  clearScene();
  // Every LE_Object that wakes draws its command id from the engine's generator: an untouched sequence
  // means no object was made for the streamed record.
  engine::Random::seedGlobal(99);
  auto result = load(data);
  ASSERT_TRUE(result.has_value());
  EXPECT_EQ(result->m_levelObjects[0].m_loadResult, EResult::STREAMED);
  engine::Random same(99);
  EXPECT_EQ(engine::Random::global().nextUInt(), same.nextUInt());
}

TEST_F(LE_SaveLoadTest, APoseThatIsNotAUsableNumberLeavesThatObjectOut) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* what;
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
  };
  // NaN compares false with any bound, so a plain "greater than the limit" test would let it
  // through. The remaining values are infinite or ordinary floats that are merely far too large.
  const Case cases[] = {
      {"position not a number", {nan, 0, 0}, Quaternion::identity(), {1, 1, 1}},
      {"infinite scale", {0, 0, 0}, Quaternion::identity(), {1, inf, 1}},
      {"rotation far off the unit", {0, 0, 0}, {0, 0, 0, 1e9f}, {1, 1, 1}},
      {"position past any level", {0, 2e6f, 0}, Quaternion::identity(), {1, 1, 1}},
  };
  for (const Case& c : cases) {
    LevelBlocks::DataBlock b;
    b.customData = R"({"BiomeType":1,"TrackType":0})";
    LevelBlocks::ObjectRecord bad, cone;
    bad.resourcePath = cone.resourcePath = "Props/Cone";
    bad.position = c.position;
    bad.rotation = c.rotation;
    bad.scale = c.scale;
    bad.hasVariation = cone.hasVariation = true;
    // The good cone follows the bad record, so each case also shows that one rejected pose does
    // not stop the load.
    b.objects = {bad, cone};
    auto result = load(LevelBlocks::writeData(b));
    ASSERT_TRUE(result.has_value()) << c.what;
    EXPECT_EQ(result->m_levelObjects[0].m_loadResult, EResult::ERROR) << c.what;
    EXPECT_EQ(result->m_levelObjects[1].m_loadResult, EResult::INSTANCE) << c.what;
    clearScene();
  }
}
