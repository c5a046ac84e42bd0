// The economy requests in process: fuel writes and refills (700), the quest day (701), quest saves and
// claims (702), season-pass cells (703). Each grant is sent twice and granted once.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/codecs/Json.h"
#include "engine/storage/Files.h"
#include "server/Economy.h"
#include "server/testing/EconomyConfigFiles.h"
#include "server/testing/GameServerFixture.h"

using namespace server;
using nlohmann::json;

namespace {

class EconomyRequestsTest : public GameServerTest {
 protected:
  void SetUp() override {
    settings.economy = EconomyConfig::load(files.dir.string());
    GameServerTest::SetUp();
    player = login("dev");
  }
  std::string stored(const std::string& key) { return store->profileValue(1, key); }
  // A quest save or claim as the game sends it: the states and the five amounts.
  json quests(const std::string& states, int gold = 0, int bucks = 0, int nuts = 0, int nitro = 0, int rewinds = 0) {
    std::string reply = send(702, as(player, {{"questCompl", states}, {"bucks", std::to_string(bucks)},
                                              {"gold", std::to_string(gold)}, {"nuts", std::to_string(nuts)},
                                              {"nitro", std::to_string(nitro)}, {"rewinds", std::to_string(rewinds)}}));
    return reply == "error" ? json("error") : json::parse(reply);
  }
  json gather(const std::string& states, const std::string& field, const std::string& value) {
    std::string reply = send(703, as(player, {{"states", states}, {field, value}}));
    return reply == "error" ? json("error") : json::parse(reply);
  }
  static json totals(int bucks, int gold, int nuts, int nitro, int rewind) {
    return {{"bucks", bucks}, {"gold", gold}, {"nuts", nuts}, {"nitro", nitro}, {"rewind", rewind}};
  }
  static json totalsOf(const json& reply) {
    json out;
    for (const char* k : {"bucks", "gold", "nuts", "nitro", "rewind"}) out[k] = reply.value(k, -1);
    return out;
  }

