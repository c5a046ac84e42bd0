// The ghost downloads against the fake transport: request fields, reply forms, the waits.
#include "race/ghosts/ServerShadowsLoader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "core/server/ServerScript.h"
#include "editor/sharing/ServerTrackLoader.h"
#include "editor/sharing/SharedTrackTestData.h"
#include "engine/base/Error.h"
#include "engine/base/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/web/FakeTransport.h"
#include "engine/web/WebModule.h"
#include "race/ghosts/ShadowDataConverter.h"
#include "race/run/TrackDataBus.h"

namespace {

// A race element of a 301 reply, with a one-frame ghost.
std::string raceRun(const std::string& len, const std::string& player, const std::string& extra = "") {
  // The ten frame bytes follow five leading ones, in the layout ShadowFrames::Write uses. Each
  // coordinate is the pair 0, 0x80, low byte first: 32768 stored, which reads back as 32768 / 10 -
  // 3276.8 = 0. The 1 near the end is the grounded flag.
  engine::Bytes ghost{3, 5, 0, 0, 0, 0, 0x80, 0, 0x80, 0, 0x80, 0, 1, 0, 0};
  return "{\"len\":\"" + len + "\",\"data\":\"" + ShadowDataConverter::GetZipedShadow(ghost) +
         "_1,2\",\"cp_len\":\"1230568\",\"car\":\"24.0.3.1.5.0\",\"rating\":310,\"player\":" + player + extra + "}";
}

// Every test here has a running engine, a signed-in player and a fake transport in place of the
// network. A test pushes the reply first, starts a loader routine on `host`, steps frames with
// runUntil, then reads the request through field. The player id, track data and shared-track state
// are static and outlive a test, so SetUp sets each of them again.
class ServerShadowsLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::setEcho(false);
    // One folder per test process: CI runs several builds' tests at once on this machine.
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    folder = std::filesystem::temp_directory_path() /
             ("ghost-downloads-" + std::string(test->name()) + "-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "phrase.txt") << "phrase\n";
    fake = std::make_shared<engine::FakeTransport>();
    engine::WebModule::current().setTransport(fake);
    // A store in memory keeps saved values of one test, or of the machine, from reaching the next.
    engine::KeyValueStore::setGlobal(std::make_unique<engine::MemoryKeyValueStore>());
    auto& server = engine::GameObject::create("ServerScript").addComponent<ServerScript>();
    // The address and the phrase file are set before the first runFrame below, so the component
    // already has them when frames begin to run.
    server.phpServer = "http://game.test/";
    server.signingPhraseFile = (folder / "phrase.txt").string();
    host = &engine::GameObject::create("Host").addComponent<engine::Component>();
    ServerScript::PlayerID = 7;
    // Fresh track data also drops a DuelPlayerID or a shared track that an earlier test left
    // behind. Id 12 is what the built-in track requests send as "slot".
    TrackDataBus::Instance().Data = TrackData{};
    TrackDataBus::Instance().Data.TrackID = 12;
    ServerTrackLoader::ResetForTests();
    engine.runFrame();
  }
  void TearDown() override {
    ServerScript::PlayerID = 0;
    std::filesystem::remove_all(folder);
    engine::Log::setEcho(true);
  }
  std::string field(const std::string& key) const {
    for (auto& [k, v] : fake->sent().at(0).form)
      if (k == key) return v;
    return "<none>";
  }
  // A shared track of that owner, slot and version, as a share link loads it.
  static void LoadShared(const char* owner, const char* slot, const char* version, TrackType type) {
    ServerTrackLoader::ServerTrackData shared;
    shared.Owner = owner;
    shared.Slot = slot;
    shared.TrackVersion = version;
    ServerTrackLoader::LoadTrackFromServer(shared, std::nullopt, SharedTrackText(BiomeType::Day, type, CarRatingLetter::C),
                                           ServerTrackLoader::LoadCause::FindTrack, false);
  }
  // Runs frames until the routine handed its result; the game time it took.
  template <class R>
  float runUntil(const R& done) {
    float begun = engine::Time::time();
    // The limit of 1000 frames ends the loop when a routine never calls back, so a caller that
    // depends on the result must check `done` itself.
    for (int i = 0; i < 1000 && !done(); ++i) engine.runFrame();
    return engine::Time::time() - begun;
  }

  engine::Engine engine;
  std::shared_ptr<engine::FakeTransport> fake;
  engine::Component* host = nullptr;
  std::filesystem::path folder;
};

}  // namespace

