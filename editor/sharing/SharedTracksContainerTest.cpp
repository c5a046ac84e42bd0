// Other players' tracks from the menu: random and top-100 picks (204), a track by share code (202),
// the popups' modes, and the rating prompt with its vote (205), against a fake server.
#include "editor/sharing/SharedTracksContainer.h"

#include "core/localization/Localize.h"
#include "core/services/ServicesTestFixture.h"
#include "core/startup/LoadingScreen.h"
#include "core/ui/MessagePanel.h"
#include "core/ui/MessageYesNoPanel.h"
#include "editor/sharing/SharedTrackPopups.h"
#include "editor/sharing/SharedTrackTestData.h"
#include "progression/shop/CarIconInstaller.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "race/run/TrackDataBus.h"

namespace {

using engine::GameObject;

// Each test runs against freshly reset state. The loader, the rating track and the run record are
// static or singleton objects that outlive a test, so SetUp clears them by hand; a new static used
// by shared tracks needs its reset here too.
class SharedTracksContainerTest : public ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    ServerTrackLoader::ResetForTests();
    RateSharedTrack::RateSharedTrackDataBus::STD = {};
    TrackDataBus::Instance().Clear();
    // The expected owner "77" in the pick requests comes from here.
    ServerScript::PlayerID = 77;
    // The tests keep this pointer and edit the list through it after makeConfig, so the config has
    // to share the object rather than hold its own copy.
    cars = SharedTrackTestCars();
    makeConfig({cars});
    {
      engine::ConstructionScope scope;
      panel = &MessagePanel::Create(GameObject::create("MessagePanel"));
      dialog = &MessageYesNoPanel::Create(GameObject::create("MessageYesNoPanel"));
    }
    stc = &GameObject::create("SharedTracks").addComponent<SharedTracksContainer>();
    engine.runFrame();
  }
  // A reply for owner 1234, slot 3. The vote is pasted in as raw JSON, so "null" gives a null and
  // "-1" a number. The track text goes between quotes unescaped and therefore must hold no quote
  // or backslash.
  static std::string record(CarRatingLetter cls, const char* vote = "null") {
    return R"({"player":1234,"slot":3,"name":"Hill","pp_name":"Maker","v":2,"cls":)" +
           std::to_string(static_cast<int>(cls)) + R"(,"vote":)" + vote + R"(,"data":")" +
           SharedTrackText(BiomeType::Day, TrackType::Race, cls) + R"("})";
  }
  std::string shownPanel() const { return panel->_labelText ? panel->_labelText->text : ""; }
  // Panels are recognised by their label text, the first half of the pair, so two message types
  // with the same label could not be told apart.
  std::string panelOf(MessagePanel::MessageType type) const { return MessagePanel::GetLabel_Message(type).first; }
  // A live reference: a test that compares before and after must copy the values first.
  TrackData& run() { return TrackDataBus::Instance().Data; }

  std::shared_ptr<CarsContainer> cars;
  MessagePanel* panel = nullptr;
  MessageYesNoPanel* dialog = nullptr;
  SharedTracksContainer* stc = nullptr;
};

}  // namespace

TEST_F(SharedTracksContainerTest, RandomAndTopPicksStartTheTrackWithACarOfItsClass) {
  struct Case {
    bool top100;
    ServerTrackLoader::LoadCause cause;
  };
  for (Case c : {Case{false, ServerTrackLoader::LoadCause::TestSharedTrack},
                 Case{true, ServerTrackLoader::LoadCause::BestSharedTrack}}) {
    // The reply is queued before the launch, so it is the one that answers the 204.
    fake->push(engine::FakeReply::ok(record(CarRatingLetter::B)));
    if (c.top100)
      stc->LaunchTop100Tracks(TrackType::Drift, CarRatingLetter::B);
    else
      stc->LaunchRandomTrack(TrackType::Drift, CarRatingLetter::B);
    // The wire carries enum numbers: Drift is 1 and class B is 1. A top-100 pick differs from a
    // random one only by the extra "m" field.
    Fields expected{{"owner", "77"}, {"slot", "0"}, {"tt", "1"}, {"cls", "1"}};
    if (c.top100) expected["m"] = "top100";
    EXPECT_EQ(answered(204).back(), expected);
    EXPECT_EQ(ServerTrackLoader::GetLoadCause(), c.cause);
    // The id is owner times ten plus slot: 1234 * 10 + 3 = 12343.
    EXPECT_EQ(run().TrackID, 12343);
    EXPECT_EQ(run().TrackClass, CarRatingLetter::B);
    EXPECT_EQ(run().CarBus.Name, "CarB") << "a car of the track's letter";
    EXPECT_TRUE(logged("Loading random shared track 1234/3"));
    EXPECT_EQ(RateSharedTrack::RateSharedTrackDataBus::STD.Owner, "1234") << "offered for rating";
    EXPECT_EQ(RateSharedTrack::RateSharedTrackDataBus::STD.Vote, "") << "a null vote is no vote";
  }
}

