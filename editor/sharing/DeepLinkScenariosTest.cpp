// Share links received: the shared-track fetch (request 202) on the fake transport, the run record the
// reply fills, the duel on a built-in track, and what a bad code or reply leaves alone.
#include "core/config/ConfigContainer.h"
#include "core/config/LocalLevelsContainer.h"
#include "core/services/ServicesTestFixture.h"
#include "core/startup/LoadingScreen.h"
#include "editor/levels/LevelBlocks.h"
#include "editor/sharing/DeepLinkScenarios.h"
#include "editor/sharing/ServerTrackLoader.h"
#include "editor/sharing/SharedTrackTestData.h"
#include "engine/codecs/Base64.h"
#include "engine/codecs/Fields.h"
#include "engine/codecs/Json.h"
#include "engine/scene/Scene.h"
#include "race/run/TrackDataBus.h"

namespace {

// Runs both scenarios against a fake server and looks at the run data they leave. The usual order
// in a test is to push the reply, execute the link, let the answer through and then compare. The
// server record and the run data are shared by the whole process, so SetUp clears both.
class DeepLinkScenariosTest : public ServicesTest {
 protected:
  void SetUp() override {
    // Runs first, because makeConfig and the engine used below come from the base fixture.
    ServicesTest::SetUp();
    ServerTrackLoader::ResetForTests();
    TrackDataBus::Instance().Clear();
    makeConfig({SharedTrackTestCars()});
    engine.runFrame();
  }

  static std::string serverTrack(BiomeType biome, TrackType type, CarRatingLetter letter) {
    return SharedTrackText(biome, type, letter);
  }
  static std::string reply(const std::string& data) {
    engine::Json j = {{"data", data}, {"cls", 2}, {"name", "Hill"}, {"pp_name", "Maker"}, {"v", 4}, {"vote", ""}};
    return engine::jsonDump(j);
  }
  // A reference to the live data, so each check reads the values of that moment; a test that needs
  // an earlier state has to copy it.
  TrackData& run() { return TrackDataBus::Instance().Data; }
};

TEST_F(DeepLinkScenariosTest, MapLinkFetchesTheSlotAndStartsTheSharedTrack) {
  // The test follows the start through to the active scene, so the target scene is registered,
  // with nothing in it, before the link runs.
  engine::GameObject::create("LoadingScreen").addComponent<LoadingScreen>();
  engine.scenes().registerScene("Track_day", [](engine::Scene&) {});
  engine.scenes().registerScene("ManagerScene", [](engine::Scene&) {});
  fake->push(engine::FakeReply::ok(reply(serverTrack(BiomeType::Day, TrackType::Drift, CarRatingLetter::A))));
  DeepLinkScenarios::ExecuteMapScenario("c=0gQAAAMA");
  auto requests = answered(202);
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0], (Fields{{"owner", "1234"}, {"slot", "3"}}));

  EXPECT_TRUE(run().IsTrackFromServer);
  // A map link names no opponent.
  EXPECT_EQ(run().DuelPlayerID, "");
  EXPECT_EQ(run().TrackID, 12343) << "owner followed by slot";
  EXPECT_EQ(run().TrackVersion, 4);
  EXPECT_EQ(run().TrackName, "Hill");
  EXPECT_EQ(run().TrackListName, "Maker");
  EXPECT_EQ(run().TrackLoaderCaller, TrackLoaderCaller::CustomTracks);
  EXPECT_EQ(run().TrackMenuCaller, MenuCaller::Carrier);
  EXPECT_EQ(run().CustomData.BiomeType, BiomeType::Day);
  EXPECT_EQ(run().CustomData.TrackType, TrackType::Drift);
  EXPECT_EQ(run().SafeCustomData.CarRating, CarRatingLetter::A);

  auto last = ServerTrackLoader::GetLastSTD();
  EXPECT_EQ(last.Owner, "1234");
  EXPECT_EQ(last.Slot, "3");
  // The record keeps the version as text, while the run data above holds the number 4.
  EXPECT_EQ(last.TrackVersion, "4");
  ASSERT_EQ(last.ServerData.size(), 2u);
  EXPECT_FALSE(last.ServerData[0].empty());
  EXPECT_EQ(ServerTrackLoader::GetLoadCause(), ServerTrackLoader::LoadCause::Deeplink);
  // A few frames let the scene change finish before the active scene is checked.
  engine.runFrames(3);
  ASSERT_TRUE(engine.scenes().activeScene());
  EXPECT_EQ(engine.scenes().activeScene()->name(), "Track_day") << "the biome's run scene";

  ServerTrackLoader::Clear();
  EXPECT_EQ(ServerTrackLoader::GetLastSTD().Owner, "");
  EXPECT_TRUE(ServerTrackLoader::ServerData().empty());
  EXPECT_EQ(ServerTrackLoader::GetLoadCause(), ServerTrackLoader::LoadCause::Deeplink) << "the cause stays";
}

