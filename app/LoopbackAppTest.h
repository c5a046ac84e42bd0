#pragma once
// Whole-game runs against the reference server on loopback: a server per test, and the device's player
// taken past the tutorial to the menu with every request answered.
#include <functional>
#include <optional>
#include <string>
#include <vector>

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
  // The device's returning player "Ace" (the tutorial done) on the main road through these career levels
  // (track ids) and the rest `options` asks for, played to the headless player's end.
  // `eachFrame`, when given, runs before every frame.
  void playRoad(const std::string& uniqueId, const std::vector<int>& tracks, GameOptions options = {},
                const std::function<void()>& eachFrame = {}) {
    options.headless = true;
    options.mainRoad = true;
    options.careerTracks = tracks;
    boot(writeConfig(server.baseUrl(), server.phrasePath, uniqueId), "data", false, options);
    engine::KeyValueStore::global().setInt("tutorial_finished", 1);
    engine::KeyValueStore::global().setString("nickname", "Ace");
    app->Start();
    // The bound in real time only stops a hang; the player's own bounds are in game time.
    ASSERT_TRUE(runUntil(
                    [&] {
                      if (eachFrame) eachFrame();
                      return app->player().Done();
                    },
                    900))
        << story();
    ASSERT_FALSE(app->player().GaveUp()) << story();
    settle();
  }
  // What the headless player noted, a line each.
  std::string story() const {
    std::string text;
    for (const std::string& line : app->player().Story()) text += line + "\n";
    return text;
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
