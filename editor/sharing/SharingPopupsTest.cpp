// The track settings popup, the sharing popup and the tag picker against a fake server: publication
// (request 200) into a slot, re-upload, likes (206), the published track's fetch (202), break link
// (203), the settings-only save and the test-drive record a class change drops.
#include <filesystem>
#include <fstream>

#include "core/localization/Localize.h"
#include "core/services/ServicesTestFixture.h"
#include "core/ui/MessagePanel.h"
#include "core/ui/MessageYesNoPanel.h"
#include "editor/levels/ExampleGame_LoadSave.h"
#include "editor/levels/LE_LevelDatabase_Default.h"
#include "editor/levels/LevelBlocks.h"
#include "editor/sharing/DeepLinkBuilder.h"
#include "editor/sharing/EditSettingsPopup.h"
#include "editor/sharing/EditorTrackSharingPopup.h"
#include "editor/sharing/ServerTracksManager.h"
#include "editor/sharing/SharedTrackTestData.h"
#include "editor/sharing/SharedTracksContainer.h"
#include "editor/sharing/SharingLayout.h"
#include "editor/sharing/SlotsFile.h"
#include "editor/sharing/TagsManager.h"
#include "engine/codecs/Base64.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Settings.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Clipboard.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Unicode.h"
#include "race/run/TrackDataBus.h"

namespace {

using engine::GameObject;

// Every test starts with the popups built, three slots available and one stored, test-driven track
// "Hill" (Day, Race, class B). The fake server looks up each request by its requestCode in
// `replies`, so a test steers the outcome by changing that map before the request goes out. The
// tests then compare what was sent with what stayed behind: the slots file, the manager's
// _filledSlots and the popups' objects and labels.
class SharingPopupsTest : public ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    engine::Settings::global().set("shareLinkBase", "https://cargame.example");
    // The expected form fields, track ID and links below are built from this player number.
    ServerScript::PlayerID = 1234;
    // With three slots, 0 to 2, filling {0, 1, 2} leaves none free.
    stm().SetAvTracks(3);
    {
      engine::ConstructionScope scope;
      MessagePanel::Create(GameObject::create("MessagePanel"));
      MessageYesNoPanel::Create(GameObject::create("MessageYesNoPanel"));
    }
    auto& section = GameObject::create("Editor");
    auto& ui = GameObject::create("UI");
    auto& systems = GameObject::create("Systems");
    o = SharingLayout::Build(section, ui, systems);
    // Init takes the container that Build has just made, so it can only follow Build.
    o.settings->Init(*o.container);
    engine.runFrame();

