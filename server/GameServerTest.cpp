/*
 * Drives the game's request handlers in-process, with signed forms but no HTTP, and checks both
 * the reply and what the Store holds afterwards. Each GameServerTest case begins with a login,
 * whose reply gives the id and token that as() adds to later requests. A further login of the same
 * device makes its earlier token stale, so the order of logins matters. The tests move the clock
 * themselves through "now", and open() reopens the database. The Form tests need no server: they
 * check the reading of versions, form bodies and integers.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/web/Signing.h"
#include "server/Form.h"
#include "server/GameServer.h"
#include "server/Store.h"
#include "server/testing/GameServerFixture.h"
#include "server/testing/WireGhost.h"

using namespace server;
using nlohmann::json;

TEST_F(GameServerTest, NewDeviceGetsAnIdATokenAndNeedPrefs) {
  json a = login("device-a");
  EXPECT_EQ(a["id"], 1);
  EXPECT_EQ(a["token"].get<std::string>().size(), 48u);
  EXPECT_EQ(a["need_prefs"], true);
  EXPECT_EQ(a["t"], now);
  EXPECT_EQ(a["r"]["registerTime"], now);
  // "shdws" and "maps" are texts that hold JSON, not arrays, so a client parses them a second time
  // and an empty list is the text "[]".
  EXPECT_EQ(a["shdws"], "[]");
  EXPECT_EQ(a["maps"], "[]");
  json b = login("device-b");
  EXPECT_EQ(b["id"], 2);
  EXPECT_NE(a["token"], b["token"]);
  // The token is stored hashed, never as it was handed out.
  auto p = store->playerById(1);
  ASSERT_TRUE(p);
  EXPECT_NE(p->tokenHash, a["token"].get<std::string>());
  // Equal tokens give equal hashes, so a presented token can be checked by hashing it again,
  // without the stored value ever being turned back.
  EXPECT_EQ(p->tokenHash, GameServer::hashToken(a["token"].get<std::string>()));
}

TEST_F(GameServerTest, ProfileIsStoredAndReturnedAtTheNextLogin) {
  json a = login("dev");
  // One request mixes values with three destinations: money3 and name come back under "r", the
  // per-car c3 and r3 under "up", and cBucks, reason and tutorial go to the log of changes.
  EXPECT_EQ(send(700, as(a, {{"money3", "120"}, {"reason", "init"}, {"name", ""}, {"c3", "1;0;2;0;0"},
                             {"r3", "4"}, {"cBucks", "5"}, {"tutorial", "1"}, {"skipped", std::nullopt}})),
            "ok");
  now += 100;
  json b = login("dev");
  EXPECT_EQ(b["id"], a["id"]);
  EXPECT_NE(b["token"], a["token"]);
  EXPECT_EQ(b["need_prefs"], false);
  EXPECT_EQ(b["r"]["money3"], "120");
  // An empty value is stored as such and is not the same as a field never sent.
  EXPECT_EQ(b["r"]["name"], "");
  // The clock has moved on by 100 seconds, so this shows that a later login keeps the time of the
  // first one.
  EXPECT_EQ(b["r"]["registerTime"], 1700000000);
  EXPECT_FALSE(b["r"].contains("reason"));
  EXPECT_FALSE(b["r"].contains("cBucks"));
  EXPECT_EQ(b["up"]["c3"], "1;0;2;0;0");
  EXPECT_EQ(b["up"]["r3"], "4");
  // The fields that only explain a change are kept as its log.
  Pairs log = store->changes(1);
  // The log comes out in key order, not in the order sent, where "reason" stood before "cBucks".
  EXPECT_EQ(log, (Pairs{{"cBucks", "5"}, {"reason", "init"}, {"tutorial", "1"}}));
  // The old token is replaced by the new login.
  EXPECT_EQ(send(700, as(a, {{"money3", "1"}})), "error");
}

TEST_F(GameServerTest, ForgedSignatureOrStolenTokenChangesNothing) {
  json a = login("victim");
  json b = login("thief");
  // Here the token is live and only the signature is wrong; the next request is the reverse, well
  // signed but with another player's token. Each check must refuse by itself.
  EXPECT_EQ(send(700, as(a, {{"money3", "5"}}), engine::phraseDigest("wrong phrase")), "error");
  // b's token with a's id.
  engine::OptionalFields stolen = {{"id", std::to_string(a["id"].get<int>())}, {"token", b["token"].get<std::string>()},
                                   {"money3", "6"}};
  EXPECT_EQ(send(700, stolen), "error");
  EXPECT_EQ(send(400, {{"id", "1"}, {"name", "x"}}), "error");  // no token at all
  // None of the refused writes above, with values 5 and 6 for money3, may have left a trace.
  EXPECT_TRUE(store->profile(1).empty());
  // A tampered field after signing.
  auto form = engine::signForm({{"uid", "victim"}, {"requestCode", "1"}}, digest);
  // The signature still belongs to the old value, so changing a single field is enough to break
  // it.
  form.fields[1].second = "other";
  EXPECT_EQ(game->handle(engine::encodeForm(form.fields)).body, "error");
  // Unsigned and unreadable bodies.
  EXPECT_EQ(game->handle("requestCode=1&uid=x").body, "error");
  // A repeated key makes the form unreadable, because it would be unclear which of the two values
  // was signed and meant.
  EXPECT_EQ(game->handle("requestCode=1&requestCode=1&sig=x").body, "error");
  EXPECT_EQ(send(999, as(a)), "error");
}

TEST_F(GameServerTest, SessionCheckTellsLiveFromStaleTokens) {
  json a = login("dev");
  // The session check answers a stale token with state 0 rather than "error", so a client can tell
  // a replaced login from a failed request.
  EXPECT_EQ(json::parse(send(600, as(a)))["state"], 1);
  json again = login("dev");
  EXPECT_EQ(json::parse(send(600, as(a)))["state"], 0);  // replaced
  EXPECT_EQ(json::parse(send(600, as(again)))["state"], 1);
  // An id that no player has is answered just like a stale token.
  EXPECT_EQ(json::parse(send(600, {{"id", "77"}, {"token", "x"}}))["state"], 0);
}

TEST_F(GameServerTest, NicknameRewardedUsesAndAccountDeletion) {
  json a = login("dev");
  EXPECT_EQ(send(400, as(a, {{"name", "Racer"}})), "ok");
  // 200 characters are over kMaxName, which is 64. The later login still shows "Racer", so the
  // refused name did not overwrite the good one.
  EXPECT_EQ(send(400, as(a, {{"name", std::string(200, 'x')}})), "error");
  json r = json::parse(send(705, as(a)));
  // With no count stored for the current day the reply is -1 and "reset" is true.
  EXPECT_EQ(r["rewardedUses"], -1);
  EXPECT_EQ(r["reset"], true);
  EXPECT_EQ(r["t"], now);
  EXPECT_EQ(send(704, as(a, {{"rewardedUses", "131330"}})), "ok");
  EXPECT_EQ(send(704, as(a, {{"rewardedUses", "12x"}})), "error");
  r = json::parse(send(705, as(a)));  // same day: kept
  EXPECT_EQ(r["rewardedUses"], 131330);
  EXPECT_EQ(r["reset"], false);
  // A full 86400 seconds lands on the next day whatever the hour of the test's clock, so the
  // stored count 131330 no longer applies.
  now += 86400;
  r = json::parse(send(705, as(a)));
  EXPECT_EQ(r["rewardedUses"], -1);
  EXPECT_EQ(r["reset"], true);
  // The new login also replaces a's token, so the deletion below has to use b.
  json b = login("dev");
  EXPECT_EQ(b["r"]["name"], "Racer");
  EXPECT_EQ(send(102, as(b)), "ok");
  EXPECT_FALSE(store->playerById(1));
  // The token was live a moment ago; with its player gone it no longer opens anything.
  EXPECT_EQ(send(700, as(b, {{"money3", "1"}})), "error");
  json c = login("dev");  // starts over as a new player
  EXPECT_EQ(c["need_prefs"], true);
  // The deleted id is not handed out again, although no other player was created in between.
  EXPECT_NE(c["id"], b["id"]);
}

TEST_F(GameServerTest, DataOutlivesAReopen) {
  json a = login("dev");
  send(700, as(a, {{"money1", "900"}}));
  // Reopens the store, so what follows can come only from what was written to disk.
  open();
  json b = login("dev");
  EXPECT_EQ(b["id"], a["id"]);
  EXPECT_EQ(b["r"]["money1"], "900");
}

TEST_F(GameServerTest, OversizedValuesAreRefused) {
  json a = login("dev");
  // One byte over the cap is enough for a refusal; the uid below is tested in the same way.
  EXPECT_EQ(send(700, as(a, {{"money3", std::string(GameServer::kMaxProfileValue + 1, '1')}})), "error");
  EXPECT_EQ(send(1, {{"uid", std::string(GameServer::kMaxUid + 1, 'u')}}), "error");
  EXPECT_TRUE(store->profile(1).empty());
}

TEST_F(GameServerTest, ProfileCapsByWhereAValueIsKept) {
  json a = login("dev");
  // The cap depends on where a value ends up: 64 bytes for the name, 4096 for values kept only in
  // the change log, and 16384 for profile and per-car values. "reason" therefore passes at 4096
  // and fails at 4097, while money3 passes at 16384.
  struct Case {
    const char* key;
    std::size_t size;
    bool ok;
  } cases[] = {
      {"name", GameServer::kMaxName, true},           {"name", GameServer::kMaxName + 1, false},
      {"reason", GameServer::kMaxChangeValue, true},  {"reason", GameServer::kMaxChangeValue + 1, false},
      {"cBucks", GameServer::kMaxChangeValue + 1, false},
      {"money3", GameServer::kMaxProfileValue, true}, {"r12", GameServer::kMaxProfileValue, true},
  };
  for (const auto& c : cases) {
    std::string value(c.size, 'v');
    auto changesBefore = store->changes(1).size();
    // A refused request changes nothing, also in its fields under their caps.
    EXPECT_EQ(send(700, as(a, {{c.key, value}, {"nuts", std::to_string(c.size)}})), c.ok ? "ok" : "error")
        << c.key << " " << c.size;
    // "nuts" carries the size of the case as a marker. A refused size is never one that an
    // accepted case stored before, so finding it would prove that part of a refused request was
    // written.
    bool nutsStored = false;
    for (auto& [k, v] : store->profile(1)) nutsStored |= k == "nuts" && v == std::to_string(c.size);
    EXPECT_EQ(nutsStored, c.ok) << c.key << " " << c.size;
    if (!c.ok) {
      EXPECT_EQ(store->changes(1).size(), changesBefore) << c.key;
    }
  }
}

TEST_F(GameServerTest, TheGaragesValuesMustReadOrNothingIsStored) {
  json a = login("dev");
  // Car indexes run from 0 to 4096, so a full list has 4097 flags, one more than kMaxCarIndex.
  const std::string allCars(GameServer::kMaxCarIndex + 1, '1');
  // The rules behind the cases: "car" is plain digits from 0 to 4096, with no sign or space.
  // "bought_cars" is a possibly empty run of 0 and 1. "i" values run from 0 to 16777215, which is
  // 2^24 - 1. "c" values are exactly five numbers from -1 to 4096, and "b" values exactly two.
  // "bought_tune" is exactly three flag lists split by ";", each possibly empty and at most 4097
  // long.
  struct Case {
    const char* key;
    std::string value;
    bool ok;
  } cases[] = {
      {"car", "0", true},         {"car", "24", true},        {"car", "4096", true},     {"car", "4097", false},
      {"car", "-1", false},       {"car", "", false},         {"car", " 3", false},      {"car", "+3", false},
      {"car", "3x", false},       {"car", "99999999999", false},
      {"bought_cars", "", true},  {"bought_cars", "0101", true}, {"bought_cars", allCars, true},
      {"bought_cars", allCars + "0", false}, {"bought_cars", "01a1", false}, {"bought_cars", "0 1", false},
      {"i7", "0", true},          {"i7", "16777215", true},   {"i7", "16777216", false}, {"i7", "-5", false},
      {"i7", "1;2", false},       {"i7", "", false},
      {"c7", "-1;-1;-1;-1;-1", true}, {"c7", "0;4096;2;0;1", true}, {"c7", "0;4097;2;0;1", false},
      {"c7", "-2;0;0;0;0", false},    {"c7", "1;0;2;0", false},     {"c7", "1;0;2;0;0;0", false},
      {"c7", "1;0;;0;0", false},      {"c7", "1;0;x;0;0", false},   {"c7", "", false},
      {"b7", "-1;2", true},           {"b7", "3", false},           {"b7", "1;2;3", false},
      {"bought_tune", ";;", true},    {"bought_tune", "101;0;11", true},
      {"bought_tune", allCars + ";;", true}, {"bought_tune", allCars + "1;;", false},
      {"bought_tune", "10;01", false}, {"bought_tune", "1;0;1;0", false}, {"bought_tune", "12;0;1", false},
  };
  for (const auto& c : cases) {
    // Taken anew for each case, because the accepted cases change the store as they go.
    auto profileBefore = store->profile(1);
    auto carsBefore = store->cars(1);
    auto changesBefore = store->changes(1).size();
    // The valid field beside it shows the whole request is refused, not just the bad value.
    EXPECT_EQ(send(700, as(a, {{c.key, c.value}, {"nuts", "7"}, {"reason", "garage"}})), c.ok ? "ok" : "error")
        << c.key << "=" << c.value;
    // An accepted value may change the store, so the comparisons below are for refusals alone.
    if (c.ok) continue;
    EXPECT_EQ(store->profile(1), profileBefore) << c.key << "=" << c.value;
    EXPECT_EQ(store->cars(1), carsBefore) << c.key << "=" << c.value;
    EXPECT_EQ(store->changes(1).size(), changesBefore) << c.key << "=" << c.value;
  }
  // Other per-car records keep their own texts.
  EXPECT_EQ(send(700, as(a, {{"c7", "1;0;2;0;0"}, {"b7", "0;1"}})), "ok");
}

TEST(Form, VersionsCompareByNumericParts) {
  struct Case {
    const char* a;
    const char* b;
    bool below;
  } cases[] = {{"1.1.9", "1.2", true},  {"1.2", "1.2.0", false}, {"1.2.0", "1.2", false}, {"1.9", "1.10", true},
               {"1.2.0.57", "1.2.1", true}, {"2", "1.99.99", false}, {"0.0.1", "0", false}};
  for (const auto& c : cases) EXPECT_EQ(versionBelow(*parseVersion(c.a), *parseVersion(c.b)), c.below) << c.a << " " << c.b;
  // Every part needs digits, and both the number of parts and their length are bounded: nine parts
  // are refused, and so is a single part of ten digits.
  for (const char* bad : {"", ".", "1.", ".1", "1..2", "1.x", "v1", "1.2-beta", " 1", "1.2.3.4.5.6.7.8.9", "1234567890"})
    EXPECT_FALSE(parseVersion(bad)) << bad;
  EXPECT_EQ(parseVersion("1.0.0.57"), (Version{1, 0, 0, 57}));
}

TEST(Form, ParsesWithinLimits) {
  // The last three limits allow 3 fields, keys of 4 bytes and values of 5. Hence "abcde" is too
  // long a key, "123456" too long a value, and "a&b&c&d" one field too many.
  FormLimits small{100, 3, 4, 5};
  // Empty pieces between separators are skipped, but not without bound: "a=1&&&&b=2" reads as two
  // fields, while a body of fourteen separators is refused. An empty body is a valid form with no
  // fields.
  struct Case {
    const char* body;
    bool ok;
  } cases[] = {
      {"a=1&b=2", true},    {"a=1&a=2", false},      {"=1", false},          {"abcde=1", false},
      {"a=123456", false},  {"a&b&c&d", false},      {"a=%41%42", true},     {"", true},
      {"a=1&&&&b=2", true}, {"&&&&&&&&&&&&&&", false},
  };
  for (const auto& c : cases) EXPECT_EQ(parseForm(c.body, small).has_value(), c.ok) << c.body;
  // Percent codes are decoded before the value is handed out, so %41%42 arrives as "AB".
  EXPECT_EQ((*parseForm("a=%41%42", small))[0].second, "AB");
  EXPECT_EQ(parseInteger("-12"), -12);
  EXPECT_FALSE(parseInteger("1e3"));
  EXPECT_FALSE(parseInteger(""));
  EXPECT_FALSE(parseInteger("-"));
  // These 19 digits would still fit into 64 bits; the length is capped below that, so no accepted
  // number can overflow.
  EXPECT_FALSE(parseInteger("1234567890123456789"));
}

TEST_F(GameServerTest, BrokenUtf8InStoredValuesDoesNotLockThePlayerOut) {
  // 0xD0 opens a two-byte character whose second byte is missing, and 0xFF never occurs in UTF-8.
  // By default the JSON library throws when it writes such text, so without a repair each later
  // login of this player would fail.
  json a = login("dev");
  // A nickname cut inside a character, and a per-car record with a stray byte.
  EXPECT_EQ(send(700, as(a, {{"name", "Ra\xD0"}, {"r1", "1;\xFF"}})), "ok");
  // Posted through handle() directly, because the status is needed as well as the body.
  Reply r = game->handle(engine::encodeForm(engine::signForm({{"uid", "dev"}, {"requestCode", "1"}}, digest).fields));
  EXPECT_EQ(r.status, 200);
  json b = json::parse(r.body);
  EXPECT_EQ(b["id"], a["id"]);
  EXPECT_EQ(b["r"]["name"], "Ra\xEF\xBF\xBD");  // the broken byte reads as U+FFFD
}

namespace {
using server::testing::wireGhost;

// A race run on a track (owner, slot, version) as the game uploads it.
engine::OptionalFields raceRun(const std::string& owner, const std::string& slot, const std::string& v,
                               const std::string& len, const std::string& data, const std::string& mode = "0") {
  // "data" is the ghost, which has to be long enough for the time in "len". The checkpoint string,
  // car text and rating are fixed, and tests that read the run back compare against them.
  return {{"other", owner}, {"slot", slot}, {"v", v},      {"data", data}, {"len", len},
          {"cp_len", "1230568;2451230"}, {"car", "24.0.3.1.5.0"}, {"rating", "130"}, {"mode", mode}};
}
engine::OptionalFields driftRun(const std::string& owner, const std::string& slot, const std::string& score,
                                const std::string& m = "8") {
  // A drift upload has no ghost and no checkpoints. Its result is "score" instead of "len", and
  // its mode is sent as "m", not "mode".
  return {{"other", owner}, {"slot", slot}, {"v", "0"}, {"score", score}, {"car", "7.1.2.0.3.4"}, {"rating", "99"}, {"m", m}};
}
}  // namespace

TEST_F(GameServerTest, UploadedRunsKeepOnlyEachPlayersBest) {
  json a = login("a");
  json b = login("b");
  // The ghost's first argument must fit the race time. The tests use the time divided by 20, plus
  // 10: 310 for 6000, 285 for 5500. A ghost of 100 for a time of 6000 is refused further down as
  // too short.
  const std::string ghost60 = wireGhost(310), ghost55 = wireGhost(285, 5, 3, "12,30");
  EXPECT_EQ(send(3, as(a, raceRun("0", "7", "0", "6000", ghost60))), "ok");
  EXPECT_EQ(send(3, as(a, raceRun("0", "7", "0", "6000", ghost60))), "ok") << "the same upload again";
  EXPECT_EQ(send(3, as(a, raceRun("0", "7", "0", "6100", wireGhost(315), "1"))), "ok") << "a slower run";
  // Three uploads have come in by now, a repeat and a slower run among them. All were answered
  // "ok", because being no improvement is not an error.
  EXPECT_EQ(store->bestRuns(0, 7, 0, 0, 0, 10).size(), 1u) << "one run per player and track";
  // The arguments are player, owner, slot and version, then 0 for a race or 1 for a drift run. For
  // races the smaller number is better, so 6100 did not displace 6000.
  EXPECT_EQ(store->run(1, 0, 7, 0, 0)->recordText, "6000");
  EXPECT_EQ(send(3, as(a, raceRun("0", "7", "0", "5500", ghost55))), "ok");
  EXPECT_EQ(store->run(1, 0, 7, 0, 0)->recordText, "5500") << "a faster run replaces it";
  EXPECT_EQ(send(400, as(b, {{"name", "Bea"}})), "ok");
  EXPECT_EQ(send(3, as(b, raceRun("0", "7", "0", "5000", wireGhost(260)))), "ok");
  EXPECT_EQ(send(303, as(a, driftRun("0", "9", "870.5"))), "ok");
  EXPECT_EQ(send(303, as(a, driftRun("0", "9", "600"))), "ok") << "a lower score is no better";
  // For drift the larger number is better, so 600 did not displace 870.5.
  EXPECT_EQ(store->run(1, 0, 9, 0, 1)->recordText, "870.5");

  // The own best (302): the player's run with its ghost; none gives "false".
  json own = json::parse(send(302, as(a, {{"player", "1"}, {"owner", "0"}, {"slot", "7"}})));
  EXPECT_EQ(own["len"], "5500");
  EXPECT_EQ(own["data"], ghost55);
  EXPECT_EQ(own["cp_len"], "1230568;2451230");
  EXPECT_EQ(own["car"], "24.0.3.1.5.0");
  // The rating comes back as a number although it was sent as text; the race time stays text.
  EXPECT_EQ(own["rating"], 130);
  // A missing run is the bare text "false", with status and form otherwise those of a good reply,
  // so it has to be told apart from "error".
  EXPECT_EQ(send(302, as(a, {{"player", "1"}, {"owner", "0"}, {"slot", "8"}})), "false");
  // The duel form carries the other player's id and name.
  json duel = json::parse(send(302, as(a, {{"player", "2"}, {"owner", "0"}, {"slot", "7"}, {"v", "0"}})));
  EXPECT_EQ(duel["len"], "5000");
  EXPECT_EQ(duel["player"], "2");
  EXPECT_EQ(duel["name"], "Bea");
  // A drift best answers in the same form, its score as "len".
  EXPECT_EQ(json::parse(send(302, as(a, {{"player", "1"}, {"owner", "0"}, {"slot", "9"}})))["len"], "870.5");

  // Other players' runs (301, 304), best first, never the asker's own.
  json list = json::parse(send(301, as(b, {{"other", "0"}, {"slot", "7"}, {"n", "4"}, {"v", "0"}, {"playerCar", "24"},
                                           {"mode", "daily"}})));
  // b's own run of 5000 is the faster one on this track and must still be left out.
  ASSERT_EQ(list["data"].size(), 1u);
  EXPECT_EQ(list["data"][0]["len"], "5500");
  EXPECT_EQ(list["data"][0]["player"], "1");
  EXPECT_FALSE(list["data"][0].contains("name")) << "no nickname, no name";
  json drift = json::parse(send(304, as(b, {{"other", "0"}, {"slot", "9"}, {"n", "4"}, {"v", "0"}, {"playerCar", "24"},
                                            {"m", "8"}})));
  ASSERT_EQ(drift["data"].size(), 1u);
  // The list names a drift result "score", whereas request 302 gives the same value as "len".
  EXPECT_EQ(drift["data"][0]["score"], "870.5");
  // A track without runs gives an empty array here, not the "false" of request 302.
  EXPECT_EQ(json::parse(send(301, as(a, {{"other", "0"}, {"slot", "3"}, {"n", "4"}, {"v", "0"}})))["data"], json::array());
}

TEST_F(GameServerTest, SharedTrackRunsAreKeptPerOwnerSlotAndVersion) {
  json a = login("a");
  json b = login("b");
  // Owner, slot and version together name a track. The three uploads share slot 21 and differ in
  // the rest, and since each later one is slower, a shared key would keep just the 6000.
  EXPECT_EQ(send(3, as(a, raceRun("2", "21", "1", "6000", wireGhost(310), "1"))), "ok");
  EXPECT_EQ(send(3, as(a, raceRun("2", "21", "2", "6500", wireGhost(335), "1"))), "ok") << "a new version starts anew";
  EXPECT_EQ(send(3, as(a, raceRun("0", "21", "0", "7000", wireGhost(360)))), "ok") << "a career track of the same id";
  // Asks as b, who has no runs here, because the asker's own are never listed. It answers "none"
  // unless exactly one run is found, so runs mixed up between tracks fail the check too.
  auto listed = [&](const std::string& owner, const std::string& v) {
    json l = json::parse(send(301, as(b, {{"other", owner}, {"slot", "21"}, {"n", "4"}, {"v", v}})));
    return l["data"].size() == 1 ? l["data"][0]["len"].get<std::string>() : std::string("none");
  };
  EXPECT_EQ(listed("2", "1"), "6000");
  EXPECT_EQ(listed("2", "2"), "6500");
  EXPECT_EQ(listed("0", "0"), "7000");
  EXPECT_EQ(listed("2", "3"), "none");
  EXPECT_EQ(json::parse(send(302, as(a, {{"player", "1"}, {"owner", "2"}, {"slot", "21"}, {"v", "2"}})))["len"], "6500");
}

TEST_F(GameServerTest, UploadsThatDoNotReadAreRefused) {
  json a = login("a");
  const std::string ghost = wireGhost(310);
  // Works on a copy and replaces the value of a key the form already has. A key that is not in the
  // form changes nothing, so a case must name a field of raceRun or driftRun.
  auto with = [&](engine::OptionalFields f, const std::string& key, std::optional<std::string> value) {
    for (auto& [k, v] : f)
      if (k == key) v = value;
    return f;
  };
  const engine::OptionalFields race = raceRun("0", "7", "0", "6000", ghost);
  const engine::OptionalFields drift = driftRun("0", "9", "870");
  struct Case {
    int code;
    engine::OptionalFields fields;
    const char* what;
  };
  // Each case spoils one field of an otherwise acceptable upload, so a refusal can be put down to
  // that field.
  const Case cases[] = {
      {3, with(race, "len", "000"), "a race time of 0"},
      {3, with(race, "len", "65.43"), "a race time with a point"},
      {3, with(race, "len", std::nullopt), "no race time"},
      {3, with(race, "data", wireGhost(100)), "a ghost too short for the time"},
      {3, with(race, "data", "AAAA"), "a ghost that does not decode"},
      {3, with(race, "cp_len", "12;x"), "a checkpoint string that does not read"},
      {3, with(race, "car", "24.0.3"), "a car text of three numbers"},
      {3, with(race, "slot", "-1"), "a negative slot"},
      {3, with(race, "mode", "8"), "a drift mode on a race run"},
      {3, with(race, "rating", "high"), "a rating that is no number"},
      {303, with(drift, "score", "0"), "a drift score of 0"},
      {303, with(drift, "score", "1,5"), "a score that is no invariant number"},
      {303, with(drift, "m", "0"), "a race mode on a drift run"},
      {303, with(drift, "other", std::nullopt), "no owner"},
  };
  for (const Case& c : cases) EXPECT_EQ(send(c.code, as(a, c.fields)), "error") << c.what;
  // A refusal has to leave no run behind, for either kind.
  EXPECT_FALSE(store->run(1, 0, 7, 0, 0));
  EXPECT_FALSE(store->run(1, 0, 9, 0, 1));
  // A player id that does not read is an error, unlike a readable one without a run, which gives
  // "false".
  EXPECT_EQ(send(302, as(a, {{"player", "x"}, {"owner", "0"}, {"slot", "7"}})), "error");
}

TEST_F(GameServerTest, LoginCarriesTheCareerBestsOnePerSlot) {
  json a = login("a");
  EXPECT_EQ(send(3, as(a, raceRun("0", "4", "0", "12345", wireGhost(620)))), "ok");
  EXPECT_EQ(send(3, as(a, raceRun("0", "5", "0", "6000", wireGhost(310), "1"))), "ok") << "a fast race counts too";
  EXPECT_EQ(send(3, as(a, raceRun("2", "21", "1", "6000", wireGhost(310), "1"))), "ok") << "a shared track's best";
  EXPECT_EQ(send(303, as(a, driftRun("0", "9", "870"))), "ok");
  EXPECT_EQ(send(303, as(a, driftRun("0", "4", "300"))), "ok") << "a drift score on a race track's slot";
  // The refused time must not leave an entry for slot 6 in the list below.
  EXPECT_EQ(send(3, as(a, raceRun("0", "6", "0", "000", wireGhost(10)))), "error");
  json again = login("a");
  // The list is JSON inside a JSON text, hence the second parse.
  json shdws = json::parse(again["shdws"].get<std::string>());
  // Just the tracks of owner 0 appear, so the shared one with slot 21 is missing. Slot 4 has both
  // a race and a drift run but gets one entry, the race. The result that does not apply to an
  // entry is the text "0", and the entries are in slot order.
  EXPECT_EQ(shdws, json::parse(R"([
    {"slot":"4","len":"12345","score":"0","car":"24.0.3.1.5.0","rating":130},
    {"slot":"5","len":"6000","score":"0","car":"24.0.3.1.5.0","rating":130},
    {"slot":"9","len":"0","score":"870","car":"7.1.2.0.3.4","rating":99}])"));
}