// ReadPlayers gets the reply text directly, so no routine or wait is involved. The runs arrive as
// 70.50, 65.43 and 80.00 and must come out as 65.43, 70.50 and 80.00.
TEST_F(ServerShadowsLoaderTest, ListsAreSortedByRecordAndNamed) {
  auto runs = ServerShadowsLoader::ReadPlayers(
      "{\"data\":[" + raceRun("7050", "1") + "," + raceRun("6543", "42", ",\"name\":\" \"") + "," +
          raceRun("8000", "3", ",\"name\":\"Kit\"") + "]}",
      TrackType::Race);
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_FLOAT_EQ(runs[0].Record, 65.43f);
  EXPECT_FLOAT_EQ(runs[1].Record, 70.5f);
  EXPECT_FLOAT_EQ(runs[2].Record, 80.0f);
  EXPECT_EQ(runs[0].Name, "player42") << "a blank name gives the id's name";
  EXPECT_EQ(runs[2].Name, "Kit");
  EXPECT_EQ(runs[0].EntryRole, EntryRole::Player);
  EXPECT_EQ(runs[0].CarRating, 310);
  EXPECT_EQ(runs[0].CarSkin, (CarSkin{24, 0, 3, 1, 5, 0}));
  // "1230568" is one piece: key 123 and the split 05.68.
  ASSERT_EQ(runs[0].Checkpoints.size(), 1u);
  // The ghost is held unpacked, as the Base64 text of its bytes, with the nitro part "_1,2" still
  // attached.
  EXPECT_EQ(runs[0].ShadowData, "AwUAAAAAgACAAIAAAQAA_1,2");

  // The score, rating and player id each come once as a number and once as quoted text; both forms
  // must read.
  auto drift = ServerShadowsLoader::ReadPlayers(
      "{\"data\":[{\"score\":1200,\"car\":\"1.0.0.0.0.0\",\"rating\":\"100\",\"player\":\"5\"},"
      "{\"score\":\"900\",\"car\":\"2.0.0.0.0.0\",\"rating\":100,\"player\":6}]}",
      TrackType::Drift);
  ASSERT_EQ(drift.size(), 2u);
  EXPECT_FLOAT_EQ(drift[0].Record, 900);
  EXPECT_TRUE(drift[0].ShadowData.empty()) << "drift scores carry no ghost";

  // One bad run spoils the whole list: in the third text the first run is good and the second
  // lacks its members, yet nothing is returned. The others are a bare array, "data" that is an
  // object, a record with a letter in it, and a run without its car and splits.
  for (const std::string bad :
       {std::string("[]"), std::string("{\"data\":{}}"), "{\"data\":[" + raceRun("7050", "1") + ",{\"len\":\"1\"}]}",
        "{\"data\":[" + raceRun("70x0", "1") + "]}", std::string("{\"data\":[{\"len\":\"7050\",\"data\":\"AAAA\"}]}")})
    EXPECT_THROW(ServerShadowsLoader::ReadPlayers(bad, TrackType::Race), engine::GameError) << bad;
}

TEST_F(ServerShadowsLoaderTest, RaceListRequestAndAnEmptyListAtOnce) {
  fake->push(engine::FakeReply::ok("{\"data\":[]}"));
  bool done = false;
  // Starts out holding an empty list, so the check below passes only if the callback really handed
  // over none.
  std::optional<std::vector<TrackSaveRun>> got{std::vector<TrackSaveRun>{}};
  host->startRoutine(ServerShadowsLoader::LoadTracksShadows([&](auto players) {
    done = true;
    got = std::move(players);
  }));
  float took = runUntil([&] { return done; });
  EXPECT_FALSE(got) << "an empty list hands none";
  EXPECT_LT(took, ServerShadowsLoader::kPlayersWait) << "without waiting out its time";
  ASSERT_EQ(fake->sent().size(), 1u);
  EXPECT_EQ(field("requestCode"), "301");
  EXPECT_EQ(field("id"), "7");
  EXPECT_EQ(field("other"), "0");
  EXPECT_EQ(field("slot"), "12");
  EXPECT_EQ(field("n"), "4");
  // A built-in track goes out as owner "0" and version "0".
  EXPECT_EQ(field("v"), "0");
  EXPECT_EQ(field("playerCar"), "24");
  EXPECT_EQ(field("mode"), "daily");
  // Race lists name the mode in words under "mode"; the mode number "m" belongs to the drift
  // request.
  EXPECT_EQ(field("m"), "<none>");
}

