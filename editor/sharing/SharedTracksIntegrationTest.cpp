// Shared tracks through the real client and popups against the gameserver executable on loopback: one
// player publishes, another finds the track by its code, starts it and likes it; the picks run out, the
// maker sees the like, breaks the link, and the code finds nothing any more. A large track comes back
// byte-equal, and values the server refuses are refused.
#include <chrono>
#include <fstream>
#include <thread>

#include "core/startup/GameTestFixture.h"
#include "core/ui/MessagePanel.h"
#include "core/ui/MessageYesNoPanel.h"
#include "editor/levels/ExampleGame_LoadSave.h"
#include "editor/levels/LevelBlocks.h"
#include "editor/sharing/DeepLinkBuilder.h"
#include "editor/sharing/EditSettingsPopup.h"
#include "editor/sharing/EditorTrackSharingPopup.h"
#include "editor/sharing/ServerTracksManager.h"
#include "editor/sharing/SharedTrackTestData.h"
#include "editor/sharing/SharedTracksContainer.h"
#include "editor/sharing/SharingLayout.h"
#include "editor/sharing/SlotsFile.h"
#include "engine/codecs/Json.h"
#include "engine/runtime/Settings.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/web/CurlTransport.h"
#include "race/run/TrackDataBus.h"
#include "server/testing/GameServerProcess.h"

namespace {

using engine::GameObject;

// One client plays both people: the accounts take turns through as(), while the files in the data
// folder and the run record stay shared between them. Replies come over a real connection, so a
// test waits for a visible effect of each step before it goes on.
class SharedTracksIntegrationTest : public GameTest {
 protected:
  // An id of 0 means the login failed, which is why the tests assert that it is greater than 0.
  struct Account {
    int id = 0;
    std::string token;
    int slots = 0;
  };

  void SetUp() override {
    GameTest::SetUp();
    ASSERT_TRUE(gs.start());
    // Replaces the transport with one that really sends, before the client is made.
    engine::WebModule::current().setTransport(std::make_shared<engine::CurlTransport>());
    engine::Settings::global().set("shareLinkBase", "https://cargame.example");
    makeClient();
    // The address and the signing phrase file both come from the started server process, so client
    // and server work with the same phrase.
    client->phpServer = gs.baseUrl();
    client->signingPhraseFile = gs.phrasePath;
    makeConfig({SharedTrackTestCars()});
    {
      engine::ConstructionScope scope;
      panel = &MessagePanel::Create(GameObject::create("MessagePanel"));
      dialog = &MessageYesNoPanel::Create(GameObject::create("MessageYesNoPanel"));
    }
    auto& section = GameObject::create("Editor");
    auto& ui = GameObject::create("UI");
    auto& systems = GameObject::create("Systems");
    o = SharingLayout::Build(section, ui, systems);
    // Build only creates and wires the popups; the settings popup still needs this call to get the
    // container.
    o.settings->Init(*o.container);
    engine.runFrame();
    ServerTrackLoader::ResetForTests();
    RateSharedTrack::RateSharedTrackDataBus::STD = {};
  }

  // Both parts are needed: a request can sit in the queue while none is waiting for its answer.
  bool idle() { return !client->waitingForAnswer && client->_sheduled.empty(); }
  // Logs in with request 1 and makes the account the current one. When the reply is no JSON or has
  // no id, it returns the empty account and the previous player stays current. After several
  // logins the last one is active.
  Account login(const std::string& uid) {
    auto j = engine::parseJson(send(1, ServerFields{{"uid", uid}, {"v", "1.0.0"}, {"pt", "11"}}));
    Account a;
    if (!j || !j->contains("id")) return a;
    a.id = (*j)["id"].get<int>();
    a.token = (*j)["token"].get<std::string>();
    a.slots = (*j)["avail_maps"].get<int>();
    as(a);
    return a;
  }
  // Id, token and slot count have to change together, or requests would mix one player's id with
  // another's token. Files such as slots.txt are not switched.
  void as(const Account& a) {
    ServerScript::PlayerID = a.id;
    client->secret_token = a.token;
    ServerTracksManager::Get()->SetAvTracks(a.slots);
  }
  // Writes the level text, the name in the list of saved levels and an empty settings object. The
  // list is opened for appending, so tracks written earlier stay in it.
  void writeTrack(const std::string& name, const std::string& level) {
    std::ofstream(dataPath(name + ".txt")) << level;
    std::ofstream(dataPath("_savedLevelFileNames.txt"), std::ios::app) << name << "\n";
    std::ofstream(dataPath("E_" + name + ".json")) << "{}";
  }
  // Describes a track written by writeTrack. Day, Race and B agree with the text used in the first
  // test; a track with other content must have these fields changed, as the large one does.
  LevelFile record(const std::string& name) {
    LevelFile f;
    f.Name = name;
    f.PathData = dataPath(name + ".txt");
    f.CustomTrackData = {BiomeType::Day, TrackType::Race};
    f.SafeCustomTrackData.CarRating = CarRatingLetter::B;
    return f;
  }
  std::string shownPanel() const { return panel->_labelText ? panel->_labelText->text : ""; }
  std::string panelOf(MessagePanel::MessageType type) const { return MessagePanel::GetLabel_Message(type).first; }

