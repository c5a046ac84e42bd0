#include "core/config/ConfigContainer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/config/ConfigLogicAttachment.h"
#include "core/config/ObjectRef.h"
#include "engine/assets/Assets.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/storage/Files.h"

namespace fs = std::filesystem;

namespace {
struct TrackEntry {
  std::string Name;
  TextRef LevelFile;
  TexureRef Icon;
  template <class V> void fields(V& v) { v("Name", Name); v("LevelFile", LevelFile); v("Icon", Icon); }
};

class TracksConfig : public ConfigAsset {
 public:
  std::vector<TrackEntry> Tracks;
  int Version = 0;
  template <class V> void fields(V& v) { v("Tracks", Tracks); v("Version", Version); }
};
class SpecialTracksConfig : public TracksConfig {};

class CountingConfig : public ConfigAsset, public IConfigLogicAttacher {
 public:
  int fetches = 0, awakes = 0;
  void CallLogic() override { ++fetches; }
  void CallAwakeLogic() override { ++awakes; }
  template <class V> void fields(V&) {}
};

class ConfigContainerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::setEcho(false);
    logId_ = engine::Log::addReceiver([this](const std::string& m, const std::string&, engine::LogLevel l) {
      if (l == engine::LogLevel::Warning) warnings.push_back(m);
    });
    // One folder per test: CTest runs the tests in parallel processes.
    root_ = fs::path(::testing::TempDir()) /
            (std::string("config_assets_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_ / "config");
    fs::create_directories(root_ / "levels");
    savedRoot_ = engine::TextResources::root();
    engine::TextResources::setRoot(root_.string());
    engine::AssetTable::clear();
    ConfigContainer::RegisterType<TracksConfig>("TracksConfig");
    ConfigContainer::RegisterType<SpecialTracksConfig>("SpecialTracksConfig");
    ConfigContainer::RegisterType<CountingConfig>("CountingConfig");
  }
  void TearDown() override {
    engine::TextResources::setRoot(savedRoot_);
    engine::AssetTable::clear();
    fs::remove_all(root_);
    engine::Log::removeReceiver(logId_);
    engine::Log::setEcho(true);
  }
  void write(const std::string& name, const std::string& text) { std::ofstream(root_ / name) << text; }

  engine::Engine engine;
  std::vector<std::string> warnings;

 private:
  fs::path root_;
  std::string savedRoot_;
  int logId_ = 0;
};
}  // namespace

TEST_F(ConfigContainerTest, LoadsTheManifestInOrderAndFetchesByExactType) {
  write("levels/track_01.txt", "level data");
  write("config/manifest.json",
        R"([{"type":"SpecialTracksConfig","file":"special.json"},
            {"type":"TracksConfig","file":"tracks.json"},
            {"type":"TracksConfig","file":"tracks2.json"},
            {"type":"NoSuchType","file":"tracks.json"},
            {"type":"TracksConfig","file":"missing.json"},
            {"type":"TracksConfig","file":"../outside.json"},
            {"type":5,"file":"tracks.json"},
            {"type":"TracksConfig","file":["tracks.json"]},
            7])");
  write("config/tracks.json", R"({"Version":1,"Tracks":[{"Name":"Hill",
        "LevelFile":{"path":"levels/track_01.txt","guid":"a1"},
        "Icon":{"path":"textures/hill.png","guid":"b2"}}]})");
  write("config/tracks2.json", R"({"Version":2})");
  write("config/special.json", R"({"Version":3})");

  auto& holder = engine::GameObject::create("config").addComponent<ConfigContainer>();
  EXPECT_EQ(ConfigContainer::_instance, &holder);
  ASSERT_EQ(holder._configFiles.size(), 3u);  // the bad entries are skipped, the others still load
  EXPECT_EQ(warnings.size(), 6u);

  TracksConfig* tracks = ConfigContainer::GetConfigFile<TracksConfig>();
  ASSERT_NE(tracks, nullptr);
  EXPECT_EQ(tracks->Version, 1);  // the first of its type, never the subclass before it
  EXPECT_EQ(ConfigContainer::GetConfigFile<SpecialTracksConfig>()->Version, 3);
  const TrackEntry& hill = tracks->Tracks.at(0);
  EXPECT_EQ(hill.LevelFile.text(), "level data");  // resolved when read
  EXPECT_EQ(hill.LevelFile.name(), "track_01");
  EXPECT_EQ(static_cast<engine::Texture*>(hill.Icon), nullptr);  // no such file: nothing
  EXPECT_TRUE(static_cast<bool>(hill.Icon));                      // but it names an asset

  warnings.clear();
  EXPECT_EQ(ConfigContainer::GetConfigFile<CountingConfig>(), nullptr);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0], "Config file was not found");
  engine::GameObject::destroy(holder.gameObject());
  engine.runFrame();
  EXPECT_EQ(ConfigContainer::_instance, nullptr);
  EXPECT_EQ(ConfigContainer::GetConfigFile<TracksConfig>(), nullptr);  // no holder
}