  server::testing::EconomyConfigFiles files;
  json player;
};

TEST_F(EconomyRequestsTest, FuelWriteStoresTheTankAndRestartsItsTimer) {
  json r = json::parse(send(700, as(player, {{"fuel", "19"}})));
  EXPECT_EQ(r, (json{{"t", now}, {"fuelTime", now}}));
  now += 120;
  r = json::parse(send(700, as(player, {{"fuel", "18"}})));
  EXPECT_EQ(r["fuelTime"], now);
  json again = login("dev");
  EXPECT_EQ(again["r"]["fuel"], "18");
  EXPECT_EQ(again["r"]["fuelTimer"], std::to_string(now));
  player = again;
  // A tank outside 0..20 or no number: refused, nothing of the request stored.
  for (const char* bad : {"21", "-1", "x", "", "19.5"}) {
    EXPECT_EQ(send(700, as(player, {{"fuel", bad}, {"money1", "7"}})), "error") << bad;
    EXPECT_EQ(stored("fuel"), "18");
    EXPECT_EQ(stored("money1"), "");
  }
  EXPECT_EQ(send(700, as(player, {{"money1", "7"}})), "ok");  // other profile writes as before
}

TEST_F(EconomyRequestsTest, RefillIsChargedOnceAndNeverBelowZero) {
  send(700, as(player, {{"money3", "100"}}));
  send(700, as(player, {{"fuel", "3"}}));
  auto refill = [&] { return send(700, as(player, {{"fuel", "20"}, {"reason", "full_recharge"}})); };
  EXPECT_NE(refill(), "error");
  EXPECT_EQ(stored("money3"), "60");
  EXPECT_EQ(stored("fuel"), "20");
  refill();  // sent again: the tank is full, nothing charged
  EXPECT_EQ(stored("money3"), "60");
  send(700, as(player, {{"fuel", "0"}, {"money3", "30"}}));
  refill();
  EXPECT_EQ(stored("money3"), "0");
  // A full tank spent without a refill reason: no charge.
  send(700, as(player, {{"fuel", "5"}, {"money3", "50"}}));
  send(700, as(player, {{"fuel", "20"}}));
  EXPECT_EQ(stored("money3"), "50");
}

TEST_F(EconomyRequestsTest, DayCheckResetsAtTheFirstRequestOfAUtcDay) {
  const std::int64_t dayStart = now - now % 86400;
  json r = json::parse(send(701, as(player)));
  EXPECT_EQ(r, (json{{"t", now}, {"qt", dayStart}, {"reset", true}}));
  quests("q_enter;1;q_race;0;q_nitro;0;m;0");
  now += 3600;
  r = json::parse(send(701, as(player)));
  EXPECT_EQ(r["reset"], false);
  EXPECT_EQ(r["qt"], dayStart);
  EXPECT_EQ(stored("questCompl"), "q_enter;1;q_race;0;q_nitro;0;m;0");
  now = dayStart + 86400;  // the next day's first second
  r = json::parse(send(701, as(player)));
  EXPECT_EQ(r["reset"], true);
  EXPECT_EQ(r["qt"], dayStart + 86400);
  EXPECT_FALSE(login("dev")["r"].contains("questCompl"));
}

TEST_F(EconomyRequestsTest, QuestClaimIsGrantedOncePerDay) {
  send(701, as(player));
  send(700, as(player, {{"money3", "5"}}));
  // A save: zeros, the text kept.
  EXPECT_EQ(totalsOf(quests("q_enter;1;q_race;0;q_nitro;0;m;0")), totals(0, 0, 0, 0, 0));
  json r = quests("q_enter;2;q_race;0;q_nitro;0;m;0", 30);
  EXPECT_EQ(r["t"], now);
  EXPECT_EQ(totalsOf(r), totals(0, 35, 0, 0, 0));
  EXPECT_EQ(totalsOf(quests("q_enter;2;q_race;0;q_nitro;0;m;0", 30)), totals(0, 35, 0, 0, 0));  // again: no grant
  EXPECT_EQ(stored("money3"), "35");
  EXPECT_EQ(stored("questCompl"), "q_enter;2;q_race;0;q_nitro;0;m;0");
  // Amounts no quest at 2 has, or a quest not at 2: zeros.
  EXPECT_EQ(totalsOf(quests("q_enter;2;q_race;1;q_nitro;0;m;0", 0, 100, 5)), totals(0, 0, 0, 0, 0));
  EXPECT_EQ(totalsOf(quests("q_enter;2;q_race;2;q_nitro;0;m;0", 31)), totals(0, 0, 0, 0, 0));
  // q_race shown claimed but never granted goes back to ready in the stored text.
  EXPECT_EQ(stored("questCompl"), "q_enter;2;q_race;1;q_nitro;0;m;0");
  r = quests("q_enter;2;q_race;2;q_nitro;0;m;0", 0, 100, 5);
  EXPECT_EQ(totalsOf(r), totals(100, 35, 5, 0, 0));
  // The next day's set claims q_enter again.
  now += 86400;
  send(701, as(player));
  EXPECT_EQ(totalsOf(quests("q_enter;2;q_race;0;q_nitro;0;m;0", 30)), totals(100, 65, 5, 0, 0));
}

TEST_F(EconomyRequestsTest, MainRewardOnlyOnceEveryQuestIsDone) {
  send(701, as(player));
  EXPECT_EQ(totalsOf(quests("q_enter;1;q_race;0;q_nitro;1;m;2", 50, 0, 10)), totals(0, 0, 0, 0, 0));
  EXPECT_EQ(totalsOf(quests("q_enter;1;q_nitro;1;m;2", 50, 0, 10)), totals(0, 0, 0, 0, 0));  // q_race missing
  EXPECT_EQ(stored("questCompl"), "q_enter;1;q_nitro;1;m;1");
  EXPECT_EQ(totalsOf(quests("q_enter;1;q_race;1;q_nitro;2;m;2", 50, 0, 10)), totals(0, 50, 10, 0, 0));
  EXPECT_EQ(totalsOf(quests("q_enter;1;q_race;1;q_nitro;2;m;2", 0, 0, 0, 2, 1)), totals(0, 50, 10, 2, 1));
  EXPECT_EQ(totalsOf(quests("q_enter;2;q_race;2;q_nitro;2;m;2", 50, 0, 10)), totals(0, 50, 10, 2, 1));
  EXPECT_EQ(stored("questCompl"), "q_enter;1;q_race;1;q_nitro;2;m;2");
}

TEST_F(EconomyRequestsTest, RefusedQuestRequestsChangeNothing) {
  send(701, as(player));
  quests("q_enter;1;q_race;0;q_nitro;0;m;0");
  const std::string states = "q_enter;2;q_race;0;q_nitro;0;m;0";
  engine::OptionalFields full = {{"questCompl", states}, {"bucks", "0"}, {"gold", "30"},
                                 {"nuts", "0"},          {"nitro", "0"}, {"rewinds", "0"}};
  auto without = [&](const std::string& key) {
    engine::OptionalFields f;
    for (auto& kv : full)
      if (kv.first != key) f.push_back(kv);
    return f;
  };
  auto with = [&](const std::string& key, const std::string& value) {
    engine::OptionalFields f = full;
    for (auto& kv : f)
      if (kv.first == key) kv.second = value;
    return f;
  };
  std::vector<engine::OptionalFields> refused = {
      without("questCompl"), without("rewinds"), with("gold", "-30"), with("gold", "3x"),
      with("nuts", "9999999999"), with("questCompl", std::string(kMaxStatesText + 1, 'q')),
  };
  for (auto& f : refused) EXPECT_EQ(send(702, as(player, f)), "error");
  EXPECT_EQ(stored("questCompl"), "q_enter;1;q_race;0;q_nitro;0;m;0");
  EXPECT_EQ(stored("money3"), "");
}

TEST_F(EconomyRequestsTest, SeasonPassCurrencyAndCarCellsAreGrantedOnce) {
  send(700, as(player, {{"money3", "30"}, {"nitro", "1"}}));
  json r = gather("r0;2;1;r1;1;1", "gold", "20");
  EXPECT_EQ(r["t"], now);
  EXPECT_EQ(r["states"], "r0;2;1;r1;1;1");
  EXPECT_EQ(totalsOf(r), totals(0, 50, 0, 1, 0));
  r = gather("r0;2;1;r1;1;1", "gold", "20");  // sent again
  EXPECT_EQ(totalsOf(r), totals(0, 50, 0, 1, 0));
  EXPECT_EQ(r["states"], "r0;2;1;r1;1;1");
  r = gather("r0;2;2;r1;1;1", "car", "1");
  EXPECT_EQ(r["states"], "r0;2;2;r1;1;1");
  EXPECT_EQ(totalsOf(r), totals(0, 50, 0, 1, 0));
  EXPECT_EQ(gather("r0;2;2;r1;1;1", "car", "1")["states"], "r0;2;2;r1;1;1");
  r = gather("r0;2;2;r1;1;1;r2;1;2", "nitro", "3");
  EXPECT_EQ(totalsOf(r), totals(0, 50, 0, 4, 0));
  EXPECT_EQ(stored("seasonPass1"), "r0;2;2;r1;1;1;r2;1;2");
  EXPECT_EQ(login("dev")["r"]["seasonPass1"], "r0;2;2;r1;1;1;r2;1;2");
}

TEST_F(EconomyRequestsTest, SeasonPassItemCellsAndSeveralCellsOfOneReward) {
  EXPECT_EQ(gather("r1;2;1", "tune", "3_2")["states"], "r1;2;1");
  EXPECT_EQ(gather("r1;2;2", "tune", "1_2")["states"], "r1;2;2");
  EXPECT_EQ(gather("r1;2;2;r3;1;2", "tune", "4_4")["states"], "r1;2;2;r3;1;2");
  // Rows 0 and 2 both hold Gold 20: a text with both gathered grants each once.
  EXPECT_EQ(totalsOf(gather("r0;2;1;r2;2;1", "gold", "20")), totals(0, 20, 0, 0, 0));
  EXPECT_EQ(totalsOf(gather("r0;2;1;r2;2;1", "gold", "20")), totals(0, 40, 0, 0, 0));
  EXPECT_EQ(totalsOf(gather("r0;2;1;r2;2;1", "gold", "20")), totals(0, 40, 0, 0, 0));
}

TEST_F(EconomyRequestsTest, SeasonPassRefusalsChangeNothing) {
  gather("r0;2;1", "gold", "20");
  struct Case {
    engine::OptionalFields fields;
  } cases[] = {
      {{{"states", "r0;2;2"}, {"gold", "21"}}},                   // a reward no gathered cell holds
      {{{"states", "r0;1;2"}, {"car", "2"}}},                     // another car than the cell's
      {{{"states", "r1;1;2"}, {"tune", "1_0"}}},                  // the decal by its car's index, not the list's
      {{{"states", "r3;2;1"}, {"car", "9"}}},                     // a cell that names no car
      {{{"states", "r9;2;2"}, {"gold", "20"}}},                   // a row past the last
      {{{"states", "r0;2;2"}, {"gold", "20"}, {"car", "1"}}},     // two reward fields
      {{{"states", "r0;2;2"}}},                                   // none
      {{{"gold", "20"}}},                                         // no states
      {{{"states", std::string(kMaxStatesText + 1, 'r')}, {"gold", "20"}}},
      {{{"states", "r0;2;2"}, {"gold", "-20"}}},
      {{{"states", "r0;2;2"}, {"tune", std::string(40, '1')}}},
  };
  for (auto& c : cases) EXPECT_EQ(send(703, as(player, c.fields)), "error") << c.fields.front().first;
  EXPECT_EQ(stored("seasonPass1"), "r0;2;1");
  EXPECT_EQ(stored("money3"), "20");
  // Cells shown gathered that the server did not grant go back to ready.
  EXPECT_EQ(gather("r0;2;2;r1;2;0;r2;1;1", "gold", "20")["states"], "r0;2;1;r1;1;0;r2;1;1");
}

TEST_F(EconomyRequestsTest, WithoutTheDesignerDataTheEconomyRequestsAnswerError) {
  settings.economy = {};
  open();
  player = login("dev");
  EXPECT_EQ(send(701, as(player)), "error");
  EXPECT_EQ(quests("q_enter;1;m;0"), "error");
  EXPECT_EQ(gather("r0;2;1", "gold", "20"), "error");
  EXPECT_EQ(send(700, as(player, {{"fuel", "20"}, {"reason", "full_recharge"}})), "error");
  // A plain fuel write needs no designer data.
  EXPECT_EQ(json::parse(send(700, as(player, {{"fuel", "19"}})))["fuelTime"], now);
  EXPECT_TRUE(store->changes(1).empty());
}

}  // namespace