  server::testing::GameServerProcess gs{GAMESERVER_PATH};
  SharingLayout::Objects o;
  MessagePanel* panel = nullptr;
  MessageYesNoPanel* dialog = nullptr;
};

}  // namespace

TEST_F(SharedTracksIntegrationTest, PublishFindLikeAndBreakTheLink) {
  // WriteTrack turns the track text, the form that is sent, into the level text, the form that is
  // kept on disk.
  const std::string level =
      TrackReaderWriter::WriteTrack(SharedTrackText(BiomeType::Day, TrackType::Race, CarRatingLetter::B));
  Account maker = login("maker-device");
  Account driver = login("driver-device");
  ASSERT_GT(maker.id, 0);
  ASSERT_GT(driver.id, 0);
  // Three slots, numbered 0 to 2.
  EXPECT_EQ(maker.slots, 3);

  // The maker publishes Hill into the first slot.
  as(maker);
  writeTrack("Hill", level);
  o.settings->SetUp(record("Hill"), nullptr);
  o.settings->ShareMap("tag_easy,tag_loops,tag_jumps");
  ASSERT_TRUE(waitFor([&] { return o.sharing->Unlocked(); }));
  EXPECT_EQ(o.sharing->_trackVersion->text, "1");
  // An entry is slot, equals sign, name, comma. Those two separators are the characters the server
  // refuses in a name in the next test.
  EXPECT_EQ(engine::readTextFile(dataPath("slots.txt")), "0=Hill,");
  const std::string code = DeepLinkBuilder::ShareCode(maker.id, 0).value();
  EXPECT_EQ(o.sharing->_trackID->text, code);
  o.sharing->Close();

  // The driver finds it by its code and starts it with a car of its class.
  as(driver);
  o.container->LaunchSharedTrackByID(code);
  // The last track's owner changes only once the reply has been turned into a run, so the checks
  // below do not read the old record.
  ASSERT_TRUE(waitFor([&] { return ServerTrackLoader::GetLastSTD().Owner == std::to_string(maker.id); }));
  const TrackData& run = TrackDataBus::Instance().Data;
  // Owner times ten plus slot, and the slot is 0.
  EXPECT_EQ(run.TrackID, maker.id * 10);
  EXPECT_EQ(run.TrackName, "Hill");
  EXPECT_EQ(run.SafeCustomData.CarRating, CarRatingLetter::B);
  EXPECT_EQ(run.CarBus.Name, "CarB");
  EXPECT_EQ(ServerTrackLoader::GetLoadCause(), ServerTrackLoader::LoadCause::FindTrack);

  // After the run: the like; a second vote is refused.
  ServerTrackLoader::ServerTrackData rated = RateSharedTrack::RateSharedTrackDataBus::STD;
  // The fields were copied because the like empties the shared record, and the second vote below
  // still needs them.
  ASSERT_EQ(rated.Owner, std::to_string(maker.id));
  RateSharedTrack::Show();
  dialog->_yesBtn->onClick().invoke();
  // The first vote must have been answered before the second is sent by hand, or the refusal would
  // prove nothing.
  ASSERT_TRUE(waitFor([&] { return idle(); }));
  EXPECT_EQ(
      send(205, ServerFields{{"owner", rated.Owner}, {"slot", rated.Slot}, {"v", rated.TrackVersion}, {"vote", "1"}}),
      "error");

  // Nothing left to pick for the driver: the only track is voted on.
  o.container->LaunchRandomTrack(TrackType::Race, CarRatingLetter::B);
  ASSERT_TRUE(waitFor([&] { return shownPanel() == panelOf(MessagePanel::MessageType::AllSharedTracksFinished); }));
  o.container->LaunchTop100Tracks(TrackType::Race, CarRatingLetter::B);
  // The two picks end in different panels, so this wait cannot be met by the panel the random pick
  // left behind.
  ASSERT_TRUE(waitFor([&] { return shownPanel() == panelOf(MessagePanel::MessageType::BestSharedTrackNotFound); }));

  // The maker's sharing popup shows the like, then the link breaks.
  as(maker);
  o.settings->SetUp(record("Hill"), nullptr);
  o.settings->OpenSharedMap();
  // Waits for the count as well as the unlocking, because the like reaches the label only with the
  // server's answer.
  ASSERT_TRUE(waitFor([&] { return o.sharing->Unlocked() && o.sharing->_trackAcccess->text == "1"; }));
  EXPECT_FALSE(o.sharing->_reuploadBtn->gameObject().activeSelf()) << "the published track is unchanged";
  o.sharing->BreakLink();
  // An optional without a value does not equal an empty string, so the file has to be there and be
  // empty.
  ASSERT_TRUE(waitFor([&] { return engine::readTextFile(dataPath("slots.txt")) == ""; }));
  // Slot 0 is free again and can be published into.
  EXPECT_EQ(ServerTracksManager::Get()->GetAvaliableSlot(), 0);
  EXPECT_TRUE(o.settings->_shareObj->activeSelf());

  as(driver);
  panel->Close();
  o.container->LaunchSharedTrackByID(code);
  ASSERT_TRUE(waitFor([&] { return shownPanel() == panelOf(MessagePanel::MessageType::TrackNotFoundByID); }));
}

