// Finished runs saved against the gameserver executable on loopback: the better ones are sent, the
// server keeps each best, and the next login's own-records table reads whole, one record per slot.
#include <chrono>
#include <thread>

#include "engine/web/CurlTransport.h"
#include "engine/web/Signing.h"
#include "race/records/RecordsTestFixture.h"
#include "server/testing/GameServerProcess.h"

namespace {

class RecordsIntegrationTest : public RecordsTest {
 protected:
  void SetUp() override {
    RecordsTest::SetUp();
    ASSERT_TRUE(gs.start());
    engine::WebModule::current().setTransport(std::make_shared<engine::CurlTransport>());
    client->phpServer = gs.baseUrl();
    client->phpSecret = engine::phraseDigest(engine::loadSigningPhrase(gs.phrasePath));
    screen = &makeLoadingScreen();
    engine.runFrame();
  }
  void TearDown() override {
    engine::WebModule::current().setTransport(fake);
    RecordsTest::TearDown();
  }
  // Frames with real time passing until the queue is idle (at most ~10 s).
  void settle() override {
    for (int i = 0; i < 5000; ++i) {
      engine.runFrame();
      if (!client->waitingForAnswer && client->_sheduled.empty()) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ADD_FAILURE() << "requests still queued";
  }
  // The login request; the reply's id and token, and its own-records table as the login reads it.
  engine::Json login(const std::string& uid) {
    std::optional<std::string> reply;
    ServerScript::PlayerID = 0;
    client->secret_token.clear();
    client->Request(1, ServerFields{{"uid", uid}, {"v", "1.0.0"}, {"pt", "11"}},
                    ServerCallback([&](const std::string& r) { reply = r; }));
    settle();
    auto j = engine::parseJson(reply.value_or(""));
    if (!j || !j->contains("id")) {
      ADD_FAILURE() << "login reply: " << reply.value_or("<none>");
      return engine::Json::object();
    }
    ServerScript::PlayerID = (*j)["id"].get<int>();
    client->secret_token = (*j)["token"].get<std::string>();
    screen->GetRecordsFromServer(engine::jsonAsText((*j)["shdws"]));
    return *j;
  }

  server::testing::GameServerProcess gs{GAMESERVER_PATH};
  LoadingScreen* screen = nullptr;
};

}  // namespace

TEST_F(RecordsIntegrationTest, TheLoginsOwnRecordsAreTheCareerBestsSent) {
  login("records-device");
  onTrack(4);
  recorder(620, {{12, 30}});
  stored(0);
  finish(123.45f, {{5.678f, 123.7f}, {100.5f, 245.2f}});
  recorder(640);
  finish(128.0f);  // slower: not sent

  onTrack(5);
  track().TrackLoaderCaller = TrackLoaderCaller::Daily;
  recorder(310);
  stored(0);
  finish(60.0f);

  // A shared track whose id could pass for a career one.
  onSharedTrack("1", "2", "3");
  recorder(310);
  stored(0);
  finish(61.0f);

  track() = TrackData{};
  onTrack(9, TrackType::Drift);
  engine::GameObject::destroyImmediate(&ShadowRunnerRecorder::instance->gameObject());
  stored(0);
  finish(870.0f);
  onTrack(10, TrackType::Drift);
  stored(0);
  finish(0.0f);  // a drift run that scored nothing: the server refuses it

  warnings.clear();
  screen->Shadows.reset();
  login("records-device");
  ASSERT_TRUE(screen->Shadows);
  EXPECT_EQ(count(warnings, "Login reply"), 0) << "the table reads whole";
  std::map<std::string, float> records;
  for (const auto& [slot, run] : *screen->Shadows) {
    records[slot] = run.Record;
    EXPECT_EQ(run.EntryRole, EntryRole::Record);
    EXPECT_EQ(run.CarSkin, (CarSkin{24, 0, 3, 1, 5, 0}));
    EXPECT_EQ(run.CarRating, 130);
  }
  EXPECT_EQ(records, (std::map<std::string, float>{{"4", 123.45f}, {"5", 60.0f}, {"9", 870.0f}}))
      << "career and fast-race bests; no shared track's, no record of 0";
  EXPECT_FLOAT_EQ(SaveLoadSystem::GetSavedRunFromServer("4")->Record, 123.45f);
}