TEST_F(ConfigContainerTest, HooksRunOnceAtStartAndAtEveryFetchAndASecondHolderGoes) {
  write("config/manifest.json", R"([{"type":"CountingConfig","file":"count.json"}])");
  write("config/count.json", "{}");
  auto& first = engine::GameObject::create("config").addComponent<ConfigContainer>();
  auto* counting = ConfigContainer::GetConfigFile<CountingConfig>();
  ASSERT_NE(counting, nullptr);
  EXPECT_EQ(counting->fetches, 1);
  EXPECT_EQ(counting->awakes, 0);
  engine.runFrame();
  EXPECT_EQ(counting->awakes, 1);
  ConfigContainer::GetConfigFile<CountingConfig>();
  EXPECT_EQ(counting->fetches, 2);

  auto& secondObject = engine::GameObject::create("config again");
  engine::Ptr<engine::GameObject> second(secondObject);
  secondObject.addComponent<ConfigContainer>();
  engine.runFrames(2);
  EXPECT_EQ(ConfigContainer::_instance, &first);
  EXPECT_FALSE(second);  // destroyed itself
  EXPECT_EQ(counting->awakes, 1);  // the second holder ran no hooks
  EXPECT_EQ(ConfigContainer::GetConfigFile<CountingConfig>(), counting);
  engine::GameObject::destroy(first.gameObject());
  engine.runFrame();
}

TEST(ObjectRefTest, EqualityByGuidNameAndMissingReferences) {
  TexureRef a, b, c;
  a.guid = b.guid = "g1";
  a.path = "textures/ui/a.png";
  b.path = "other/place/b.png";
  c.guid = "g2";
  EXPECT_TRUE(a == b);  // paths do not count
  EXPECT_TRUE(a != c);
  EXPECT_FALSE(ObjectRef::Equal(nullptr, nullptr));  // two missing references are unequal
  EXPECT_FALSE(ObjectRef::Equal(&a, nullptr));
  EXPECT_TRUE(ObjectRef::NotEqual(&a, nullptr));
  EXPECT_FALSE(ObjectRef::IsSet(nullptr));
  EXPECT_TRUE(ObjectRef::Equal(&a, &b));

  EXPECT_EQ(a.name(), "a");
  TextRef flat;
  flat.path = "level.v2.txt";
  EXPECT_EQ(flat.name(), "level.v2");
  EXPECT_EQ(TextRef().name(), "");
  EXPECT_FALSE(static_cast<bool>(TextRef()));
  EXPECT_EQ(flat.text(), "");

  auto texture = engine::Texture2D::create(4, 4, "made");
  TexureRef made = texture;
  EXPECT_EQ(static_cast<engine::Texture*>(made), texture.get());  // resolves to the texture
  EXPECT_FALSE(static_cast<bool>(made));                          // but names no asset
}

TEST(ObjectRefTest, AReferenceToAnObjectThatIsDestroyedYieldsNothingFromThenOn) {
  auto material = engine::Material::create("Standard", "paint");
  engine::AssetTable::add("materials/paint.mat", "m1", material);
  MaterialRef ref;
  ASSERT_TRUE(engine::readJsonText(R"({"path":"materials/paint.mat","guid":"m1"})", ref));
  EXPECT_EQ(static_cast<engine::Material*>(ref), material.get());
  TextRef wrongType;
  engine::readJsonText(R"({"path":"materials/paint.mat","guid":"m1"})", wrongType);
  EXPECT_EQ(static_cast<engine::TextAsset*>(wrongType), nullptr);  // another kind of asset: nothing
  engine::AssetTable::clear();

  engine::Engine engine;
  auto& go = engine::GameObject::create("prefab root");
  engine::AssetTable::add("prefabs/car.prefab", "p1", std::shared_ptr<engine::Object>(&go, [](engine::Object*) {}));
  GORef prefab;
  engine::readJsonText(R"({"path":"prefabs/car.prefab","guid":"p1"})", prefab);
  EXPECT_EQ(static_cast<engine::GameObject*>(prefab), &go);
  engine::AssetTable::clear();
  engine::GameObject::destroy(go);
  engine.runFrame();
  EXPECT_EQ(static_cast<engine::GameObject*>(prefab), nullptr);
}

TEST(ConfigLogicAttachmentTest, OnceOrEveryTime) {
  ConfigLogicAttachment once;
  int runs = 0;
  once.Perform(false, [&] { ++runs; });
  once.Perform(false, [&] { ++runs; });
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(once._wasCalled);
  ConfigLogicAttachment lazy;
  lazy.Perform(true, [&] { ++runs; });
  lazy.Perform(true, [&] { ++runs; });
  EXPECT_EQ(runs, 3);
  EXPECT_FALSE(lazy._wasCalled);
  EXPECT_EQ(ZelmAssetDatabase::LoadAssetAtPath<engine::Object>("a/b.png"), nullptr);
  EXPECT_EQ(ZelmAssetDatabase::GUIDToAssetPath("g"), "");
}
