// Shared tracks on the server: publication into a slot and its checks, fetch, picks, votes, likes and
// the emptied slot.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/codecs/Base64.h"
#include "engine/codecs/Compression.h"
#include "server/SharedTracks.h"
#include "server/testing/GameServerFixture.h"

using namespace server;

namespace {

// Packs a level text the way checkTrackData unpacks it: raw DEFLATE inside, Base64 outside.
std::string levelData(const std::string& level) {
  return engine::base64Encode(engine::ByteView(engine::Compression::deflateRaw(level)));
}
// A minimal level that passes the checks: two Base64 blocks around one "#". Their contents do not
// matter to the server's checks.
const std::string kLevel = levelData(engine::base64Encode("DATA block") + "#" + engine::base64Encode("META block"));

// Logs in two players for each test: `a` publishes tracks, `b` fetches them and votes. Both
// members hold the login reply, whose "id" the tests read back as a number.
class SharedTrackServerTest : public GameServerTest {
 protected:
  void SetUp() override {
    GameServerTest::SetUp();
    a = login("maker");
    b = login("driver");
    idA = std::to_string(a["id"].get<long long>());
  }
  // A publication that is valid as it stands, with `change` laid over it. A key already there is
  // replaced in place and a new one appended, so no field occurs twice; std::nullopt as the value
  // stands for a field not sent.
  engine::OptionalFields publication(const std::string& slot, engine::OptionalFields change = {}) {
    engine::OptionalFields f = {{"player", idA}, {"slot", slot},   {"name", "Big Hill"}, {"data", kLevel},
                                {"cls", "2"},    {"stadium", "1"}, {"tt", "0"},          {"tags", "easy,loop,jump"}};
    for (auto& [k, v] : change) {
      auto it = std::find_if(f.begin(), f.end(), [&](const auto& e) { return e.first == k; });
      if (it == f.end())
        f.emplace_back(k, v);
      else
        it->second = v;
    }
    return f;
  }
  // A refusal becomes a null json, so tests can ask is_null instead of parsing the bare word
  // "error", which is not JSON.
  json fetch(const json& who, const std::string& owner, const std::string& slot) {
    std::string reply = send(202, as(who, {{"owner", owner}, {"slot", slot}}));
    return reply == "error" ? json() : json::parse(reply);
  }
  // Sends the asker's own id as "owner", as the handler demands. The reply is parsed without a
  // check, so a refused pick throws and fails the test.
  json pick(const json& who, const std::string& tt, const std::string& cls, bool top100) {
    engine::OptionalFields f = {
        {"owner", std::to_string(who["id"].get<long long>())}, {"slot", "0"}, {"tt", tt}, {"cls", cls}};
    if (top100) f.emplace_back("m", "top100");
    return json::parse(send(204, as(who, f)));
  }
  json a, b;
  std::string idA;
};

}  // namespace

// Follows one track through its life: published, fetched by another player, voted on, published
// again and listed at the author's next login.
TEST_F(SharedTrackServerTest, PublishFetchVoteAndLikes) {
  EXPECT_EQ(a["avail_maps"], 3) << "a new player's slots";
  json published = json::parse(send(200, as(a, publication("1"))));
  EXPECT_EQ(published["data"][0]["v"], "1");

  json track = fetch(b, idA, "1");
  EXPECT_EQ(track["name"], "Big Hill");
  EXPECT_EQ(track["data"], kLevel) << "kept as sent";
  EXPECT_EQ(track["player"], a["id"]);
  EXPECT_EQ(track["slot"], 1);
  EXPECT_EQ(track["cls"], 2);
  EXPECT_EQ(track["v"], 1);
  EXPECT_TRUE(track["vote"].is_null()) << "no vote yet";
  EXPECT_EQ(track["pp_name"], "");
  EXPECT_EQ(send(400, as(a, {{"name", "Maker"}})), "ok");
  // The track was published before the nickname was set, so the name is not frozen at publication.
  EXPECT_EQ(fetch(b, idA, "1")["pp_name"], "Maker") << "the author's nickname";

  engine::OptionalFields vote = {{"owner", idA}, {"slot", "1"}, {"v", "1"}, {"vote", "1"}};
  EXPECT_EQ(send(205, as(b, vote)), "ok");
  EXPECT_EQ(send(205, as(b, vote)), "error") << "one vote per player and track";
  EXPECT_EQ(send(205, as(a, vote)), "error") << "no vote on the own track";
  EXPECT_EQ(fetch(b, idA, "1")["vote"], 1);
  json likes = json::parse(send(206, as(a, {{"slot", "1"}})));
  EXPECT_EQ(likes["res"]["vote"], "1");

  // A re-upload raises the version, keeps the votes, and keeps the tags when it sends none.
  engine::OptionalFields again = publication("1");
  // Removes the field entirely; sending it empty would be a different request, one for no tags.
  again.erase(std::find_if(again.begin(), again.end(), [](const auto& e) { return e.first == "tags"; }));
  EXPECT_EQ(json::parse(send(200, as(a, again)))["data"][0]["v"], "2");
  // Read from the store, because the reply of request 202 does not carry the tags.
  EXPECT_EQ(store->track(a["id"].get<long long>(), 1)->tags, "easy,loop,jump");
  EXPECT_EQ(json::parse(send(206, as(a, {{"slot", "1"}})))["res"]["vote"], "1");

  json relogin = login("maker");
  // "maps" is a JSON text inside the JSON reply, so it is parsed a second time and compared as a
  // value.
  EXPECT_EQ(json::parse(relogin["maps"].get<std::string>()), json::parse(R"([{"slot":1,"name":"Big Hill"}])"));
}