    level = TrackReaderWriter::WriteTrack(SharedTrackText(BiomeType::Day, TrackType::Race, CarRatingLetter::B));
    writeTrack("Hill");
    // The map is read on each call, so replies set after SetUp count too. A code without an entry
    // gives nullopt, as 202 does in the tests that script no fetch.
    fake->setHandler([this](const engine::WebRequest& r) -> std::optional<engine::FakeReply> {
      std::string code;
      for (const auto& [k, v] : r.form)
        if (k == "requestCode") code = v;
      auto it = replies.find(code);
      if (it == replies.end()) return std::nullopt;
      return engine::FakeReply::ok(it->second);
    });
    replies["200"] = R"({"data":[{"v":"1"}]})";
    replies["203"] = "ok";
    replies["206"] = R"({"res":{"vote":"3"}})";
  }

  ServerTracksManager& stm() { return *ServerTracksManager::Get(); }
  // Stores a track the way the menu expects to find it: the level file, its name in the list of
  // saved names and, if `drove`, the "E_" record of a test drive. Without that record the share
  // button does not open the tag picker.
  void writeTrack(const std::string& name, bool drove = true) {
    std::ofstream(dataPath(name + ".txt")) << level;
    // The list is read in full before the next line truncates it, so the earlier names survive
    // when a second track is added.
    std::string names = engine::readTextFile(dataPath("_savedLevelFileNames.txt")).value_or("");
    std::ofstream(dataPath("_savedLevelFileNames.txt")) << names << name << "\n";
    if (drove) std::ofstream(dataPath("E_" + name + ".json")) << "{}";
  }
  // A new record always says Day, Race and class B. Opening a track again therefore starts from
  // these values, whatever an earlier step chose in the popup.
  LevelFile record(const std::string& name) {
    LevelFile f;
    f.Name = name;
    f.PathData = dataPath(name + ".txt");
    f.CustomTrackData = {BiomeType::Day, TrackType::Race};
    f.SafeCustomTrackData.CarRating = CarRatingLetter::B;
    return f;
  }
  void open(const std::string& name) { o.settings->SetUp(record(name), nullptr); }
  // The picker's tags chosen and continued: a difficulty and two more.
  void chooseTags() {
    flush();  // the settings are saved first
    engine.runFrames(3);
    ASSERT_TRUE(o.tags->IsOpen());
    for (const char* tag : {"tag_hard", "tag_loops", "tag_jumps"}) tagNamed(tag).SelectTag();
    // The continue button changes only in TagsManager::update, so a frame must pass between the
    // last tag and the check.
    engine.runFrame();
    ASSERT_TRUE(o.tags->_contBtn->interactable());
    // Runs the action set by OverrideContinue: the tags text goes to the waiting popup, then the
    // picker closes and forgets its selection.
    o.tags->_contBtn->onClick().invoke();
  }
  // Throws on an unknown tag, so a misspelt one stops the test instead of dereferencing null.
  TrackTagHolder& tagNamed(const std::string& tag) {
    for (TrackTagHolder* h : o.tagHolders)
      if (h->TAG == tag) return *h;
    throw std::runtime_error("no tag " + tag);
  }
  bool shows(const engine::Ptr<GameObject>& go) { return go && go->activeSelf(); }
  std::string text(const engine::Ptr<engine::Text>& t) { return t ? t->text : "<none>"; }
  // A missing file reads as empty, so "" stands for "nothing published" whether or not the file
  // exists.
  std::string slots() { return engine::readTextFile(dataPath("slots.txt")).value_or(""); }

  SharingLayout::Objects o;
  std::string level;
  std::map<std::string, std::string> replies;
};

}  // namespace

