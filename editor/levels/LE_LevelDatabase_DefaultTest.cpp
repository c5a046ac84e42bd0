/*
 * Runs the local level store on a test data folder and checks both what it answers and what it
 * leaves on disk. The fixture's helpers write tracks and a names file by hand, then `list` drives
 * the listing routine over a few frames and `save` hands the store the current listing before it
 * writes. Most failures are made from real files: broken custom data, names that lead out of the
 * folder, or a folder standing where a file is expected. A test that expects a logged failure
 * counts its message, so a silent skip fails too.
 */
#include "editor/levels/LE_LevelDatabase_Default.h"

#include <filesystem>
#include <fstream>

#include "core/startup/GameTestFixture.h"
#include "editor/levels/ExampleGame_LoadSave.h"
#include "editor/levels/LevelBlocks.h"
#include "editor/sharing/EditorLevelsLoader.h"
#include "engine/render/Texture.h"
#include "race/run/TrackDataBus.h"

namespace {

// The listing runs as a routine on a component, so an empty one is enough to carry it.
class Host : public engine::Component {};

class LevelStoreTest : public GameTest {
 protected:
  // The run record is a singleton that outlives a test, so it is cleared before each one.
  void SetUp() override {
    GameTest::SetUp();
    TrackDataBus::Instance().Clear();
    host = &engine::GameObject::create("host").addComponent<Host>();
  }

  // A stored track: its level text with that custom data and class letter, its icon and its run record.
  void store(const std::string& name, const std::string& customData = R"({"BiomeType":0,"TrackType":0})",
             const std::string& classLetter = R"({"CarRating":2})") {
    // The blocks are written by the same code the game saves with, so a bad `customData` text sits
    // inside a well-formed DATA block and reaches the JSON check of the listing.
    LevelBlocks::DataBlock data;
    data.customData = customData;
    LevelBlocks::MetaBlock meta;
    meta.hasSafeCustomData = true;
    meta.safeCustomData = classLetter;
    // The path is given without an extension and the file ends up as name + ".txt"; for "A" the
    // other helpers look for "A.txt".
    ExampleGame_LoadSave::SaveByFilePath(dataPath(name), LevelBlocks::writeData(data), LevelBlocks::writeMeta(meta));
    // Plain text stands in for the picture, which is enough where a test asks just whether the
    // icon file exists.
    write(name + ".jpg", "icon");
    write("E_" + name + ".json", "{}");
  }
  void write(const std::string& file, const std::string& text) { std::ofstream(dataPath(file)) << text; }
  std::string read(const std::string& file) { return engine::readTextFile(dataPath(file)).value_or("<none>"); }
  bool exists(const std::string& file) { return std::filesystem::exists(dataPath(file)); }
  std::string namesFile() { return read(LevelNamesFile::kFileName); }

  // Runs one listing to its end and returns its result. Without a type it calls the overload that
  // keeps no list in EditorLevelsLoader.
  std::vector<LevelFile> list(std::optional<TrackType> type = std::nullopt) {
    std::vector<LevelFile> got;
    // Tells an empty answer from a callback that never came.
    bool called = false;
    auto take = [&](std::vector<LevelFile> files) {
      called = true;
      got = std::move(files);
    };
    if (type)
      db.GetLevelListAsync(*host, take, *type);
    else
      db.GetLevelListAsync(*host, take);
    // The callback writes to locals of this method, so the frames have to run before it returns.
    engine.runFrames(3);
    EXPECT_TRUE(called) << "the listing answers";
    return got;
  }
  // Keeps the order of the listing, so comparing the result checks the order as well as the
  // content.
  static std::vector<std::string> names(const std::vector<LevelFile>& files) {
    std::vector<std::string> out;
    for (const LevelFile& f : files) out.push_back(f.Name);
    return out;
  }
  // Saves through the store as the editor does: the listing first, then the save with what it found.
  std::optional<std::string> save(const std::string& name) {
    // Stays empty when the store never calls onSaved, which is how a refused save shows.
    std::optional<std::string> saved;
    LevelBlocks::DataBlock data;
    data.customData = R"({"BiomeType":1,"TrackType":1})";
    db.SaveFile(name, LevelBlocks::writeData(data), LevelBlocks::writeMeta({}), 0, list(),
                [&](std::string path) { saved = std::move(path); }, {});
    return saved;
  }

  LE_LevelDatabase_Default db;
  Host* host = nullptr;
};

using Names = std::vector<std::string>;

}  // namespace

