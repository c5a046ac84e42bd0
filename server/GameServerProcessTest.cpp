// The gameserver executable over real HTTP: its command line, base path, static files and restarts.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

#include "engine/web/CurlTransport.h"
#include "engine/web/Signing.h"
#include "server/testing/GameServerProcess.h"

using namespace engine;

namespace {

WebTransferPtr await(WebTransport& t, WebTransferPtr x) {
  for (int i = 0; i < 10000 && !x->done(); ++i) {
    t.poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return x;
}

}  // namespace

TEST(GameServerProcess, ServesTheScriptUnderItsBaseAndBundlesAsFiles) {
  server::testing::GameServerProcess gs(GAMESERVER_PATH);
  std::filesystem::create_directories(gs.folder() / "content" / "v3");
  std::ofstream(gs.folder() / "content" / "v3" / "cars.zip") << "bundle";
  ASSERT_TRUE(gs.start({"--base", "/game/", "--static", (gs.folder() / "content").string()}));
  CurlTransport t;
  std::string digest = phraseDigest(gs.phrase);
  auto form = signForm({{"uid", "dev"}, {"requestCode", "1"}}, digest).fields;
  auto reply = await(t, t.postForm(gs.baseUrl() + "game/mainScript.php", form));
  ASSERT_TRUE(reply->succeeded()) << reply->error();
  auto login = nlohmann::json::parse(reply->text());
  EXPECT_EQ(login["id"], 1);
  auto bundle = await(t, t.download(gs.baseUrl() + "game/v3/cars.zip"));
  EXPECT_EQ(bundle->text(), "bundle");
  auto missing = await(t, t.download(gs.baseUrl() + "game/v3/none.zip"));
  EXPECT_EQ(missing->status(), 404);
  auto escape = await(t, t.download(gs.baseUrl() + "game/../server.db"));
  EXPECT_FALSE(escape->succeeded());
  auto wrongPlace = await(t, t.postForm(gs.baseUrl() + "mainScript.php", form));
  EXPECT_TRUE(wrongPlace->httpError());

  ASSERT_TRUE(gs.restart());
  auto again = await(t, t.postForm(gs.baseUrl() + "game/mainScript.php", form));
  ASSERT_TRUE(again->succeeded());
  EXPECT_EQ(nlohmann::json::parse(again->text())["id"], 1);  // the database outlived the restart
}

TEST(GameServerProcess, RefusesToStartWithoutAPhrase) {
  server::testing::GameServerProcess gs(GAMESERVER_PATH);
  std::ofstream(gs.phrasePath, std::ios::trunc) << "\n";
  EXPECT_FALSE(gs.start());
}

TEST(GameServerProcess, CreatesItsDatabaseWhereNoneWas) {
  server::testing::GameServerProcess gs(GAMESERVER_PATH);
  gs.dbPath = (gs.folder() / "new" / "folder" / "server.db").string();
  ASSERT_TRUE(gs.start());
  EXPECT_TRUE(std::filesystem::exists(gs.dbPath));
}