TEST_F(SharingPopupsTest, PublishingTakesTheLowestFreeSlotAndWritesItOnTheReply) {
  // Slot 0 is taken, which makes 1 the lowest free slot and the one this publication must pick.
  stm()._filledSlots = {0};
  open("Hill");
  EXPECT_TRUE(shows(o.settings->_shareObj));
  EXPECT_FALSE(shows(o.settings->_sharedSettObj));
  o.settings->OpenTagsSelector();
  chooseTags();
  EXPECT_EQ(stm().GetAvaliableSlot(), 2) << "slot 1 is held while the publication is out";
  EXPECT_EQ(slots(), "") << "no entry before the server took it";
  EXPECT_FALSE(o.sharing->Unlocked());

  // The reply arrives within this call, so what was checked above is the state while waiting. The
  // result holds the forms of all 200 requests of this test so far, which is why the second
  // publication below counts two.
  auto sent200 = answered(200);
  ASSERT_EQ(sent200.size(), 1u);
  // The whole form is compared, so a field too many fails as well as a missing one. "cls" is the
  // class as a number, 1 for B, and "data" is the text ReadTrack gives for the stored file.
  EXPECT_EQ(sent200[0], (Fields{{"player", "1234"},
                                {"slot", "1"},
                                {"name", "Hill"},
                                {"data", TrackReaderWriter::ReadTrack(dataPath("Hill.txt"))},
                                {"cls", "1"},
                                {"stadium", "1"},
                                {"tt", "0"},
                                {"tags", "tag_hard,tag_loops,tag_jumps"}}));
  EXPECT_EQ(slots(), "1=Hill,");
  EXPECT_EQ(stm()._filledSlots, (std::vector<int>{0, 1}));
  EXPECT_TRUE(o.sharing->Unlocked());
  EXPECT_EQ(text(o.sharing->_trackVersion), "1");
  // Player 1234 and slot 1 make 12341, which is 0x3035.
  EXPECT_EQ(text(o.sharing->_trackID), "3035") << "12341 in hexadecimal";
  EXPECT_EQ(o.sharing->_link, "https://cargame.example/map?c=0gQAAAEA");
  EXPECT_TRUE(loggedStart("Shared map Hill. Resp: "));
  EXPECT_FALSE(o.tags->IsOpen());
  o.sharing->CopyTrackID();
  EXPECT_EQ(engine::Clipboard::text(), "3035");
  o.sharing->CopyLink();
  EXPECT_EQ(engine::Clipboard::text(), "https://cargame.example/map?c=0gQAAAEA");

  // Published again: the same slot, no second entry and no second filled slot.
  o.sharing->Close();
  EXPECT_TRUE(shows(o.settings->_sharedSettObj)) << "the settings popup follows the slots file";
  o.settings->OpenTagsSelector();
  chooseTags();
  auto again = answered(200);
  ASSERT_EQ(again.size(), 2u);
  // Slots 0 and 1 are both filled by now, so a search for a free slot would give 2. Getting 1
  // shows that the slot came from the track's own entry in the slots file.
  EXPECT_EQ(again[1].at("slot"), "1");
  EXPECT_EQ(slots(), "1=Hill,");
  EXPECT_EQ(stm()._filledSlots, (std::vector<int>{0, 1}));
}

TEST_F(SharingPopupsTest, AFailedPublicationFreesItsNewSlotAndShowsNothingPublished) {
  // Four ways to fail: no JSON at all, "data" that is not an array, an empty array, and an element
  // without "v". Each round must leave the state as it found it, or the next one would start with
  // a slot held or with "Hill" already published.
  for (const char* reply : {"error", R"({"data":"no array"})", R"({"data":[]})", R"({"data":[{"x":1}]})"}) {
    replies["200"] = reply;
    // Cleared in each round, since exactly one error per failed reply is expected below.
    errors.clear();
    open("Hill");
    o.settings->OpenTagsSelector();
    chooseTags();
    flush();
    EXPECT_EQ(slots(), "") << reply;
    EXPECT_TRUE(stm()._filledSlots.empty()) << reply;
    EXPECT_FALSE(o.sharing->IsOpen()) << reply;
    EXPECT_TRUE(o.settings->IsOpen()) << reply;
    EXPECT_TRUE(shows(o.settings->_shareObj)) << reply;
    EXPECT_EQ(count(errors, "Failed to share custom track:"), 1) << reply;
  }
}

TEST_F(SharingPopupsTest, PublishingStopsWithoutFileSlotOrTestDrive) {
  // ShareMap is called directly here, past the tag picker, so that only its own checks can stop
  // the publication. All three slots are filled first.
  stm()._filledSlots = {0, 1, 2};
  open("Hill");
  o.settings->ShareMap("tag_easy,tag_loops,tag_speed");
  EXPECT_TRUE(logged("No avaliable slots"));
  stm()._filledSlots.clear();
  // "Gone" was never written by writeTrack. The slots are free again, so the missing file is what
  // stops this one.
  open("Gone");
  o.settings->ShareMap("tag_easy,tag_loops,tag_speed");
  EXPECT_TRUE(logged("Map file not found"));
  // Counts both attempts: neither sent anything.
  EXPECT_EQ(requestCount(), 0u);

  // Without a test drive the share button offers one instead of the tags.
  writeTrack("Fresh", false);
  open("Fresh");
  o.settings->OpenTagsSelector();
  flush();
  EXPECT_FALSE(o.tags->IsOpen());
  EXPECT_EQ(text(MessageYesNoPanel::Instance->_labelText),
            MessageYesNoPanel::GetLabel_Message(MessageYesNoPanel::MessageYesNoType::EditorTrackNotFinished).first);
}