TEST_F(SharedTracksContainerTest, FailedPicksShowTheirPanelOrOnlyTheErrorLine) {
  struct Case {
    bool top100;
    std::string reply;
    const char* panel;  // nullptr: no panel
  };
  const std::string noPlayer = R"({"slot":3,"name":"Hill","pp_name":"M","v":2,"vote":"","data":"x"})";
  // Two kinds of failure. An "empty" answer has a panel of its own for each pick. A reply without
  // "player", or with the first four characters of its track text overwritten, gets no panel. The
  // 8 is the length of the searched key text up to and including the opening quote of the value.
  for (const Case& c : std::vector<Case>{
           {false, R"({"err":"empty"})", "AllSharedTracksFinished"},
           {true, R"({"err":"empty"})", "BestSharedTrackNotFound"},
           {false, noPlayer, nullptr},
           {true, record(CarRatingLetter::C).replace(record(CarRatingLetter::C).find("\"data\":\"") + 8, 4, "!!!!"),
            nullptr},
       }) {
    panel->Close();
    // Cleared in each round so that the count of 1 below belongs to this case alone.
    errors.clear();
    // A copy, since run() refers to the record the launch would change.
    const TrackData before = run();
    fake->push(engine::FakeReply::ok(c.reply));
    if (c.top100)
      stc->LaunchTop100Tracks(TrackType::Race, CarRatingLetter::C);
    else
      stc->LaunchRandomTrack(TrackType::Race, CarRatingLetter::C);
    flush();
    const char* line = c.top100 ? "Failed to load top 100 tracks. Resp: " : "Failed to load random track. Resp: ";
    EXPECT_EQ(count(errors, line), 1) << c.reply;
    if (c.panel) {
      // Any name other than AllSharedTracksFinished falls to BestSharedTrackNotFound, so a case
      // with a third panel needs its own branch here.
      MessagePanel::MessageType type = std::string(c.panel) == "AllSharedTracksFinished"
                                           ? MessagePanel::MessageType::AllSharedTracksFinished
                                           : MessagePanel::MessageType::BestSharedTrackNotFound;
      EXPECT_EQ(shownPanel(), panelOf(type)) << c.reply;
    }
    EXPECT_EQ(run().TrackID, before.TrackID) << "nothing changed: " << c.reply;
    EXPECT_EQ(run().CarBus.Name, before.CarBus.Name) << c.reply;
  }
}

TEST_F(SharedTracksContainerTest, NoCarOfTheClassChangesNoRecord) {
  // Relies on the X car being the last one in SharedTrackTestCars.
  cars->Cars.pop_back();  // no X car
  const int before = run().TrackID;
  fake->push(engine::FakeReply::ok(record(CarRatingLetter::X)));
  stc->LaunchRandomTrack(TrackType::Race, CarRatingLetter::X);
  flush();
  EXPECT_EQ(shownPanel(), panelOf(MessagePanel::MessageType::NoCarOfThisClass));
  EXPECT_EQ(run().TrackID, before);
  // Both records are still as SetUp left them: the car is looked for before the track is stored as
  // the last one or offered for rating.
  EXPECT_EQ(ServerTrackLoader::GetLastSTD().Owner, "");
  EXPECT_EQ(RateSharedTrack::RateSharedTrackDataBus::STD.Owner, "");
}

TEST_F(SharedTracksContainerTest, ShareCodesFindTheirTrackOrTheNotFoundPanel) {
  fake->push(engine::FakeReply::ok(record(CarRatingLetter::C)));
  // A code is the track id in hexadecimal: 0x3037 is 12343, whose last decimal digit is the slot,
  // 3, and whose remaining digits are the owner, 1234.
  stc->LaunchSharedTrackByID("3037");
  EXPECT_EQ(answered(202).back(), (Fields{{"owner", "1234"}, {"slot", "3"}}));
  EXPECT_EQ(ServerTrackLoader::GetLoadCause(), ServerTrackLoader::LoadCause::FindTrack);
  EXPECT_EQ(run().TrackID, 12343);

  // Four ways not to parse: no digits, a letter beyond F, 2147483648, which is one more than a
  // signed 32-bit id can hold, and a character that is no digit at all.
  for (const char* code : {"", "G", "80000000", "30-37"}) {
    panel->Close();
    stc->LaunchSharedTrackByID(code);
    EXPECT_EQ(shownPanel(), panelOf(MessagePanel::MessageType::TrackNotFoundByID)) << code;
  }
  EXPECT_EQ(answered(202).size(), 1u) << "a code that does not parse sends nothing";

  panel->Close();
  // This code does parse. The id 5 has a single digit, which becomes the slot and leaves the owner
  // empty, so a request goes out and it is the reply that leads to the panel.
  stc->LaunchSharedTrackByID("5");
  flush();  // the fake's default "ok" is no track
  EXPECT_EQ(answered(202).back(), (Fields{{"owner", ""}, {"slot", "5"}}));
  EXPECT_EQ(shownPanel(), panelOf(MessagePanel::MessageType::TrackNotFoundByID));
}