TEST(LevelNamesFileTest, ReadsEitherLineEndAndWritesSortedWithAnEndOfLineEach) {
  // One text of a names file and the names expected from it, in file order.
  struct Case {
    const char* text;
    Names names;
  };
  // The third text splits into "C", two empty entries and "A"; the empty ones are dropped, and "A"
  // counts although no line end follows it.
  const Case cases[] = {
      {"C\nA\n", {"C", "A"}},
      {"C\r\nA\r\n", {"C", "A"}},
      {"C\r\n\r\n\nA", {"C", "A"}},
      {"\n\r\n", {}},
      {"", {}},
      {"one name", {"one name"}},
      {"lone\rreturn\n", {"lone\rreturn"}},  // only a return before "\n" ends a line
  };
  for (const Case& c : cases) EXPECT_EQ(LevelNamesFile::Parse(c.text), c.names) << c.text;

  // By byte value "C" (67) comes before "b" (98), so a plain string sort would give A, C, b and
  // fail here.
  EXPECT_EQ(LevelNamesFile::Write({"C", "b", "A"}), "A\nb\nC\n") << "the platform's text order, not bytes";
  EXPECT_EQ(LevelNamesFile::Write({}), "");
  // Writing and parsing again gives the same names, but sorted: Lake and Hill come back as Hill
  // and Lake.
  EXPECT_EQ(LevelNamesFile::Parse(LevelNamesFile::Write({"Lake", "Hill"})), (Names{"Hill", "Lake"}));
}

TEST_F(LevelStoreTest, ListingFollowsTheNamesFileAndFiltersByTrackType) {
  store("Lake");
  store("Drifty", R"({"BiomeType":0,"TrackType":1})", R"({"CarRating":3})");
  // The order here is not alphabetical, so the expectations below also show that a listing keeps
  // the file's order and does not sort.
  write(LevelNamesFile::kFileName, "Lake\r\nDrifty\r\n\r\nGhost\r\n");  // Ghost has no level text
  auto& shown = engine::GameObject::create("list").addComponent<EditorLevelsLoader>();

  std::vector<LevelFile> all = list(TrackType::All);
  EXPECT_EQ(names(all), (Names{"Lake", "Drifty"}));
  EXPECT_EQ(names(shown.LevelFiles), (Names{"Lake", "Drifty"})) << "the full list is kept for the track list";
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[1].PathData, dataPath("Drifty.txt"));
  EXPECT_EQ(all[1].PathIcon, dataPath("Drifty.png"));
  // The stored numbers come back as enum values: biome 0 is Night here, and car rating 3 below is
  // S.
  EXPECT_EQ(all[1].CustomTrackData.BiomeType, BiomeType::Night);
  EXPECT_EQ(all[1].SafeCustomTrackData.CarRating, CarRatingLetter::S);
  EXPECT_EQ(count(errors, "'Ghost' cannot be read"), 1);

  // Emptied first, so a filtered or untyped listing that stored its result here would be noticed.
  shown.LevelFiles.clear();
  EXPECT_EQ(names(list(TrackType::Race)), (Names{"Lake"}));
  EXPECT_EQ(names(list(TrackType::Drift)), (Names{"Drifty"}));
  EXPECT_EQ(names(list()), (Names{"Lake", "Drifty"}));
  EXPECT_TRUE(shown.LevelFiles.empty()) << "only the list of every type is kept";

  // A missing names file is an ordinary empty store, even with the level texts of both tracks
  // still in the folder.
  std::filesystem::remove(dataPath(LevelNamesFile::kFileName));
  EXPECT_TRUE(list(TrackType::All).empty()) << "no names file, no tracks";
}

TEST_F(LevelStoreTest, TracksThatDoNotReadAreLeftOutOfTheListing) {
  struct Case {
    const char* name;
    const char* customData;
  };
  // Each text breaks one rule of the custom data: a value past the enum's list, a negative one, a
  // string in place of an integer, an array in place of an object, and JSON that ends early.
  const Case cases[] = {
      {"TypeOutOfList", R"({"BiomeType":0,"TrackType":7})"},
      {"NegativeBiome", R"({"BiomeType":-1,"TrackType":0})"},
      {"TypeAsText", R"({"BiomeType":0,"TrackType":"Race"})"},
      {"NotAnObject", R"([0,0])"},
      {"NotJson", "{"},
  };
  std::string namesText = "Good\n";
  store("Good");
  for (const Case& c : cases) {
    store(c.name, c.customData);
    namesText += std::string(c.name) + "\n";
  }
  // This one fails a step earlier than the cases above, as the file holds no level blocks at all.
  write("Garbage.txt", "not a level text");
  // "../Escape" is turned away for its name, before any file is looked for, and so has a message
  // of its own below.
  write(LevelNamesFile::kFileName, namesText + "Garbage\n../Escape\n");

  EXPECT_EQ(names(list(TrackType::All)), (Names{"Good"}));
  for (const Case& c : cases) EXPECT_EQ(count(errors, std::string("'") + c.name + "' cannot be read"), 1) << c.name;
  EXPECT_EQ(count(errors, "'Garbage' cannot be read"), 1);
  EXPECT_EQ(count(errors, "'../Escape', which cannot be a file name"), 1);
}