TEST_F(SharedTracksIntegrationTest, ALargeTrackComesBackByteEqualAndRefusedValuesStoreNothing) {
  LevelBlocks::DataBlock data;
  data.customData = R"({"BiomeType":0,"TrackType":1})";
  // The objects lie on a grid of 50 to a row, ten units apart. Integer division gives the row: i =
  // 123 has uid 124, resource Road_4, x = 23 * 10 = 230 and z = 2 * 10 = 20.
  for (int i = 0; i < 2000; ++i) {
    LevelBlocks::ObjectRecord r;
    r.uid = i + 1;
    r.resourcePath = "Objects/Road/Road_" + std::to_string(i % 7);
    r.position = {static_cast<float>(i % 50) * 10, 0, static_cast<float>(i / 50) * 10};
    data.objects.push_back(r);
  }
  LevelBlocks::MetaBlock meta;
  meta.safeCustomData = R"({"CarRating":3})";
  meta.hasSafeCustomData = true;
  // The level text is two base64 parts joined by a hash sign, which base64 itself does not use, so
  // the split is unambiguous.
  const std::string level = engine::base64Encode(engine::ByteView(LevelBlocks::writeData(data))) + "#" +
                            engine::base64Encode(engine::ByteView(LevelBlocks::writeMeta(meta)));
  Account maker = login("big-maker");
  writeTrack("Big", level);
  LevelFile big = record("Big");
  // Replaces the Day, Race and B that record() fills in, so that the description goes with the
  // blocks built above.
  big.CustomTrackData = {BiomeType::Night, TrackType::Drift};
  big.SafeCustomTrackData.CarRating = CarRatingLetter::S;
  o.settings->SetUp(big, nullptr);
  o.settings->ShareMap("tag_hard,tag_speed,tag_scenic");
  ASSERT_TRUE(waitFor([&] { return o.sharing->Unlocked(); }));
  const std::string sent = TrackReaderWriter::ReadTrack(dataPath("Big.txt"));
  // Guards the test itself: should the blocks ever pack much smaller, the transfer would no longer
  // be a large one.
  EXPECT_GT(sent.size(), 8000u) << "a form far above 8 KiB";
  // Fetched with a plain request instead of the popup, so the raw reply can be compared before any
  // loader touches it.
  auto fetched = engine::parseJson(send(202, ServerFields{{"owner", std::to_string(maker.id)}, {"slot", "0"}}));
  ASSERT_TRUE(fetched && fetched->is_object());
  EXPECT_EQ((*fetched)["data"].get<std::string>(), sent);
  // WriteTrack undoes ReadTrack, so the fetched text must give back the exact file that was
  // published.
  EXPECT_EQ(TrackReaderWriter::WriteTrack((*fetched)["data"].get<std::string>()),
            engine::readTextFile(dataPath("Big.txt")).value())
      << "the level text back byte-equal";
  EXPECT_EQ((*fetched)["cls"], 3);

  const std::string id = std::to_string(maker.id);
  struct Case {
    const char* why;
    ServerFields fields;
  };
  // A complete form for the unused slot 1. It is not sent as it stands, so slot 1 can fill only if
  // one of the altered forms is accepted.
  ServerFields good{{"player", id}, {"slot", "1"},    {"name", "Ok"}, {"data", sent},
                    {"cls", "3"},   {"stadium", "0"}, {"tt", "1"}};
  // Changes one field of a copy, so a refusal can be put down to that field. A key the form lacks,
  // such as "tags", is added.
  auto with = [&](const char* key, std::optional<std::string> value) {
    ServerFields f = good;
    f[key] = std::move(value);
    return f;
  };
  // Slot 3 is the first one past an account with three slots; the case for another player uses the
  // next id with this account's token.
  for (const Case& c : std::vector<Case>{{"another player", with("player", std::to_string(maker.id + 1))},
                                         {"slot past the count", with("slot", "3")},
                                         {"class", with("cls", "9")},
                                         {"biome", with("stadium", "5")},
                                         {"type", with("tt", "2")},
                                         {"comma in the name", with("name", "a,b")},
                                         {"equals in the name", with("name", "a=b")},
                                         {"data", with("data", "bm90IGEgdHJhY2s=")},
                                         {"tags", with("tags", "a,b,c,d")}}) {
    EXPECT_EQ(send(200, c.fields), "error") << c.why;
  }
  // Asked after all the refusals, since an "error" answer alone would not show that nothing was
  // written.
  EXPECT_EQ(send(202, ServerFields{{"owner", id}, {"slot", "1"}}), "error") << "nothing stored in slot 1";
}