TEST_F(SharingPopupsTest, AClassChangeDropsTheTestDriveBeforeTheShareButtonChecksIt) {
  open("Hill");
  o.settings->ChangeBiomeType(1);
  o.settings->OpenTagsSelector();
  flush();
  EXPECT_TRUE(std::filesystem::exists(dataPath("E_Hill.json"))) << "a biome change keeps the test drive";
  // Closed so that the IsOpen check at the end sees only what the second OpenTagsSelector did.
  o.tags->Close();
  // One step up from B is A. The record is looked at only after the share button was used, because
  // the settings are saved on that path before the test drive is checked.
  o.settings->ChangeCarRating(1);
  EXPECT_EQ(text(o.settings->_carRatingText), "A");
  o.settings->OpenTagsSelector();
  flush();
  EXPECT_FALSE(std::filesystem::exists(dataPath("E_Hill.json")));
  EXPECT_FALSE(o.tags->IsOpen()) << "the changed class needs a new test drive";
}

TEST_F(SharingPopupsTest, SettingsOnlySaveWritesTheStoredLevelWithoutASavedMessage) {
  open("Hill");
  // Biome has two values, so a step back from Day lands on Night. The class goes from B, 1, to C,
  // 0, without wrapping.
  o.settings->ChangeBiomeType(-1);
  o.settings->ChangeCarRating(-1);
  bool written = false;
  o.settings->ApplySettings([&](bool ok) { written = ok; });
  flush();
  engine.runFrames(3);
  EXPECT_TRUE(written);
  // Read back from the stored level and not from the popup, which would show the new choices even
  // if nothing had been saved. The first block holds biome and track type, the second the class.
  LevelBytes stored = ExampleGame_LoadSave::LoadCorName("Hill");
  ASSERT_TRUE(stored);
  auto custom = LE_LevelDatabase_Default::LoadCustomData(stored->first);
  ASSERT_TRUE(custom);
  EXPECT_EQ(custom->BiomeType, BiomeType::Night);
  // The track type was not touched and must survive the save.
  EXPECT_EQ(custom->TrackType, TrackType::Race);
  EXPECT_EQ(LE_LevelDatabase_Default::LoadSafeCustomData(stored->second).CarRating, CarRatingLetter::C);
  EXPECT_FALSE(MessagePanel::Instance->_canvas->enabled()) << "no LevelSaved panel from the menu";
  EXPECT_EQ(TrackDataBus::Instance().Data.CustomData.BiomeType, BiomeType::Night);
}

TEST_F(SharingPopupsTest, OpeningAPublishedTrackFetchesItsVersionLikesAndDifference) {
  // The entry is written before the popup opens, because the popup decides from the slots file
  // which of its two objects to show.
  SlotsFile::AppendToFile(2, "Hill");
  for (bool edited : {false, true}) {
    // In the first round the server holds the same text as the local file, in the second a
    // different one. Only the comparison of the two texts can then explain a change of the
    // re-upload button. The version comes as a number here and as a string in the 200 reply; both
    // end up as plain text in the label.
    replies["202"] = engine::jsonDump(engine::Json{
        {"data", edited ? DataUtils::Deflate("an older version") : TrackReaderWriter::ReadTrack(dataPath("Hill.txt"))},
        {"v", 4},
        {"name", "Hill"}});
    open("Hill");
    EXPECT_TRUE(shows(o.settings->_sharedSettObj));
    o.settings->OpenSharedMap();
    auto fetched = answered(202);
    ASSERT_FALSE(fetched.empty());
    // The last request counts, since the forms of both rounds pile up. Slot 2 comes from the slots
    // file, and the owner is the player.
    EXPECT_EQ(fetched.back(), (Fields{{"slot", "2"}, {"owner", "1234"}}));
    EXPECT_EQ(answered(206).back(), (Fields{{"slot", "2"}}));
    EXPECT_TRUE(o.sharing->Unlocked());
    EXPECT_EQ(text(o.sharing->_trackVersion), "4");
    EXPECT_EQ(text(o.sharing->_trackAcccess), "3");
    EXPECT_EQ(o.sharing->_reuploadBtn->gameObject().activeSelf(), edited) << "re-upload only for a changed track";
    o.sharing->Close();
  }
  // Failed likes show as "0" and are logged.
  replies["206"] = "error";
  open("Hill");
  o.settings->OpenSharedMap();
  flush();
  EXPECT_EQ(text(o.sharing->_trackAcccess), "0");
  EXPECT_TRUE(logged("Couldnt load track likes"));
}

