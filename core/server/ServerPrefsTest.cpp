// The profile's key map, the migration of older keys, the whole-profile send and the reward conversion.
#include "core/server/ServerPrefs.h"

#include "core/profile/ProfileTestFixture.h"

namespace {

class ServerPrefsTest : public ProfileTest {};

}  // namespace

TEST_F(ServerPrefsTest, KeyMapBothWays) {
  struct Case {
    const char* server;
    const char* client;
    const char* value;
    bool integer;
  };
  const Case cases[] = {
      {"money3", "cur_gold", "120", true},          {"nuts", "cur_nuts", "7", true},
      {"money1", "cur_bucks", "900", true},         {"name", "nickname", "Racer", false},
      {"bought_cars", "bought_cars", "101", false}, {"bought_tune", "bought_tunes", "1;10;01", false},
      {"car", "car", "3", true},                    {"fuel", "fuel_amount", "15", true},
      {"fuelTimer", "fuel_free_saved_timer", "1700000000", false},
      {"rewards", "open_rewards", "3;1", false},    {"rewind", "rewinds", "4", true},
      {"nitro", "nitro", "9", true},                {"questCompl", "quests_states", "q1", false},
      {"seasonPass1", "season_pass_reward_states", "s1", false},
  };
  ASSERT_EQ(ServerPrefs::serverKeyClientKey().size(), std::size(cases));
  engine::Json r = engine::Json::object();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.server);
    ASSERT_NE(ServerPrefs::ByClientKey(c.client), nullptr);
    EXPECT_EQ(ServerPrefs::ByClientKey(c.client)->server, c.server);
    r[c.server] = c.value;
  }
  ServerPrefs::LoadServerPrefs(r);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.client);
    if (c.integer) EXPECT_EQ(std::to_string(store().getInt(c.client, -99)), c.value);
    else EXPECT_EQ(store().getString(c.client, "<none>"), c.value);
  }
  EXPECT_TRUE(warnings.empty());
}

TEST_F(ServerPrefsTest, EmptyZeroAndMinusOneKeepTheLocalValue) {
  struct Case {
    engine::Json value;
    int expectedGold;
  };
  const Case cases[] = {{"", 100}, {"0", 100}, {"-1", 100}, {0, 100}, {-1, 100}, {"35", 35}, {35, 35}, {"abc", 100}, {"1.5", 100}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value.dump());
    store().setInt("cur_gold", 100);
    ServerPrefs::LoadServerPrefs(engine::Json{{"money3", c.value}});
    EXPECT_EQ(store().getInt("cur_gold", -1), c.expectedGold);
  }
  // A number that does not parse is a warning, not a failed login.
  EXPECT_EQ(warnings.size(), 2u);
}

TEST_F(ServerPrefsTest, NicknameMarksTheTutorialAndOddKeysAreSkipped) {
  ServerPrefs::LoadServerPrefs(engine::Json::parse(R"({"registerTime":1700000000,"name":"Racer","shoeSize":"44","money1":"800"})"));
  EXPECT_EQ(store().getString("nickname"), "Racer");
  EXPECT_EQ(store().getInt("tutorial_finished", 0), 1);
  EXPECT_EQ(store().getInt("cur_bucks", 0), 800);
  EXPECT_FALSE(store().hasKey("registerTime"));
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0], "Warning during setting prefs. No defined client key for a server shoeSize key.");

  ServerPrefs::LoadServerPrefs(engine::Json::array({1, 2}));
  EXPECT_EQ(errors.size(), 1u);
}

TEST_F(ServerPrefsTest, PerCarRecordsOfTheLogin) {
  logs.clear();
  ServerPrefs::LoadPrefsConfigs(engine::Json::object());
  EXPECT_TRUE(logs.empty());

  store().setString("cars_boughts", "b1;2;3");
  ServerPrefs::LoadPrefsConfigs(engine::Json{{"c24", "3;-1;-1;0;2"}});
  EXPECT_EQ(store().getString("cars_customizations"), "c24;3;-1;-1;0;2,");
  EXPECT_EQ(store().getString("cars_boughts"), "b1;2;3");  // a missing category keeps its text
  EXPECT_EQ(errors, (std::vector<std::string>{"Cars bought items config are not loaded: no cars found in response",
                                              "Cars ratings config are not loaded: no cars found in response",
                                              "Cars improvements config are not loaded: no cars found in response"}));

  errors.clear();
  // The same records as a text holding the object; other first letters are ignored.
  ServerPrefs::LoadPrefsConfigs(engine::Json(R"({"c3":"1;0;2;0;0","b3":"1;0","r3":"320","i3":"257","x1":"9","i5":0})"));
  EXPECT_EQ(store().getString("cars_customizations"), "c3;1;0;2;0;0,");
  EXPECT_EQ(store().getString("cars_boughts"), "b3;1;0,");
  EXPECT_EQ(store().getString("cars_ratings"), "r3;320,");
  EXPECT_EQ(store().getString("cars_improvements"), "i3;257,i5;0,");
  EXPECT_TRUE(errors.empty());

  ServerPrefs::LoadPrefsConfigs(engine::Json("not json at all"));
  EXPECT_EQ(store().getString("cars_customizations"), "c3;1;0;2;0;0,");
}

TEST_F(ServerPrefsTest, MigrationOfANewPlayerGivesTheFreeItems) {
  ServerPrefs::WritePrefs();
  EXPECT_TRUE(ServerPrefs::LocalPrefsWritten);
  EXPECT_EQ(store().getInt("cur_gold", -1), 0);
  EXPECT_EQ(store().getInt("cur_bucks", -1), 500);
  EXPECT_EQ(store().getInt("cur_nuts", -1), 0);
  EXPECT_EQ(store().getString("bought_cars"), "100");  // free and visible only
  EXPECT_EQ(store().getString("bought_tunes"), "100;10;01");
  for (const char* key : {"cars_customizations", "cars_boughts", "cars_ratings"}) {
    EXPECT_TRUE(store().hasKey(key)) << key;
    EXPECT_EQ(store().getString(key, "<none>"), "") << key;
  }
}

