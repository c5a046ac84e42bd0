// The gameserver executable over real HTTP: its command line, base path, static files and restarts.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

#include "engine/web/CurlTransport.h"
#include "engine/web/Signing.h"
#include "server/testing/EconomyConfigFiles.h"
#include "server/testing/GameServerProcess.h"

using namespace engine;

namespace {

// Transfers are driven by poll(), so waiting without it could not get one done. Up to 10000 rounds
// of at least 1 ms bound the wait to ten seconds or somewhat more. A transfer still unfinished
// then is returned as it is, and the caller's own checks fail instead of the test hanging.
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
  // One signed form is posted three times: at the right path, at a wrong one, and again after the
  // restart.
  auto form = signForm({{"uid", "dev"}, {"requestCode", "1"}}, digest).fields;
  auto reply = await(t, t.postForm(gs.baseUrl() + "game/mainScript.php", form));
  ASSERT_TRUE(reply->succeeded()) << reply->error();
  auto login = nlohmann::json::parse(reply->text());
  EXPECT_EQ(login["id"], 1);
  EXPECT_FALSE(login.contains("rate_us_timeout"));  // the game keeps its default
  auto bundle = await(t, t.download(gs.baseUrl() + "game/v3/cars.zip"));
  EXPECT_EQ(bundle->text(), "bundle");
  auto missing = await(t, t.download(gs.baseUrl() + "game/v3/none.zip"));
  EXPECT_EQ(missing->status(), 404);
  // One level above the static folder lies the test's own folder. The check asks only that no file
  // comes back, whether the client folds the dots before sending or the server refuses them.
  auto escape = await(t, t.download(gs.baseUrl() + "game/../server.db"));
  EXPECT_FALSE(escape->succeeded());
  // With --base /game/ the script answers only under that base, so the same signed form at the
  // root must fail.
  auto wrongPlace = await(t, t.postForm(gs.baseUrl() + "mainScript.php", form));
  EXPECT_TRUE(wrongPlace->httpError());

  // The restarted server works on the same folder. The uid must find player 1 again, where an
  // empty database would also have to count from 1 but could not show a lost player by status
  // alone.
  ASSERT_TRUE(gs.restart());
  auto again = await(t, t.postForm(gs.baseUrl() + "game/mainScript.php", form));
  ASSERT_TRUE(again->succeeded());
  EXPECT_EQ(nlohmann::json::parse(again->text())["id"], 1);  // the database outlived the restart
}

TEST(GameServerProcess, RefusesToStartWithoutAPhrase) {
  server::testing::GameServerProcess gs(GAMESERVER_PATH);
  // The phrase file still exists but holds just a line break, so an empty phrase has to count as
  // none.
  std::ofstream(gs.phrasePath, std::ios::trunc) << "\n";
  EXPECT_FALSE(gs.start());
}

TEST(GameServerProcess, CreatesItsDatabaseWhereNoneWas) {
  server::testing::GameServerProcess gs(GAMESERVER_PATH);
  // Neither "new" nor "folder" exists yet, so the server has to create the whole chain of folders,
  // not only the database file.
  gs.dbPath = (gs.folder() / "new" / "folder" / "server.db").string();
  ASSERT_TRUE(gs.start());
  EXPECT_TRUE(std::filesystem::exists(gs.dbPath));
}

TEST(GameServerProcess, SignedProfileOf600KBReachesTheHandler) {
  server::testing::GameServerProcess gs(GAMESERVER_PATH);
  ASSERT_TRUE(gs.start());
  CurlTransport t;
  std::string digest = phraseDigest(gs.phrase);
  // Signs each request anew, since the signature depends on the fields sent.
  auto send = [&](OptionalFields fields) {
    return await(t, t.postForm(gs.baseUrl() + "mainScript.php", signForm(fields, digest).fields));
  };
  auto login = nlohmann::json::parse(send({{"uid", "dev"}, {"requestCode", "1"}})->text());
  // A profile value of 16 KiB and per-car records of 16 KiB each, about 600 KB in all.
  OptionalFields profile = {{"id", std::to_string(login["id"].get<int>())},
                            {"token", login["token"].get<std::string>()},
                            {"requestCode", "700"},
                            {"rewards", std::string(16u << 10, '1')}};
  // The fill digit is the last digit of the car number, so a mixed-up record would show: r36 is
  // filled with '6'. With "rewards" that makes 37 values of 16384 bytes, 606208 in all.
  for (int car = 1; car <= 36; ++car) profile.emplace_back("r" + std::to_string(car), std::string(16u << 10, '0' + car % 10));
  // Guards the test itself: if the values shrank, a pass would no longer say anything about large
  // bodies.
  ASSERT_GT(encodeForm(signForm(profile, digest).fields).size(), 600000u);
  auto reply = send(profile);
  ASSERT_TRUE(reply->succeeded()) << reply->status() << " " << reply->error();
  EXPECT_EQ(reply->text(), "ok");
  auto again = nlohmann::json::parse(send({{"uid", "dev"}, {"requestCode", "1"}})->text());
  EXPECT_EQ(again["r"]["rewards"].get<std::string>().size(), 16u << 10);
  EXPECT_EQ(again["up"].size(), 36u);
  EXPECT_EQ(again["up"]["r36"], std::string(16u << 10, '6'));
}

