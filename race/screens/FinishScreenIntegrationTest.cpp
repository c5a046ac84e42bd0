// The finish screen's next shared track against the gameserver executable on loopback: after a random
// shared track, request 204 picks another player's published track of the same mode and class, and the
// next-track button starts it.
#include <chrono>
#include <optional>
#include <thread>

#include "core/startup/GameTestFixture.h"
#include "editor/sharing/ServerTrackLoader.h"
#include "editor/sharing/SharedTrackTestData.h"
#include "engine/ui/Selectable.h"
#include "engine/web/CurlTransport.h"
#include "race/run/TrackDataBus.h"
#include "race/screens/FinishScreen.h"
#include "server/testing/GameServerProcess.h"

namespace {

// Gives each test its own server process and a screen that holds only the next-track button, so no
// results routine has to run. Tests switch players with login(), which changes the client's shared
// identity.
class FinishScreenIntegrationTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    ASSERT_TRUE(gs.start());
    engine::WebModule::current().setTransport(std::make_shared<engine::CurlTransport>());
    makeClient();
    client->phpServer = gs.baseUrl();
    client->signingPhraseFile = gs.phrasePath;
    makeConfig({SharedTrackTestCars()});
    {
      engine::ConstructionScope scope;
      auto& go = engine::GameObject::create("FinishScreen");
      screen = &go.addComponent<FinishScreen>();
      auto& next = engine::GameObject::createChild(go, "Next");
      screen->_nextTrackButton = &next.addComponent<engine::Button>();
      // The button starts inactive, so its turning active later proves that a usable reply
      // arrived.
      next.setActive(false);
    }
    engine.runFrame();
    ServerTrackLoader::ResetForTests();
  }
  void TearDown() override {
    // The fake transport goes back before the base teardown, so nothing after this point talks to
    // the server process.
    engine::WebModule::current().setTransport(fake);
    ServerTrackLoader::ResetForTests();
    TrackDataBus::Instance().Clear();
    GameTest::TearDown();
  }
  // Logs the device in and acts as its player from then on.
  int login(const std::string& uid) {
    // The previous player's id and token are dropped first, so the second login does not go out
    // under the first one's identity. A reply without "id" returns 0 and leaves no player set,
    // which the callers assert against.
    ServerScript::PlayerID = 0;
    client->secret_token.clear();
    auto j = engine::parseJson(send(1, ServerFields{{"uid", uid}, {"v", "1.0.0"}, {"pt", "11"}}));
    if (!j || !j->contains("id")) return 0;
    ServerScript::PlayerID = (*j)["id"].get<int>();
    client->secret_token = (*j)["token"].get<std::string>();
    return ServerScript::PlayerID;
  }

  server::testing::GameServerProcess gs{GAMESERVER_PATH};
  FinishScreen* screen = nullptr;
};

}  // namespace

TEST_F(FinishScreenIntegrationTest, AfterARandomSharedTrackTheNextButtonStartsAnotherPickedByTheServer) {
  const std::string track = SharedTrackText(BiomeType::Day, TrackType::Race, CarRatingLetter::B);
  const int maker = login("maker-device");
  ASSERT_GT(maker, 0);
  ASSERT_NE(send(200, ServerFields{{"player", std::to_string(maker)}, {"slot", "0"}, {"cls", "1"}, {"stadium", "0"},
                                   {"tt", "0"}, {"name", "Hill"}, {"data", track}}),
            "error");

  // The driver has just finished a random shared track of class B.
  const int driver = login("driver-device");
  ASSERT_GT(driver, 0);
  ServerTrackLoader::ServerTrackData driven;
  // Owner 99 stands for a third player, so the owner check after the press shows that the last
  // loaded track moved on to the maker's.
  driven.Owner = "99";
  driven.Slot = "0";
  driven.TrackVersion = "1";
  ServerTrackLoader::LoadTrackFromServer(driven, std::nullopt, track, ServerTrackLoader::LoadCause::TestSharedTrack, false);
  // Set after the load, so nothing the load writes to the bus can replace it before the buttons
  // are set up.
  TrackDataBus::Instance().Data.TrackClass = CarRatingLetter::B;

  screen->SetupNextTrackButtons();
  // The reply comes from another process at its own pace, so the test polls for the button instead
  // of counting frames.
  ASSERT_TRUE(waitFor([&] { return screen->_nextTrackButton->gameObject().activeSelf(); })) << "no next shared track";
  EXPECT_TRUE(logged("Loading random shared track " + std::to_string(maker) + "/0"));
  // The checks below follow without another frame: the press loads from the reply already held and
  // sends no second request that would have to be awaited.
  screen->_nextTrackButton->onClick().invoke();
  EXPECT_EQ(ServerTrackLoader::GetLastSTD().Owner, std::to_string(maker));
  EXPECT_EQ(ServerTrackLoader::GetLastSTD().TrackName, "Hill");
  EXPECT_EQ(ServerTrackLoader::GetLoadCause(), ServerTrackLoader::LoadCause::TestSharedTrack);
  EXPECT_EQ(TrackDataBus::Instance().Data.TrackName, "Hill");
  EXPECT_EQ(TrackDataBus::Instance().Data.TrackLoaderCaller, TrackLoaderCaller::CustomTracks);
}