TEST_F(ServerPrefsTest, MigrationOfOlderKeys) {
  store().setInt("bought_car_Beta", 1);
  store().setInt("unlocked_car_Gamma", 1);
  store().setInt("unlocked_car_tune_1_1", 1);
  store().setInt("bought_car_tune_4_0", 1);
  store().setInt("Alphacolor_paints", 2);
  store().setInt("Alphacolors", 1);  // the car's second decal, "Flames"
  store().setInt("Gammawheels", 1);
  store().setString("car_upgrades", R"({"0":150,"1":320})");  // car 0 keeps its base rating
  ServerPrefs::WritePrefs();
  EXPECT_EQ(store().getString("bought_cars"), "111");
  EXPECT_EQ(store().getString("bought_tunes"), "110;10;11");
  EXPECT_EQ(store().getString("cars_customizations"), "c0;2;0;1;0;0,c2;0;0;0;1;0");
  EXPECT_EQ(store().getString("cars_boughts"), "b0;2;0,");
  EXPECT_EQ(store().getString("cars_ratings"), "r1;320,");
}

TEST_F(ServerPrefsTest, MigrationNeverOverwritesCurrentValues) {
  store().setInt("cur_gold", 70);
  store().setInt("cur_bucks", 12);
  store().setString("bought_cars", "011");
  store().setString("bought_tunes", "1;1;1");
  store().setString("cars_customizations", "c1;1;1;1;1;1");
  store().setInt("Alphacolor_paints", 2);  // older key that would build another record
  ServerPrefs::WritePrefs();
  EXPECT_EQ(store().getInt("cur_gold", -1), 70);
  EXPECT_EQ(store().getInt("cur_bucks", -1), 12);
  EXPECT_EQ(store().getString("bought_cars"), "011");
  EXPECT_EQ(store().getString("bought_tunes"), "1;1;1");
  EXPECT_EQ(store().getString("cars_customizations"), "c1;1;1;1;1;1");
  EXPECT_EQ(store().getString("cars_boughts"), "b0;2;0,");  // absent: built
}

TEST_F(ServerPrefsTest, WholeProfileSend) {
  ServerPrefs::WritePrefs();
  store().setString("cars_customizations", "c1;1;0;2;0;0,c2;-1;-1;0;1;-1,");
  store().setString("cars_boughts", "b1;1;0");
  store().setString("cars_ratings", "  ");
  store().setString("cars_improvements", "i1;257");
  ServerPrefs::SendDefaultPrefs();
  auto requests = sent();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0], (Fields{{"money3", "0"}, {"reason", "init"}, {"nuts", "0"}, {"money1", "500"}, {"name", ""},
                                 {"bought_cars", "100"}, {"bought_tune", "100;10;01"}, {"car", "24"}, {"tutorial", "0"},
                                 {"c1", "1;0;2;0;0"}, {"c2", "-1;-1;0;1;-1"}, {"b1", "1;0"}}));
  EXPECT_TRUE(logged("Default prefs sent"));
}

TEST_F(ServerPrefsTest, OlderRewardFlagsAreConvertedOnce) {
  ServerPrefs::SendRewards();
  EXPECT_TRUE(logged("No old format of rewards were found"));
  EXPECT_TRUE(sent().empty());
  EXPECT_FALSE(store().hasKey("open_rewards"));

  store().setInt("Cup A_reward_0", 1);
  store().setInt("Cup A_reward_2", 1);
  store().setInt("Cup B_reward_1", 1);
  store().setInt("Cup B_reward_7", 1);  // no such reward
  ServerPrefs::SendRewards();
  EXPECT_EQ(store().getString("open_rewards"), "3;0;2,5;1");
  EXPECT_TRUE(logged("Found rewards with an old prefs format: 3;0;2,5;1"));
  auto requests = sent();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0], (Fields{{"rewards", "3;0;2,5;1"}}));
  EXPECT_TRUE(logged("Old rewards sent 3;0;2,5;1. Response: ok"));

  ServerPrefs::SendRewards();
  EXPECT_TRUE(logged("Rewards set. Dont send."));
  EXPECT_EQ(sent().size(), 1u);
}

TEST_F(ServerPrefsTest, ReasonsAndTheLoadedFlag) {
  EXPECT_STREQ(ServerPrefs::ToString(ServerPrefs::GoldSendingReason::init), "init");
  EXPECT_STREQ(ServerPrefs::ToString(ServerPrefs::GoldSendingReason::pack), "pack");
  EXPECT_STREQ(ServerPrefs::ToString(ServerPrefs::GoldSendingReason::finish), "finish");
  EXPECT_STREQ(ServerPrefs::ToString(ServerPrefs::GoldSendingReason::revard), "revard");
  EXPECT_STREQ(ServerPrefs::ToString(ServerPrefs::GoldSendingReason::questReward), "questReward");

  int applied = 0;
  ServerPrefs::OnPrefsApplied.subscribe([&] { ++applied; });
  EXPECT_FALSE(ServerPrefs::PrefsLoaded);
  ServerPrefs::PrefsLoaded = true;
  ServerPrefs::PrefsLoaded = false;  // never cleared
  EXPECT_TRUE(ServerPrefs::PrefsLoaded);
  ServerPrefs::PrefsLoaded = true;
  EXPECT_EQ(applied, 2);
}