TEST_F(SharingPopupsTest, ReuploadSendsNewTagsOnlyWhenChosen) {
  SlotsFile::AppendToFile(1, "Hill");
  open("Hill");
  o.settings->OpenSharedMap();
  // No 202 reply is scripted in this test, so the re-upload below has to work without a fetched
  // track.
  flush();
  // Reupload asks first and sends only after the yes button. The lambda gives back the form of the
  // newest 200 request.
  auto reupload = [&] {
    o.settings->Reupload();
    MessageYesNoPanel::Instance->_yesBtn->onClick().invoke();
    return answered(200).back();
  };
  Fields plain = reupload();
  EXPECT_EQ(plain.count("tags"), 0u) << "no new tags, no \"tags\"";
  EXPECT_EQ(plain.at("slot"), "1");
  o.sharing->SelectNewTags();
  // Continuing the picker here only stores the tags in NewTagsStr and leaves the sharing popup
  // open; they go out with the next re-upload.
  chooseTags();
  EXPECT_TRUE(o.sharing->IsOpen());
  EXPECT_EQ(o.sharing->NewTagsStr, "tag_hard,tag_loops,tag_jumps");
  EXPECT_EQ(reupload().at("tags"), "tag_hard,tag_loops,tag_jumps");
  EXPECT_EQ(slots(), "1=Hill,") << "a re-upload leaves the slots file";
}

TEST_F(SharingPopupsTest, BreakLinkFreesTheSlotOnlyOnOk) {
  SlotsFile::AppendToFile(0, "Loop");
  SlotsFile::AppendToFile(1, "Hill");
  // Set by hand to agree with the two entries, so that freeing slot 1 can be seen in
  // GetAvaliableSlot.
  stm()._filledSlots = {0, 1};
  replies["203"] = "error";
  open("Hill");
  o.settings->OpenSharedMap();
  flush();
  o.sharing->BreakLink();
  EXPECT_EQ(answered(203).back(), (Fields{{"player", "1234"}, {"slot", "1"}}));
  EXPECT_EQ(slots(), "0=Loop,1=Hill,") << "the server kept it: still published";
  EXPECT_TRUE(shows(o.settings->_sharedSettObj));

  replies["203"] = "ok";
  o.settings->OpenSharedMap();
  flush();
  o.sharing->BreakLink();
  flush();
  EXPECT_TRUE(logged("Track link broke"));
  EXPECT_EQ(slots(), "0=Loop,");
  // "Loop" still holds 0, so the lowest free slot is the one just given back.
  EXPECT_EQ(stm().GetAvaliableSlot(), 1);
  EXPECT_TRUE(shows(o.settings->_shareObj)) << "the open popup is set up again";

  errors.clear();
  o.settings->DeleteTrackOnServer();
  EXPECT_TRUE(logged("Map not shared"));
  // The two requests are the refused one and the accepted one from above.
  EXPECT_EQ(answered(203).size(), 2u) << "nothing sent for a track that is not published";
}

