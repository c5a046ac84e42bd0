/*
 * Runs the slot manager against a fake server and real files in the test's data folder. The
 * fixture answers each request 202 from the replies map by its slot field, so a test sets the
 * manager's lists and the replies, calls CheckForMissingTracks, flushes, and then reads back the
 * files, requests and log lines. The slot arithmetic is checked on separate managers that send
 * nothing.
 */
#include <filesystem>
#include <fstream>

#include "core/data/DataUtils.h"
#include "core/startup/GameTestFixture.h"
#include "editor/sharing/ServerTracksManager.h"
#include "engine/storage/Files.h"

namespace {

class ServerTracksManagerTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    makeClient();
    engine.runFrame();
    ServerScript::PlayerID = 77;
    // Each request 202 gets the track of its slot.
    fake->setHandler([this](const engine::WebRequest& r) -> std::optional<engine::FakeReply> {
      // The map is read when the request arrives, so a test can swap a reply between two checks. A
      // slot without an entry gets no reply object.
      std::string slot;
      for (const auto& [k, v] : r.form)
        if (k == "slot") slot = v;
      auto it = replies.find(slot);
      if (it == replies.end()) return std::nullopt;
      return engine::FakeReply::ok(it->second);
    });
  }
  // The JSON is joined by hand without escaping, so the name must hold no quotes or backslashes.
  // The level goes through Deflate because WriteBackTrack expects the server's packed form.
  static std::string trackReply(const std::string& name, const std::string& level) {
    return R"({"name":")" + name + R"(","data":")" + DataUtils::Deflate(level) + R"("})";
  }
  std::string read(const std::string& file) { return engine::readTextFile(dataPath(file)).value_or("<none>"); }
  bool exists(const std::string& file) { return std::filesystem::exists(dataPath(file)); }

  ServerTracksManager stm;
  std::map<std::string, std::string> replies;
};

}  // namespace

TEST_F(ServerTracksManagerTest, MissingTracksAreFetchedAndWrittenBack) {
  // Lake has its level file and both list entries, while Hill exists just in the manager's lists,
  // so one request, for slot 1, is expected.
  std::ofstream(dataPath("Lake.txt")) << "lake level";
  std::ofstream(dataPath(ServerTracksManager::kNamesFile)) << "Lake";
  std::ofstream(dataPath(ServerTracksManager::kSlotsFile)) << "0=Lake,";
  stm._filledSlots = {0, 1};
  stm._sharedTracksNames = {"Lake", "Hill"};
  replies["1"] = trackReply("Hill", "DATA#META");

  stm.CheckForMissingTracks();
  flush();
  auto fetched = sent(202);
  ASSERT_EQ(fetched.size(), 1u) << "only the track without a level file";
  EXPECT_EQ(fetched[0], (Fields{{"slot", "1"}, {"owner", "77"}}));
  EXPECT_TRUE(logged("Found missing shared track: Hill"));
  EXPECT_EQ(read("Hill.txt"), "DATA#META");
  EXPECT_EQ(read(ServerTracksManager::kNamesFile), "Lake\nHill");
  EXPECT_EQ(read(ServerTracksManager::kSlotsFile), "0=Lake,1=Hill,");

  // Whole entries: a listed "Big Hill" does not hold Hill, a listed Hill does.
  for (const char* list : {"Big Hill", "Lake\nHill"}) {
    // Removing the level file is enough to make Hill missing again, since the check looks at files
    // and not at the names list.
    std::filesystem::remove(dataPath("Hill.txt"));
    std::ofstream(dataPath(ServerTracksManager::kNamesFile)) << list;
    std::ofstream(dataPath(ServerTracksManager::kSlotsFile)) << "1=Big Hill,";
    stm.CheckForMissingTracks();
    flush();
    EXPECT_EQ(read(ServerTracksManager::kNamesFile), std::string(list) == "Big Hill" ? "Big Hill\nHill" : list);
    EXPECT_EQ(read(ServerTracksManager::kSlotsFile), "1=Big Hill,1=Hill,") << list;
  }
  // The last pass of the loop left "1=Hill," in the slots file, so this fetch meets an entry that
  // is already there.
  std::filesystem::remove(dataPath("Hill.txt"));
  stm.CheckForMissingTracks();
  flush();
  EXPECT_EQ(read(ServerTracksManager::kSlotsFile), "1=Big Hill,1=Hill,") << "the entry is not written twice";

  // A reply whose data does not decode writes nothing: the track stays missing.
  std::filesystem::remove(dataPath("Hill.txt"));
  replies["1"] = R"({"name":"Hill","data":"not a track"})";
  stm.CheckForMissingTracks();
  flush();
  EXPECT_FALSE(exists("Hill.txt"));
}

TEST_F(ServerTracksManagerTest, LowestFreeSlotUnderTheCappedCount) {
  struct Case {
    int count;
    std::vector<int> filled;
    int free;
  };
  // The case with slots 1, 2 and 5 has three filled against a count of 3, so it gives -1 with slot
  // 0 free. In the last case 12 is capped to 10 and all ten are filled.
  for (const Case& c : std::vector<Case>{{3, {0, 2}, 1},
                                         {3, {0, 1, 2}, -1},
                                         {0, {}, -1},
                                         {3, {}, 0},
                                         {3, {1, 2, 5}, -1},
                                         {12, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, -1}}) {
    ServerTracksManager m;
    m.SetAvTracks(c.count);
    m._filledSlots = c.filled;
    EXPECT_EQ(m.GetAvaliableSlot(), c.free) << c.count << " slots, " << c.filled.size() << " filled";
  }
  ServerTracksManager m;
  m.SetAvTracks(25);
  EXPECT_EQ(m._avTracks, 10) << "a share code holds one digit of slot";
  m.FillSlot(0);
  m.FillSlot(0);
  EXPECT_EQ(m._filledSlots, std::vector<int>{0});
  EXPECT_EQ(m.GetAvaliableSlot(), 1);
  m.FreeUpSlot(0);
  EXPECT_EQ(m.GetAvaliableSlot(), 0);
}

TEST_F(ServerTracksManagerTest, NamesThatCannotNameAFileWriteNothing) {
  stm._filledSlots = {0, 1};
  stm._sharedTracksNames = {"../escape", "Safe"};
  // Slot 1 is listed as Safe, but the file takes its name from the reply. Accepting "slots" would
  // put level text into slots.txt, so neither that file, the names list nor Safe.txt may appear.
  replies["1"] = trackReply("slots", "DATA#META");  // the server names one of the game's own files

  stm.CheckForMissingTracks();
  flush();
  ASSERT_EQ(sent(202).size(), 1u) << "the refused listed name is not fetched";
  EXPECT_EQ(count(warnings, "../escape"), 1);
  EXPECT_FALSE(exists("slots.txt"));
  EXPECT_FALSE(exists(ServerTracksManager::kNamesFile));
  EXPECT_FALSE(exists("Safe.txt"));
}