TEST_F(LevelStoreTest, SavingANewTrackAddsItsNameAndKeepsEveryOther) {
  store("C");
  store("A");
  store("Broken", R"({"TrackType":9})");  // listed in the file, left out of the listing
  write(LevelNamesFile::kFileName, "C\nBroken\nA\n");
  write("E_B.json", "{}");  // a test drive of an earlier track of that name

  EXPECT_EQ(save("B"), dataPath("B.txt"));
  // The new name is merged with what the file held and the whole is sorted. "Broken" stays
  // although the listing passed to the save did not contain it.
  EXPECT_EQ(namesFile(), "A\nB\nBroken\nC\n");
  EXPECT_FALSE(exists("E_B.json")) << "a new track starts without test drives";
  LevelBytes stored = ExampleGame_LoadSave::LoadByFilePath(dataPath("B"));
  ASSERT_TRUE(stored);
  // `save` stores track type 1, which reads back as Drift, so the bytes on disk are those handed
  // over.
  EXPECT_EQ(LE_LevelDatabase_Default::LoadCustomData(stored->first)->TrackType, TrackType::Drift);

  // Saved again, the track is known: the names file is not rewritten; the editor's save drops its drive.
  write(LevelNamesFile::kFileName, "A\nB\nBroken\nC");
  write("E_B.json", "{}");
  EXPECT_EQ(save("B"), dataPath("B.txt"));
  // The last line still has no "\n". A rewrite would have added one, so its absence proves the
  // file was left untouched.
  EXPECT_EQ(namesFile(), "A\nB\nBroken\nC");
  EXPECT_FALSE(exists("E_B.json"));
}

TEST_F(LevelStoreTest, TheFirstTrackStartsTheNamesFile) {
  // With no names file yet the save starts one, unlike the case of a file that exists but does not
  // read.
  EXPECT_EQ(save("First"), dataPath("First.txt"));
  EXPECT_EQ(namesFile(), "First\n");
  EXPECT_EQ(names(list()), (Names{"First"}));
}

TEST_F(LevelStoreTest, ANamesFileThatCannotBeReadIsLeftAlone) {
  // A folder under the names file's name exists but cannot be read as text. The folder inside
  // keeps it from being removed as an empty one.
  std::filesystem::create_directories(dataPath(LevelNamesFile::kFileName) + "/inside");
  std::optional<std::string> saved = save("New");
  EXPECT_EQ(saved, dataPath("New.txt")) << "the level itself is saved";
  EXPECT_TRUE(ExampleGame_LoadSave::LoadByFilePath(dataPath("New")));
  EXPECT_TRUE(std::filesystem::is_directory(dataPath(LevelNamesFile::kFileName) + "/inside"));
  EXPECT_EQ(count(errors, "cannot be read; it is left as it is"), 1);

  // Deleting keeps it too.
  LevelFile file{"New", dataPath("New.txt"), dataPath("New.png"), {}, {}};
  bool deleted = false;
  db.Delete(file, [&](bool ok) { deleted = ok; });
  // The result follows the level text, which did go; the names file that could not be updated does
  // not turn it to false.
  EXPECT_TRUE(deleted);
  EXPECT_TRUE(std::filesystem::is_directory(dataPath(LevelNamesFile::kFileName) + "/inside"));
}

TEST_F(LevelStoreTest, ANameThatCannotNameAFileSavesNothing) {
  // A step out of the folder, an empty name and a name with a separator: none can be a file name,
  // so onSaved is not called and no names file appears.
  for (const char* name : {"../Outside", "", "a/b"}) {
    EXPECT_EQ(save(name), std::nullopt) << name;
    EXPECT_FALSE(exists(LevelNamesFile::kFileName)) << name;
  }
  EXPECT_FALSE(std::filesystem::exists(folder / "Outside.txt"));
}