TEST_F(DeepLinkScenariosTest, DuelLinkOnASharedTrackRacesTheSharingPlayer) {
  fake->push(engine::FakeReply::ok(reply(serverTrack(BiomeType::Night, TrackType::Race, CarRatingLetter::B))));
  // The ten bytes hold player 42, owner 1234 and slot 3. Only owner and slot go to the server; the
  // player stays local as the opponent of the duel.
  DeepLinkScenarios::ExecuteShareDuelScenario("c=KgAAANIEAAADAA");
  auto requests = answered(202);
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0], (Fields{{"owner", "1234"}, {"slot", "3"}}));
  EXPECT_EQ(run().DuelPlayerID, "42");
  EXPECT_EQ(run().TrackID, 12343);
  EXPECT_EQ(run().SafeCustomData.CarRating, CarRatingLetter::B);
}

TEST_F(DeepLinkScenariosTest, DuelLinkOnABuiltInTrackSendsNothing) {
  {
    // A configuration with a single cup. The level entry gives id 17 its biome, type and class,
    // and the file pair gives the same id its level and medal files; the checks below draw on
    // both.
    auto levels = std::make_shared<LocalLevelsContainer>();
    LevelsList cup;
    cup.Name = "Cup A";
    LocalLevel level;
    level.TrackID = 17;
    level.BiomeType = BiomeType::Day;
    level.TrackType = TrackType::Drift;
    level.CarRating = CarRatingLetter::S;
    cup.Levels = {level};
    levels->LevelsLists = {cup};
    TrackFileIDPair files;
    files.TrackID = 17;
    files.File.path = "Tracks/Canyon.txt";
    files.Medals.path = "Medals/M_Canyon.json";
    levels->_localTracks = {files};
    holder->_configFiles.push_back(levels);
  }
  // The container was added after SetUp had built the configuration, so a frame runs before the
  // link uses it.
  engine.runFrame();
  run().IsTrackFromServer = false;
  DeepLinkScenarios::ExecuteShareDuelScenario("c=KgAAAAAAAAARAA");
  EXPECT_TRUE(answered(202).empty());
  EXPECT_EQ(run().DuelPlayerID, "42");
  EXPECT_EQ(run().TrackID, 17);
  EXPECT_EQ(run().TrackVersion, 0);
  // The name is the level file's name without folder and extension: Tracks/Canyon.txt gives
  // Canyon.
  EXPECT_EQ(run().TrackName, "Canyon");
  EXPECT_EQ(run().MedalRequirmentsFile.path, "Medals/M_Canyon.json");
  EXPECT_EQ(run().TrackListName, "Cup A");
  EXPECT_EQ(run().TrackLoaderCaller, TrackLoaderCaller::CustomTracks);
  EXPECT_EQ(run().TrackMenuCaller, MenuCaller::Carrier);
  EXPECT_EQ(run().CustomData.BiomeType, BiomeType::Day);
  EXPECT_EQ(run().SafeCustomData.CarRating, CarRatingLetter::S);
  EXPECT_FALSE(run().IsTrackFromServer) << "the level is read by name from the built-in tracks";

  // 999 is 0x03E7, stored as E7 03 at the end of the payload. The run data still takes that id;
  // the list name is empty and the biome is Night, not the Day of the track loaded before.
  DeepLinkScenarios::ExecuteShareDuelScenario("c=KgAAAAAAAADnAw");  // track 999: no cup lists it
  EXPECT_EQ(run().TrackID, 999);
  EXPECT_EQ(run().TrackListName, "");
  EXPECT_EQ(run().CustomData.BiomeType, BiomeType::Night);
}

