#include "editor/sharing/ServerTracksManager.h"

#include <filesystem>
#include <fstream>

#include "core/data/DataUtils.h"
#include "core/startup/GameTestFixture.h"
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
      std::string slot;
      for (const auto& [k, v] : r.form)
        if (k == "slot") slot = v;
      auto it = replies.find(slot);
      if (it == replies.end()) return std::nullopt;
      return engine::FakeReply::ok(it->second);
    });
  }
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

  // A names list that already holds the name, even inside a longer one, is left as it is.
  std::filesystem::remove(dataPath("Hill.txt"));
  std::ofstream(dataPath(ServerTracksManager::kNamesFile)) << "Hillside";
  stm.CheckForMissingTracks();
  flush();
  EXPECT_EQ(read(ServerTracksManager::kNamesFile), "Hillside");
  EXPECT_EQ(read(ServerTracksManager::kSlotsFile), "0=Lake,1=Hill,") << "the entry is not written twice";
}

TEST_F(ServerTracksManagerTest, NamesThatCannotNameAFileWriteNothing) {
  stm._filledSlots = {0, 1};
  stm._sharedTracksNames = {"../escape", "Safe"};
  replies["1"] = trackReply("slots", "DATA#META");  // the server names one of the game's own files

  stm.CheckForMissingTracks();
  flush();
  ASSERT_EQ(sent(202).size(), 1u) << "the refused listed name is not fetched";
  EXPECT_EQ(count(warnings, "../escape"), 1);
  EXPECT_FALSE(exists("slots.txt"));
  EXPECT_FALSE(exists(ServerTracksManager::kNamesFile));
  EXPECT_FALSE(exists("Safe.txt"));
}