// The track in slot 0 has class 2 and the one in slot 2 class 5, which is offered to cars of other
// classes as well.
TEST_F(SharedTrackServerTest, PicksSkipOwnVotedAndOtherClassesUntilEmpty) {
  ASSERT_EQ(send(200, as(a, publication("0"))), R"({"data":[{"v":"1"}]})");
  ASSERT_NE(send(200, as(a, publication("2", {{"name", "Any Car"}, {"cls", "5"}}))), "error");
  EXPECT_EQ(pick(a, "0", "2", false), json::parse(R"({"err":"empty"})")) << "never the own tracks";
  EXPECT_EQ(pick(b, "1", "2", false)["err"], "empty") << "no drift track";
  // Class 3 does not match the class 2 track, which leaves a single candidate and makes the name
  // certain.
  EXPECT_EQ(pick(b, "0", "3", true)["name"], "Any Car") << "an S car gets only the ALL track";

  for (bool top100 : {false, true}) {
    // Each way of picking gets a new player, since the votes cast in the first round would leave
    // nothing to pick in the second.
    json b2 = login(top100 ? "driver-top" : "driver-random");
    std::string idB = std::to_string(b2["id"].get<long long>());
    std::set<std::string> seen;
    // Two tracks and three turns: each vote takes one track out of the picks, so the third turn
    // must get the empty reply.
    for (int i = 0; i < 3; ++i) {
      json t = pick(b2, "0", "2", top100);
      if (t.contains("err")) {
        EXPECT_EQ(t["err"], "empty");
        break;
      }
      seen.insert(t["name"].get<std::string>());
      // A dislike removes the track from later picks just as a like would.
      EXPECT_EQ(
          send(205,
               as(b2, {{"owner", idA}, {"slot", std::to_string(t["slot"].get<int>())}, {"v", "1"}, {"vote", "-1"}})),
          "ok");
    }
    // Compared as a set because the order of the picks is not fixed.
    EXPECT_EQ(seen, (std::set<std::string>{"Big Hill", "Any Car"})) << "top100 " << top100;
    EXPECT_EQ(pick(b2, "0", "2", top100)["err"], "empty") << "every track voted on";
  }
}

// Votes belong to what the slot holds: emptying it removes them, and a new track there starts from
// zero.
TEST_F(SharedTrackServerTest, EmptiedSlotTakesItsVotesAlong) {
  ASSERT_NE(send(200, as(a, publication("0"))), "error");
  ASSERT_EQ(send(205, as(b, {{"owner", idA}, {"slot", "0"}, {"v", "1"}, {"vote", "1"}})), "ok");
  EXPECT_EQ(send(203, as(a, {{"player", idA}, {"slot", "0"}})), "ok");
  EXPECT_TRUE(fetch(b, idA, "0").is_null()) << "the code finds nothing";
  EXPECT_EQ(send(206, as(a, {{"slot", "0"}})), "error");
  // Checked in the store, as a fetch of the emptied slot could not show a vote left behind.
  EXPECT_FALSE(store->vote(b["id"].get<long long>(), a["id"].get<long long>(), 0));
  // `b` signs the request but names `a` as "player", which ownSlot refuses.
  EXPECT_EQ(send(203, as(b, {{"player", idA}, {"slot", "0"}})), "error") << "only the owner empties a slot";
  EXPECT_EQ(send(203, as(a, {{"player", idA}, {"slot", "3"}})), "error") << "past the slot count";

  // A slot published again starts without the old votes.
  ASSERT_NE(send(200, as(a, publication("0"))), "error");
  EXPECT_EQ(json::parse(send(206, as(a, {{"slot", "0"}})))["res"]["vote"], "0");
  // The same player may vote again, which would fail if the vote from before the deletion had
  // survived.
  EXPECT_EQ(send(205, as(b, {{"owner", idA}, {"slot", "0"}, {"v", "1"}, {"vote", "1"}})), "ok");
}