TEST(GameServerProcess, MinimumVersionAndRateUsTimeout) {
  server::testing::GameServerProcess gs(GAMESERVER_PATH);
  ASSERT_TRUE(gs.start({"--min-version", "1.2", "--rate-us-timeout", "600"}));
  CurlTransport t;
  std::string digest = phraseDigest(gs.phrase);
  // A nullopt version stands for a client that sends no "v".
  auto login = [&](std::optional<std::string> v) {
    return await(t, t.postForm(gs.baseUrl() + "mainScript.php",
                               signForm({{"uid", "dev"}, {"requestCode", "1"}, {"v", v}}, digest).fields));
  };
  // Parts compare as numbers, so 1.10 is above 1.2, and a missing part counts as zero, so 1.2.0
  // equals 1.2. A version that is absent, empty or does not read is refused like one that is too
  // low.
  struct Case {
    std::optional<std::string> v;
    int status;
  } cases[] = {{"1.1.9", 406}, {std::nullopt, 406}, {"", 406},     {"1.x", 406},     {"1.2-beta", 406},
               {"0.99", 406},  {"1.2", 200},        {"1.2.0", 200}, {"1.10", 200},    {"2.0.0.57", 200}};
  for (const auto& c : cases) EXPECT_EQ(login(c.v)->status(), c.status) << c.v.value_or("(none)");
  // The refused logins created nothing: the first one let in is player 1.
  auto reply = login("1.2");
  ASSERT_TRUE(reply->succeeded());
  auto j = nlohmann::json::parse(reply->text());
  EXPECT_EQ(j["id"], 1);
  EXPECT_EQ(j["rate_us_timeout"], 600);
}

TEST(GameServerProcess, RefusesBadFlags) {
  // Each flag gets a process of its own, so one refusal cannot hide that another flag was
  // accepted.
  for (std::vector<std::string> flags : std::vector<std::vector<std::string>>{
           {"--min-version", "one"}, {"--rate-us-timeout", "-1"}, {"--header-timeout", "0"},
           {"--min-body-rate", "fast"}, {"--max-connections", "0"}, {"--address-share", "101"}}) {
    server::testing::GameServerProcess gs(GAMESERVER_PATH);
    EXPECT_FALSE(gs.start(flags)) << flags[0];
  }
}

TEST(GameServerProcess, EconomyChecksTheDesignerDataItWasGiven) {
  server::testing::EconomyConfigFiles config;
  // An empty "dir" and a folder that does not exist must end alike: the server starts, and just
  // the requests that need the designer data answer "error".
  struct Case {
    std::string dir;
    bool granted;
  } cases[] = {{config.dir.string(), true}, {"/nonexistent/config", false}, {"", false}};
  for (const auto& c : cases) {
    server::testing::GameServerProcess gs(GAMESERVER_PATH);
    gs.configDir = c.dir;  // empty: no --config at all
    ASSERT_TRUE(gs.start()) << c.dir;
    CurlTransport t;
    std::string digest = phraseDigest(gs.phrase);
    auto send = [&](OptionalFields fields) {
      return await(t, t.postForm(gs.baseUrl() + "mainScript.php", signForm(fields, digest).fields))->text();
    };
    auto login = nlohmann::json::parse(send({{"uid", "dev"}, {"requestCode", "1"}}));
    OptionalFields as = {{"id", std::to_string(login["id"].get<int>())}, {"token", login["token"].get<std::string>()}};
    // Adds the player's id and token to the fields of one request.
    auto with = [&](OptionalFields more) {
      more.insert(more.end(), as.begin(), as.end());
      return more;
    };
    send(with({{"requestCode", "701"}}));
    OptionalFields claim = with({{"requestCode", "702"}, {"questCompl", "q_enter;2;q_race;0;q_nitro;0;m;0"}, {"bucks", "0"},
                                 {"gold", "30"}, {"nuts", "0"}, {"nitro", "0"}, {"rewinds", "0"}});
    // The claim is repeated to show that it pays once: the second reply must again say 30 gold,
    // not 60.
    for (int twice = 0; twice < 2; ++twice) {
      std::string reply = send(claim);
      if (c.granted)
        EXPECT_EQ(nlohmann::json::parse(reply)["gold"], 30) << reply;
      else
        EXPECT_EQ(reply, "error") << c.dir;
    }
    // A plain fuel write needs no designer data.
    EXPECT_NE(send(with({{"requestCode", "700"}, {"fuel", "19"}})), "error") << c.dir;
  }
}