TEST_F(DeepLinkScenariosTest, BadCodesRequestNothing) {
  // The first three leave no code at all, and 0gQA is 3 bytes, too few for either payload. The
  // last one shows that the whole rest of the query counts as the code, so a second parameter
  // makes it unreadable.
  for (const char* query : {"", "c", "c=", "c=0gQA", "c=0gQA*AMA", "c=0gQAAAMA&x=1"}) {
    DeepLinkScenarios::ExecuteMapScenario(query);
    DeepLinkScenarios::ExecuteShareDuelScenario(query);
  }
  EXPECT_EQ(requestCount(), 0u);
  EXPECT_FALSE(errors.empty());
}

TEST_F(DeepLinkScenariosTest, RepliesWithoutAReadableTrackStartNothing) {
  // A good load comes first, so there is something that a failed one could overwrite.
  fake->push(engine::FakeReply::ok(reply(serverTrack(BiomeType::Day, TrackType::Race, CarRatingLetter::C))));
  DeepLinkScenarios::ExecuteMapScenario("c=0gQAAAMA");
  flush();
  // Copied, since run() returns the live data.
  const TrackData before = run();
  const std::string cases[] = {
      "error",                                    // not JSON
      R"({"name":"Hill"})",                       // no "data"
      reply("not a track"),                       // not Base64
      reply(DataUtils::Deflate("no hash here")),  // no blocks
      reply(DataUtils::Deflate("AAAA#AAAA")),     // a DATA block without custom data
  };
  for (const std::string& body : cases) {
    // Cleared for each reply, so the check below cannot pass on an error left by the one before.
    errors.clear();
    fake->push(engine::FakeReply::ok(body));
    // This link would give track 11, so even a partial start would show against the 12343 loaded
    // above.
    DeepLinkScenarios::ExecuteMapScenario("c=AQAAAAEA");  // owner 1, slot 1
    flush();
    EXPECT_FALSE(errors.empty()) << body;
    EXPECT_EQ(run().TrackID, before.TrackID) << body;
    // The server record must stay with the earlier track too, or it would describe another track
    // than the run data does.
    EXPECT_EQ(ServerTrackLoader::GetLastSTD().Owner, "1234") << body;
  }
  EXPECT_TRUE(logged("Response from the server does not contain track data"));
}

TEST_F(DeepLinkScenariosTest, AMetaBlockWithoutClassLetterGivesClassC) {
  LevelBlocks::DataBlock data;
  data.customData = R"({"BiomeType":1,"TrackType":0})";
  // The first block is a valid DATA block; the second decodes as Base64, but its five bytes make
  // no META block.
  std::string text = engine::base64Encode(engine::ByteView(LevelBlocks::writeData(data))) + "#" +
                     engine::base64Encode(std::string_view("short"));
  fake->push(engine::FakeReply::ok(reply(DataUtils::Deflate(text))));
  // Set beforehand, so that a C afterwards was written by the load and is not a leftover.
  run().SafeCustomData.CarRating = CarRatingLetter::X;
  DeepLinkScenarios::ExecuteMapScenario("c=0gQAAAMA");
  flush();
  EXPECT_EQ(run().SafeCustomData.CarRating, CarRatingLetter::C);
  // The damaged META block costs only the class; the track itself still loads.
  EXPECT_EQ(run().TrackID, 12343);
  EXPECT_TRUE(loggedStart("Failed to load server track meta data. Exception: "));
}

}  // namespace