TEST_F(SharedTracksContainerTest, TheRatingPromptVotesOnceAndCloseKeepsTheTrack) {
  fake->push(engine::FakeReply::ok(record(CarRatingLetter::C)));
  stc->LaunchRandomTrack(TrackType::Race, CarRatingLetter::C);
  flush();
  RateSharedTrack::Show();
  EXPECT_EQ(dialog->_yesBtnText->text, Localize::T("like"));
  // Closing is no answer: it sends no vote and leaves the track in place, unlike the yes button
  // below.
  dialog->_closeButton->onClick().invoke();
  EXPECT_EQ(RateSharedTrack::RateSharedTrackDataBus::STD.Owner, "1234") << "offered again next time";
  EXPECT_TRUE(answered(205).empty());

  RateSharedTrack::Show();
  dialog->_yesBtn->onClick().invoke();
  // The version sent is the "v" of the reply, so the vote names the version that was driven.
  EXPECT_EQ(answered(205), (std::vector<Fields>{{{"owner", "1234"}, {"slot", "3"}, {"v", "2"}, {"vote", "1"}}}));
  EXPECT_EQ(RateSharedTrack::RateSharedTrackDataBus::STD.Owner, "");
  RateSharedTrack::Show();
  EXPECT_FALSE(dialog->_canvas->enabled()) << "nothing left to rate";

  // A track voted on before is not offered.
  fake->push(engine::FakeReply::ok(record(CarRatingLetter::C, "-1")));
  // Here the reply carries a vote of -1, so the track is stored with a vote that is not empty, and
  // Show leaves the dialog closed.
  stc->LaunchRandomTrack(TrackType::Race, CarRatingLetter::C);
  flush();
  RateSharedTrack::Show();
  EXPECT_FALSE(dialog->_canvas->enabled());
}

TEST_F(SharedTracksContainerTest, PopupModesAndTheFindField) {
  auto& go = GameObject::create("TestTrackPopup");
  auto& popup = go.addComponent<TestTrackPopup>();
  popup._modeText = &GameObject::createChild(go, "Mode").addComponent<engine::Text>();
  popup._stc = stc;
  popup.Init(popup);
  EXPECT_EQ(popup._currTT, TrackType::Race) << "race at every start";
  EXPECT_EQ(popup._modeText->text, Localize::T("racing"));
  // With two modes, a step either way from Race lands on Drift, so the choice wraps at both ends.
  popup.ChangeMode(-1);
  EXPECT_EQ(popup._currTT, TrackType::Drift);
  EXPECT_EQ(popup._modeText->text, Localize::T("drift"));
  popup.ChangeMode(1);
  EXPECT_EQ(popup._currTT, TrackType::Race);
  popup.ChangeMode(1);
  EXPECT_EQ(popup._currTT, TrackType::Drift);
  // No track reply is queued, because only the fields of the request matter here.
  popup.LaunchTrack();
  EXPECT_EQ(answered(204).back().at("tt"), "1");
  EXPECT_EQ(answered(204).back().at("cls"), "0") << "no card: class C";
  // The car on the card gives the class of the pick.
  auto& card = GameObject::createChild(go, "CarCard").addComponent<CarIconInstaller>();
  popup._carIconInstaller = &card;
  // Installing the icon is what ties a car to the card; the popup takes the class from that car at
  // launch.
  card.InstallIcon(cars->Cars[1], false);  // class B
  popup.LaunchTrack();
  EXPECT_EQ(answered(204).back().at("cls"), "1");

  // The filter returns the character to keep it and 0 to drop it. It lets through letters such as
  // Z that no hexadecimal code has, so a typed code can still fail to parse.
  for (char32_t c : {U'a', U'Z', U'7'}) EXPECT_EQ(FindSharedTrackPopup::ValidateInput("", 0, c), c);
  for (char32_t c : {U' ', U'-', U'ж', U'#'}) EXPECT_EQ(FindSharedTrackPopup::ValidateInput("", 0, c), 0u);
  // The final pass takes the whole text and drops what the filter would refuse: the space, the
  // dash, the Cyrillic letter and the line break.
  EXPECT_EQ(FindSharedTrackPopup::ValidateFinalInput(" 30-3ж7\n"), "3037");
}

TEST_F(SharedTracksContainerTest, TheTopHundredPopupStaysHiddenWhenTheLoginTurnsItOff) {
  for (bool enabled : {false, true}) {
    LoadingScreen& screen = makeLoadingScreen();
    // Set before Init, which decides from it whether the popup is set up at all.
    screen.Top100Enabled = enabled;
    auto& go = GameObject::create("BestTrackPopup");
    auto& opener = GameObject::create("OpenBestTrackPopup");
    auto& popup = go.addComponent<BestTrackPopup>();
    popup._openPopupBtn = &opener;
    popup._stc = stc;
    popup.Init(popup);
    EXPECT_EQ(opener.activeSelf(), enabled);
    EXPECT_EQ(BestTrackPopup::Instance.get() == &popup, enabled) << "never set up while off";
    // -1 is the value of a popup that was never set up; setting it up moves it to 0.
    EXPECT_EQ(popup._currDir, enabled ? 0 : -1);
    // Destroyed at once, so the second round does not meet the popup or the loading screen of the
    // first.
    GameObject::destroyImmediate(&go);
    GameObject::destroyImmediate(&screen.gameObject());
  }
}
