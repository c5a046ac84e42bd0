#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include "engine/base/Error.h"
#include "engine/base/Log.h"
#include "engine/storage/Files.h"
#include "engine/storage/KeyValueStore.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {
// A fresh folder per test, removed afterwards.
class TempFolder {
 public:
  TempFolder() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    for (char& c : name)
      if (c == '/') c = '_';
    path_ = fs::path(::testing::TempDir()) / ("storage_" + name);
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~TempFolder() { fs::remove_all(path_); }
  std::string file(const std::string& name) const { return (path_ / name).string(); }

 private:
  fs::path path_;
};

struct StoreKind {
  const char* name;
  std::function<std::unique_ptr<KeyValueStore>(const std::string& path)> make;
};

class KeyValueStoreTest : public ::testing::TestWithParam<StoreKind> {
 protected:
  TempFolder folder;
  std::unique_ptr<KeyValueStore> store = GetParam().make(folder.file("prefs.db"));
};
}  // namespace

TEST_P(KeyValueStoreTest, KeepsOneValueOfOneKindPerKey) {
  EXPECT_FALSE(store->hasKey("car"));
  EXPECT_EQ(store->getInt("car", -1), -1);
  store->setInt("car", 3);
  store->setString("name", "o'Brien\"; DROP TABLE kv; --");  // bound, never spliced into SQL
  store->setFloat("fuel_amount", 0.1f);
  store->setString("", "");
  EXPECT_EQ(store->getInt("car"), 3);
  EXPECT_EQ(store->getString("name"), "o'Brien\"; DROP TABLE kv; --");
  EXPECT_EQ(store->getFloat("fuel_amount"), 0.1f);
  EXPECT_TRUE(store->hasKey(""));
  // Another kind than the stored one gives the default.
  EXPECT_EQ(store->getString("car", "none"), "none");
  EXPECT_EQ(store->getFloat("car", 2.5f), 2.5f);
  EXPECT_EQ(store->getInt("fuel_amount", 9), 9);
  // Setting another kind replaces the value.
  store->setString("car", "x");
  EXPECT_EQ(store->getInt("car", -1), -1);
  EXPECT_EQ(store->getString("car"), "x");

  store->deleteKey("car");
  EXPECT_FALSE(store->hasKey("car"));
  EXPECT_TRUE(store->hasKey("name"));
  store->deleteAll();
  EXPECT_FALSE(store->hasKey("name"));
  EXPECT_FALSE(store->hasKey("fuel_amount"));
}

INSTANTIATE_TEST_SUITE_P(
    Stores, KeyValueStoreTest,
    ::testing::Values(StoreKind{"Memory", [](const std::string&) { return std::make_unique<MemoryKeyValueStore>(); }},
                      StoreKind{"Sqlite",
                                [](const std::string& p) { return std::make_unique<SqliteKeyValueStore>(p); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SqliteStoreTest, ValuesSurviveClosingAndReopening) {
  TempFolder folder;
  const std::string path = folder.file("sub/prefs.db");  // the folder is created
  {
    SqliteKeyValueStore store(path);
    store.setInt("cur_gold", 1250);
    store.setString("nick", "Ren\xC3\xA9");
    store.setFloat("volume", -0.75f);
    store.setInt("gone", 1);
    store.deleteKey("gone");
  }
  SqliteKeyValueStore again(path);
  EXPECT_EQ(again.getInt("cur_gold"), 1250);
  EXPECT_EQ(again.getString("nick"), "Ren\xC3\xA9");
  EXPECT_EQ(again.getFloat("volume"), -0.75f);
  EXPECT_FALSE(again.hasKey("gone"));
}

TEST(SqliteStoreTest, AFileThatIsNoStoreIsKeptAsideAndAFreshOneStarted) {
  TempFolder folder;
  const std::string path = folder.file("prefs.db");
  std::ofstream(path) << "this is not a database, but it is the player's file";
  EXPECT_THROW(SqliteKeyValueStore{path}, GameError);
  Log::setEcho(false);
  auto store = SqliteKeyValueStore::openOrRecover(path);
  Log::setEcho(true);
  store->setInt("a", 1);
  EXPECT_EQ(store->getInt("a"), 1);
  EXPECT_TRUE(fs::exists(path + ".broken"));
}

TEST(SqliteStoreTest, AStoreThatCannotBeOpenedIsLeftAloneAndTheRunKeepsSettingsInMemory) {
  TempFolder folder;
  const std::string path = folder.file("prefs-is-a-folder");
  fs::create_directories(path);  // cannot be opened as a file, but it is no broken store either
  Log::setEcho(false);
  auto store = SqliteKeyValueStore::openOrRecover(path);
  Log::setEcho(true);
  store->setInt("a", 1);
  EXPECT_EQ(store->getInt("a"), 1);
  EXPECT_FALSE(fs::exists(path + ".broken"));
  EXPECT_TRUE(fs::is_directory(path));
}

TEST(FilesTest, AtomicWriteReplacesWholeAndLeavesNoTemporaryFile) {
  TempFolder folder;
  const std::string path = folder.file("runs/12.json");
  ASSERT_TRUE(writeFileAtomic(path, std::string_view("first")));
  ASSERT_TRUE(writeFileAtomic(path, std::string_view("second, longer")));
  EXPECT_EQ(*readTextFile(path), "second, longer");
  int files = 0;
  for ([[maybe_unused]] auto& e : fs::directory_iterator(fs::path(path).parent_path())) ++files;
  EXPECT_EQ(files, 1);

  Log::setEcho(false);
  EXPECT_FALSE(writeFileAtomic(folder.file("runs/12.json/inside"), std::string_view("x")));  // a file is no folder
  Log::setEcho(true);
  EXPECT_EQ(*readTextFile(path), "second, longer");
}

TEST(FilesTest, FileRequestGivesBytesTextOrAnError) {
  TempFolder folder;
  const std::string path = folder.file("medals.json");
  std::ofstream(path, std::ios::binary) << "\xEF\xBB\xBF[1,2,3]";
  FileResult r = FileRequest::get("file://" + path);
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.text(), "[1,2,3]");
  EXPECT_EQ(r.bytes.size(), 10u);

  FileResult missing = FileRequest::get(folder.file("nope.json"));
  EXPECT_FALSE(missing.ok);
  EXPECT_NE(missing.error.find("nope.json"), std::string::npos);
}

TEST(FilesTest, TextResourcesByNameStayInsideTheirFolder) {
  TempFolder folder;
  std::string saved = TextResources::root();
  TextResources::setRoot(folder.file("assets"));
  fs::create_directories(folder.file("assets/locale"));
  std::ofstream(folder.file("assets/locale/en_US.txt")) << "header\nkey;value\n";
  std::ofstream(folder.file("secret.txt")) << "outside";

  EXPECT_EQ(TextResources::load("locale/en_US").value_or(""), "header\nkey;value\n");
  EXPECT_EQ(TextResources::load("locale/en_US.txt").value_or(""), "header\nkey;value\n");
  EXPECT_FALSE(TextResources::load("locale/fr_FR"));
  Log::setEcho(false);
  for (const char* bad : {"../secret", "/etc/passwd", "locale/../../secret", "", "locale\\en_US"})
    EXPECT_FALSE(TextResources::load(bad)) << bad;
  Log::setEcho(true);
  TextResources::setRoot(saved);
}