// Each case changes one field of a valid publication, so a refusal can be put down to that field
// alone.
TEST_F(SharedTrackServerTest, RefusedPublicationsStoreNothing) {
  std::string idB = std::to_string(b["id"].get<long long>());
  std::string notTwoBlocks = levelData(engine::base64Encode("only one block"));
  // Every block is well-formed Base64, so the second "#" is the only thing wrong.
  std::string threeBlocks = levelData("QQ==#QQ==#QQ==");
  std::string notBase64Block = levelData("QQ==#not base64!");
  // One byte over the cap and made of a single letter, so it deflates to far less than its full
  // length.
  std::string bomb = levelData(std::string(SharedTrackLimits::kMaxLevelTextBytes + 1, 'A'));
  struct Case {
    const char* why;
    engine::OptionalFields change;
  };
  for (const Case& c : std::vector<Case>{
           {"another player", {{"player", idB}}},
           {"no player", {{"player", std::nullopt}}},
           {"slot past the count", {{"slot", "3"}}},
           {"negative slot", {{"slot", "-1"}}},
           {"class above ALL", {{"cls", "6"}}},
           {"biome", {{"stadium", "2"}}},
           {"track type", {{"tt", "-1"}}},
           {"empty name", {{"name", ""}}},
           {"comma", {{"name", "a,b"}}},
           {"equals", {{"name", "a=b"}}},
           {"path", {{"name", "../x"}}},
           {"own file", {{"name", "slots"}}},
           {"long name", {{"name", std::string(SharedTrackLimits::kMaxNameBytes + 1, 'n')}}},
           {"no data", {{"data", std::nullopt}}},
           {"data not Base64", {{"data", "%%%"}}},
           {"data not DEFLATE", {{"data", engine::base64Encode("plain")}}},
           {"one block", {{"data", notTwoBlocks}}},
           {"three blocks", {{"data", threeBlocks}}},
           {"block not Base64", {{"data", notBase64Block}}},
           {"inflates past the cap", {{"data", bomb}}},
           {"four tags", {{"tags", "a,b,c,d"}}},
           {"empty tag", {{"tags", "a,,c"}}},
           {"tag characters", {{"tags", "a b"}}},
           {"long tag", {{"tags", std::string(SharedTrackLimits::kMaxTagBytes + 1, 't')}}},
       }) {
    EXPECT_EQ(send(200, as(a, publication("0", c.change))), "error") << c.why;
  }
  // One look after the loop is enough: a track stored by any of the cases would show up here.
  EXPECT_TRUE(store->trackNames(a["id"].get<long long>()).empty());
  // The same publication with a valid change is accepted. Leaving out "tags" is allowed, and the
  // name may hold letters beyond ASCII.
  EXPECT_NE(send(200, as(a, publication("0", {{"name", "Трасса 2"}, {"tags", std::nullopt}}))), "error")
      << "letters of any script";
}

// A stored count above the maximum is cut to 10 at login, and the slot check follows the same
// limit: slot 9 passes, slot 10 does not.
TEST_F(SharedTrackServerTest, SlotCountIsCappedAtTen) {
  long long id = a["id"].get<long long>();
  store->setTrackSlots(id, 25);
  EXPECT_EQ(login("maker")["avail_maps"], 10);
  json again = login("maker");
  EXPECT_NE(send(200, as(again, publication("9"))), "error");
  EXPECT_EQ(send(200, as(again, publication("10"))), "error");
}

// All requests are sent as `b`. No track is published in this test, so the well-formed vote among
// the cases is refused because the slot is empty, not for a value out of range.
TEST_F(SharedTrackServerTest, PicksAndVotesRefuseValuesOutOfRange) {
  std::string idB = std::to_string(b["id"].get<long long>());
  struct Case {
    int code;
    engine::OptionalFields fields;
  };
  for (const Case& c : std::vector<Case>{
           {204, {{"owner", idA}, {"tt", "0"}, {"cls", "2"}}},  // another player's id
           {204, {{"owner", idB}, {"tt", "2"}, {"cls", "2"}}},
           {204, {{"owner", idB}, {"tt", "0"}, {"cls", "6"}}},
           {204, {{"owner", idB}, {"tt", "0"}, {"cls", "2"}, {"m", "top10"}}},
           {205, {{"owner", idA}, {"slot", "0"}, {"v", "1"}, {"vote", "0"}}},
           {205, {{"owner", idA}, {"slot", "0"}, {"v", "1"}, {"vote", "2"}}},
           {205, {{"owner", idA}, {"slot", "0"}, {"v", "1"}}},
           {205, {{"owner", idA}, {"slot", "0"}, {"v", "1"}, {"vote", "1"}}},  // no track there
           {202, {{"owner", "x"}, {"slot", "0"}}},
       }) {
    EXPECT_EQ(send(c.code, as(b, c.fields)), "error") << c.code;
  }
}
