#pragma once
// Whole-game runs against the reference server on loopback: a server per test, and the device's player
// taken past the tutorial to the menu with every request answered.
#include <optional>
#include <string>

#include "app/AppTestSupport.h"
#include "core/server/ServerScript.h"
#include "server/Store.h"
#include "server/testing/GameServerProcess.h"

class LoopbackAppTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    ASSERT_TRUE(server.start());
  }
  // The device `uniqueId`'s player "Ace" in the menu with nothing pending, on a fresh memory store; the
  // settings file `config` and the data folder `data` name a device's install; `extra`: more settings,
  // each followed by a comma.
  void toMenu(const std::string& uniqueId, const std::string& config, const std::string& data,
              const std::string& extra = {}) {
    boot(writeConfig(server.baseUrl(), server.phrasePath, uniqueId, extra, config), data);
    engine::KeyValueStore::global().setInt("tutorial_finished", 1);
    engine::KeyValueStore::global().setString("nickname", "Ace");
    app->Start();
    ASSERT_TRUE(runUntil([&] { return app->player().Done(); }));
    ASSERT_TRUE(app->player().ReachedMenu());
    settle();
  }
  // Frames outrun the server's replies: wait them out, let the frames they start run, wait again.
  void settle() {
    ASSERT_TRUE(runUntil([] { return !GameApp::RequestsPending(); }));
    for (int i = 0; i < 3; ++i) app->RunFrame();
    ASSERT_TRUE(runUntil([] { return !GameApp::RequestsPending(); }));
  }

  // What the server keeps under a profile key of the logged-in player.
  std::optional<std::string> stored(const std::string& key) {
    server::Store db(server.dbPath);
    for (const auto& [k, v] : db.profile(ServerScript::PlayerID))
      if (k == key) return v;
    return std::nullopt;
  }

  server::testing::GameServerProcess server{GAMESERVER_PATH};
};