// The shipped designer data as the server reads it: every part there, every season-pass cell naming
// something, and the story's Gold (the quest done by entering the game, then the first season-pass cell)
// granted once each and buying the first pack.
class ShippedEconomyTest : public GameServerTest {
 protected:
  void SetUp() override {
    settings.economy = EconomyConfig::load(GAME_SOURCE_DIR "/assets/config");
    GameServerTest::SetUp();
  }
};

TEST_F(ShippedEconomyTest, EveryPartReadsAndTheStoryGoldBuysTheFirstPack) {
  for (const char* file : {"FuelSettings.json", "QuestConfigSO.json", "SeasonPassConfig.json", "PacksContainer.json"})
    if (!std::filesystem::exists(std::filesystem::path(GAME_SOURCE_DIR "/assets/config") / file))
      GTEST_SKIP() << file << " is not in assets/config yet";
  const EconomyConfig& c = settings.economy;
  ASSERT_TRUE(c.refillPrice && c.quests && c.pass);
  for (std::size_t row = 0; row < c.pass->size(); ++row)
    for (int position = 0; position < 2; ++position)
      EXPECT_FALSE((*c.pass)[row][position].field.empty()) << "row " << row << " cell " << position;
  Amounts enter;
  for (const auto& [id, reward] : c.quests->quests)
    if (id == "q_enter") enter = reward;
  ASSERT_GT(enter.gold, 0);
  const PassCell& first = (*c.pass)[0][0];
  ASSERT_EQ(first.field, "gold");

  json player = login("story");
  send(701, as(player));
  for (int twice = 0; twice < 2; ++twice) {
    engine::OptionalFields claim = {{"questCompl", "q_enter;2;m;0"}, {"bucks", std::to_string(enter.bucks)},
                                    {"gold", std::to_string(enter.gold)}, {"nuts", std::to_string(enter.nuts)},
                                    {"nitro", std::to_string(enter.nitro)}, {"rewinds", std::to_string(enter.rewind)}};
    send(702, as(player, claim));
    send(703, as(player, {{"states", "r0;2;0"}, {first.field, first.value}}));
  }
  auto packs = engine::parseJson(engine::readTextFile(GAME_SOURCE_DIR "/assets/config/PacksContainer.json").value_or(""));
  ASSERT_TRUE(packs && packs->contains("ActiveCurrencyPackList"));
  std::int64_t price = -1;
  for (const auto& pack : (*packs)["ActiveCurrencyPackList"])
    if (engine::jsonAsText(pack.value("ID", engine::Json())) == "1") price = pack.value("Price", std::int64_t{-1});
  EXPECT_EQ(store->profileValue(1, "money3"), std::to_string(price));
}
