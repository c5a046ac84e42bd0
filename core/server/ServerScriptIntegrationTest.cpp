// The real ServerScript through the frame loop against the gameserver executable on loopback.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "core/server/ServerScript.h"
#include "engine/base/Log.h"
#include "engine/bundle/Bundle.h"
#include "engine/codecs/Json.h"
#include "engine/scene/GameObject.h"
#include "engine/storage/Files.h"
#include "engine/web/CurlTransport.h"
#include "engine/web/WebModule.h"
#include "server/testing/GameServerProcess.h"

using namespace engine;

namespace {

class ServerIntegrationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::setEcho(false);
    ServerScript::PlayerID = 0;
    std::filesystem::create_directories(gs.folder() / "content" / "v3");
    Bytes zip = makeZip({{"ItemGO1.json", toBytes("{\"n\":1}")}});
    std::ofstream(gs.folder() / "content" / "v3" / "cars.zip", std::ios::binary)
        .write(reinterpret_cast<const char*>(zip.data()), static_cast<std::streamsize>(zip.size()));
    ASSERT_TRUE(gs.start({"--static", (gs.folder() / "content").string()}));
    WebModule::current().setTransport(std::make_shared<CurlTransport>());
    client = makeClient(gs.phrasePath);
  }
  ServerScript* makeClient(const std::string& phraseFile) {
    auto& go = GameObject::create("ServerScript");
    auto* c = &go.addComponent<ServerScript>();
    c->phpServer = gs.baseUrl();
    c->signingPhraseFile = phraseFile;
    c->assetPaths = {gs.baseUrl()};
    c->assetRevision = 3;
    c->bundleCacheFolder = (gs.folder() / "cache").string();
    engine.runFrame();
    return c;
  }
  // Frames with real time passing, until the condition holds (at most ~10 s).
  bool run(const std::function<bool()>& done) {
    for (int i = 0; i < 5000; ++i) {
      engine.runFrame();
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
  }
  std::string send(int code, std::optional<ServerFields> fields = std::nullopt) {
    std::optional<std::string> reply;
    client->Request(code, std::move(fields), ServerCallback([&](const std::string& r) { reply = r; }));
    EXPECT_TRUE(run([&] { return reply.has_value(); })) << "no reply to " << code;
    return reply.value_or("");
  }
  // What the login code does with a reply: the id and the session token.
  Json login(const std::string& uid) {
    auto j = parseJson(send(1, ServerFields{{"uid", uid}, {"v", "1.0.0"}, {"pt", "11"}, {"b", std::nullopt}}));
    EXPECT_TRUE(j && j->is_object());
    if (!j || !j->contains("id")) return Json::object();
    ServerScript::PlayerID = (*j)["id"].get<int>();
    client->secret_token = (*j)["token"].get<std::string>();
    return *j;
  }

  server::testing::GameServerProcess gs{GAMESERVER_PATH};
  Engine engine;
  ServerScript* client = nullptr;
};

}  // namespace

TEST_F(ServerIntegrationTest, LoginsProfileAndRestart) {
  Json first = login("device-new");
  EXPECT_EQ(first["need_prefs"], true);
  int id = first["id"].get<int>();
  EXPECT_EQ(send(700, ServerFields{{"money3", "120"}, {"reason", "init"}, {"name", ""}, {"c3", "1;0;2;0;0"}}), "ok");
  ServerScript::PlayerID = 0;
  client->secret_token.clear();
  Json known = login("device-new");
  EXPECT_EQ(known["id"], id);
  EXPECT_EQ(known["need_prefs"], false);
  EXPECT_NE(known["token"], first["token"]);
  EXPECT_EQ(known["r"]["money3"], "120");
  EXPECT_EQ(known["up"]["c3"], "1;0;2;0;0");
  EXPECT_FALSE(known["r"].contains("reason"));

  ASSERT_TRUE(gs.restart());
  Json afterRestart = login("device-new");
  EXPECT_EQ(afterRestart["id"], id);
  EXPECT_EQ(afterRestart["r"]["money3"], "120");
}

TEST_F(ServerIntegrationTest, ForgedSignatureAndStolenTokenAreRefused) {
  Json victim = login("victim");
  int victimId = victim["id"].get<int>();
  Json thief = login("thief");
  // The thief's token with the victim's id.
  ServerScript::PlayerID = victimId;
  EXPECT_EQ(send(700, ServerFields{{"money3", "999999"}}), "error");

  std::ofstream(gs.folder() / "wrong.txt") << "not the phrase";
  GameObject::destroy(client->gameObject());
  engine.runFrame();
  client = makeClient((gs.folder() / "wrong.txt").string());
  client->secret_token = victim["token"].get<std::string>();
  EXPECT_EQ(send(700, ServerFields{{"money3", "999999"}}), "error");

  GameObject::destroy(client->gameObject());
  engine.runFrame();
  client = makeClient(gs.phrasePath);
  ServerScript::PlayerID = 0;
  Json again = login("victim");
  EXPECT_FALSE(again["r"].contains("money3"));
}

TEST_F(ServerIntegrationTest, StaleTokenSessionCheckGetsStateZero) {
  Json first = login("dev");
  EXPECT_EQ(parseJson(send(600))->at("state"), 1);
  std::string stale = first["token"].get<std::string>();
  login("dev");  // another device session replaces the token
  client->secret_token = stale;
  EXPECT_EQ(parseJson(send(600))->at("state"), 0);
}

TEST_F(ServerIntegrationTest, BundleIsDownloadedAndCached) {
  ServerScript::DownloadInfo cars;
  cars.name = "cars";
  cars.path = "cars.zip";
  cars.isPackage = true;
  client->downloadInfo = {cars};
  bool ready = false;
  client->require("cars", [&] { ready = true; });
  ASSERT_TRUE(run([&] { return ready; }));
  EXPECT_EQ(toText(*client->FindItemAsset(1)), "{\"n\":1}");
  EXPECT_TRUE(std::filesystem::exists(gs.folder() / "cache" / "v3" / "cars.zip"));
  // Cached: found again with the server gone.
  gs.stop();
  client->Unload("cars");
  bool again = false;
  client->require("cars", [&] { again = true; });
  EXPECT_TRUE(again);
}

TEST_F(ServerIntegrationTest, OldVersionRaisesOnProtocolErrorAndNoCallback) {
  gs.stop();
  ASSERT_TRUE(gs.start({"--min-version", "2.0"}));
  int protocolErrors = 0, networkErrors = 0;
  client->OnProtocolError.subscribe([&] { ++protocolErrors; });
  client->OnNetworkError.subscribe([&] { ++networkErrors; });
  bool called = false;
  client->Request(1, ServerFields{{"uid", "old-device"}, {"v", "1.0.0"}, {"pt", "11"}},
                  ServerCallback([&](const std::string&) { called = true; }));
  ASSERT_TRUE(run([&] { return protocolErrors > 0; }));
  EXPECT_EQ(protocolErrors, 1);
  EXPECT_EQ(networkErrors, 0);
  EXPECT_FALSE(called);
  // A current game logs in as usual.
  EXPECT_TRUE(parseJson(send(1, ServerFields{{"uid", "new-device"}, {"v", "2.0.1"}, {"pt", "11"}}))->contains("token"));
}