TEST_F(ServerShadowsLoaderTest, DriftListOfASharedTrack) {
  LoadShared("55", "2", "3", TrackType::Drift);
  // The slot sent is the owner's id followed by the slot, "55" and "2" giving "552". The mode
  // number is 1 * 8 + 1 = 9: drift, not launched from the career.
  EXPECT_EQ(ServerShadowsLoader::GetTrackParams(), (std::array<std::string, 5>{"55", "552", "3", "9", "custom"}));
  fake->push(engine::FakeReply::ok("{\"data\":[{\"score\":1200,\"car\":\"1.0.0.0.0.0\",\"rating\":100,\"player\":5}]}"));
  bool done = false;
  host->startRoutine(ServerShadowsLoader::LoadTracksShadows([&](auto) { done = true; }));
  runUntil([&] { return done; });
  EXPECT_EQ(field("requestCode"), "304");
  EXPECT_EQ(field("other"), "55");
  EXPECT_EQ(field("slot"), "552");
  EXPECT_EQ(field("v"), "3");
  EXPECT_EQ(field("m"), "9");
  EXPECT_EQ(field("mode"), "<none>");
}

// An answer of "false" and an object without the needed members must both end like silence: none,
// after the full wait. Only a readable run ends the wait early.
TEST_F(ServerShadowsLoaderTest, OwnBestWaitsItsTimeForNothing) {
  struct Case {
    engine::FakeReply reply;
    bool arrives;
  };
  for (const Case& c : {Case{engine::FakeReply::ok("false"), false}, {engine::FakeReply::ok("{\"len\":1}"), false},
                        {engine::FakeReply::ok(raceRun("6543", "7")), true}}) {
    // Without this, field would go on reading the request of the first case.
    fake->clearSent();
    fake->push(c.reply);
    bool done = false;
    std::optional<TrackSaveRun> got;
    host->startRoutine(ServerShadowsLoader::LoadMineShadow([&](auto run) {
      done = true;
      got = std::move(run);
    }));
    float took = runUntil([&] { return done; });
    ASSERT_TRUE(done);
    EXPECT_EQ(got.has_value(), c.arrives) << c.reply.body;
    if (c.arrives) {
      // The own best is marked as Record and stays nameless, although the reply carries a player
      // id that would give another player's run the name "player7".
      EXPECT_EQ(got->EntryRole, EntryRole::Record);
      EXPECT_TRUE(got->Name.empty());
      EXPECT_LT(took, ServerShadowsLoader::kMineWait);
    } else {
      // Time is measured over whole frames, so 0.03 s of slack is allowed: 1.47 s or more passes.
      EXPECT_GE(took, ServerShadowsLoader::kMineWait - 0.03f) << "no reply ends the wait early";
    }
    EXPECT_EQ(field("requestCode"), "302");
    EXPECT_EQ(field("player"), "7");
    EXPECT_EQ(field("owner"), "0");
    EXPECT_EQ(field("slot"), "12");
    EXPECT_EQ(field("v"), "<none>") << "a built-in track's best";
  }
}

// The counterpart of the built-in case above: here "v" must be sent, and owner "55" with slot "12"
// gives "5512".
TEST_F(ServerShadowsLoaderTest, OwnBestOfASharedTrackNamesTheTrack) {
  LoadShared("55", "12", "4", TrackType::Race);
  fake->push(engine::FakeReply::ok("false"));
  bool done = false;
  host->startRoutine(ServerShadowsLoader::LoadMineShadow([&](auto) { done = true; }));
  runUntil([&] { return done; });
  EXPECT_EQ(field("player"), "7");
  EXPECT_EQ(field("owner"), "55");
  EXPECT_EQ(field("slot"), "5512");
  EXPECT_EQ(field("v"), "4");
}

// The duel reply is a single run object, not a "data" list, but it is handed on as a list of one
// so that callers treat it like the other lists. Unlike the own best, this request sends "v" on a
// built-in track too.
TEST_F(ServerShadowsLoaderTest, DuelPlayer) {
  TrackDataBus::Instance().Data.DuelPlayerID = "42";
  fake->push(engine::FakeReply::ok(raceRun("6543", "42", ",\"name\":\"\"")));
  std::optional<std::vector<TrackSaveRun>> got;
  bool done = false;
  host->startRoutine(ServerShadowsLoader::LoadTrackDuelShadow([&](auto players) {
    done = true;
    got = std::move(players);
  }));
  runUntil([&] { return done; });
  ASSERT_TRUE(got);
  ASSERT_EQ(got->size(), 1u);
  EXPECT_EQ((*got)[0].Name, "player42");
  EXPECT_EQ((*got)[0].EntryRole, EntryRole::Player);
  EXPECT_EQ(field("player"), "42");
  EXPECT_EQ(field("v"), "0");
}