TEST_F(LevelStoreTest, DeletingRemovesTheLevelTextFirstThenTheRest) {
  for (const char* name : {"A", "B", "C"}) store(name);
  write(LevelNamesFile::kFileName, "A\nB\nC\n");
  std::vector<LevelFile> known = list();
  ASSERT_EQ(known.size(), 3u);
  // A copy, because the delete erases this entry from `known` while it still works with the file
  // it was given.
  const LevelFile b = known[1];

  bool result = false;
  db.Delete(known, b, [&](bool ok) { result = ok; });
  EXPECT_TRUE(result);
  EXPECT_EQ(namesFile(), "A\nC\n");
  EXPECT_EQ(names(known), (Names{"A", "C"}));
  for (const char* file : {"B.txt", "B.jpg", "E_B.json"}) EXPECT_FALSE(exists(file)) << file;
  // The neighbours keep their files, so the removal went by the exact name.
  for (const char* file : {"A.txt", "A.jpg", "E_A.json", "C.txt"}) EXPECT_TRUE(exists(file)) << file;
}

TEST_F(LevelStoreTest, ALevelTextThatStaysStopsTheDelete) {
  for (const char* name : {"A", "B"}) store(name);
  write(LevelNamesFile::kFileName, "A\nB\n");
  std::vector<LevelFile> known = list();
  ASSERT_EQ(known.size(), 2u);
  // The level text turns into a folder with something in it, which a file removal cannot take.
  std::filesystem::remove(dataPath("B.txt"));
  std::filesystem::create_directories(dataPath("B.txt") + "/inside");

  // Starts empty, so the check below needs the callback to have answered false and not merely to
  // have stayed away.
  std::optional<bool> result;
  db.Delete(known, known[1], [&](bool ok) { result = ok; });
  EXPECT_EQ(result, false);
  EXPECT_EQ(namesFile(), "A\nB\n");
  EXPECT_EQ(names(known), (Names{"A", "B"}));
  // With the level text still in place the icon and run record must stay too, or the track would
  // be left half deleted.
  for (const char* file : {"B.txt", "B.jpg", "E_B.json"}) EXPECT_TRUE(exists(file)) << file;
  EXPECT_EQ(count(errors, "Delete: the level text"), 1);
}

TEST_F(LevelStoreTest, AnEntryWithoutIconPathLeavesTheIcon) {
  store("A");
  write(LevelNamesFile::kFileName, "A\n");
  // The empty third field is PathIcon. The store then leaves the ".jpg" alone, while level text
  // and name go as usual.
  LevelFile file{"A", dataPath("A.txt"), "", {}, {}};
  bool result = false;
  db.Delete(file, [&](bool ok) { result = ok; });
  EXPECT_TRUE(result);
  EXPECT_FALSE(exists("A.txt"));
  EXPECT_TRUE(exists("A.jpg"));
  EXPECT_EQ(namesFile(), "");
}

TEST_F(LevelStoreTest, ALevelIconIsSavedDownscaledBesideTheLevelText) {
  LevelBlocks::MetaBlock meta;
  // The picture is twice as wide and high as the stored result: 2040 x 512 becomes 1020 x 256, so
  // the aspect ratio is kept.
  meta.icon = engine::Texture2D::create(2040, 512)->encodeToPNG();
  std::optional<std::string> saved;
  db.SaveFile("Pictured", LevelBlocks::writeData({}), LevelBlocks::writeMeta(meta), 0, {},
              [&](std::string path) { saved = std::move(path); }, {});
  ASSERT_EQ(saved, dataPath("Pictured.txt"));
  auto bytes = engine::readFile(dataPath("Pictured.jpg"));
  ASSERT_TRUE(bytes);
  // The size is read from the decoded file, so this also shows that the written ".jpg" is a
  // picture that loads.
  auto icon = engine::Texture2D::fromImage(*bytes);
  ASSERT_TRUE(icon);
  EXPECT_EQ(icon->width(), 1020);
  EXPECT_EQ(icon->height(), 256);

  // Without an icon in the META block no picture is written.
  db.SaveFile("Plain", LevelBlocks::writeData({}), LevelBlocks::writeMeta({}), 0, {}, {}, {});
  // The save above had an empty onSaved and an empty retry, so the store has to accept callers
  // that pass neither.
  EXPECT_TRUE(exists("Plain.txt"));
  EXPECT_FALSE(exists("Plain.jpg"));
}