TEST_F(SharingPopupsTest, TagRulesAndTheContinueGate) {
  o.tags->Open();
  using S = TagSelectionState;
  struct Step {
    const char* tag;
    S state;
    bool canContinue;
  };
  // The steps build on one another. After "tag_jumps" the picker holds hard, loops and jumps and
  // can continue; after the last step easy and jumps are left. A refused tag gives NotSelected and
  // changes nothing, so "tag_speed" does not close the gate.
  for (const Step& s : std::vector<Step>{{"tag_loops", S::Selected, false},
                                         {"tag_hard", S::Selected, false},     // a difficulty and one more
                                         {"tag_easy", S::NotSelected, false},  // another difficulty: nothing
                                         {"tag_jumps", S::Selected, true},
                                         {"tag_speed", S::NotSelected, true},  // the limit of two
                                         {"tag_hard", S::Unselect, false},     // two more, no difficulty
                                         {"tag_easy", S::Selected, true},
                                         {"tag_loops", S::Unselect, false}}) {
    TrackTagHolder& h = tagNamed(s.tag);
    // The two calls of TrackTagHolder::SelectTag are made by hand, because that method does not
    // return the state.
    S state = o.tags->SelectTag(h);
    h.ExecuteStateScenarios(state);
    EXPECT_EQ(state, s.state) << s.tag;
    EXPECT_EQ(o.tags->CanContinue(), s.canContinue) << s.tag;
    EXPECT_EQ(h.Selection->activeSelf(), h.IsSelected()) << s.tag;
  }
  EXPECT_EQ(o.tags->CollectTags(), "tag_easy,tag_jumps");
  bool closed = false;
  // Set just before Close, which runs it after the selection is cleared.
  o.tags->OnClose = [&] { closed = true; };
  o.tags->Close();
  EXPECT_TRUE(closed);
  EXPECT_FALSE(o.tags->IsOpen());
  for (TrackTagHolder* h : o.tagHolders) EXPECT_FALSE(h->IsSelected()) << h->TAG;
  EXPECT_EQ(o.tags->CollectTags(), "");
  EXPECT_EQ(text(tagNamed("tag_hard")._label), "#" + engine::ui::toUpper(Localize::T("tag_hard")));
}

TEST_F(SharingPopupsTest, TheSettingsOnlySaveKeepsTheTrackIcon) {
  // Builds the level from its two blocks so that the meta block surely has an icon, and puts it in
  // place of the "Hill" written by SetUp.
  LevelBlocks::DataBlock data;
  data.customData = R"({"BiomeType":1,"TrackType":0})";
  LevelBlocks::MetaBlock meta;
  meta.icon = engine::Texture2D::create(4, 4)->encodeToPNG();
  meta.safeCustomData = R"({"CarRating":1})";
  meta.hasSafeCustomData = true;
  // A stored level is the base64 of the data block, "#", and the base64 of the meta block. It must
  // be written before open, so that the popup works on this text.
  std::ofstream(dataPath("Hill.txt")) << engine::base64Encode(engine::ByteView(LevelBlocks::writeData(data))) + "#" +
                                             engine::base64Encode(engine::ByteView(LevelBlocks::writeMeta(meta)));
  open("Hill");
  // Biome is kept in the data block and the icon in the meta block, so a save that built the meta
  // block anew would lose the icon.
  o.settings->ChangeBiomeType(1);
  bool written = false;
  o.settings->ApplySettings([&](bool ok) { written = ok; });
  flush();
  engine.runFrames(3);
  ASSERT_TRUE(written);
  LevelBytes stored = ExampleGame_LoadSave::LoadCorName("Hill");
  ASSERT_TRUE(stored);
  EXPECT_FALSE(LevelBlocks::readMeta(stored->second).block.icon.empty()) << "the icon stays with the track";
}
