// The share sheet's texts and the duel link of the track just driven.
#include "core/services/Sharing.h"

#include "core/localization/Localize.h"
#include "core/localization/LocalizeUtils.h"
#include "core/services/ServicesTestFixture.h"
#include "editor/sharing/DeepLinkBuilder.h"
#include "editor/sharing/ServerTrackLoader.h"
#include "editor/sharing/SharedTrackTestData.h"
#include "engine/runtime/Settings.h"
#include "engine/ui/Clipboard.h"
#include "race/run/TrackDataBus.h"

namespace {

class SharingTest : public ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    engine::Settings::global().set("shareLinkBase", "https://cargame.example");
    engine::ShareSheet::clear();
    Localize::Reset();
    LocalizeUtils::load(std::string_view("key;English\n"
                                         "share_duel_subject;Race me on {0}\n"
                                         "share_duel_body;Beat my time on {0}!\n"
                                         "plain_subject;Look\n"
                                         "plain_body;A track\n"),
                        false);
    ServerTrackLoader::ResetForTests();
    TrackDataBus::Instance().Clear();
  }
  void TearDown() override {
    Localize::Reset();
    ServicesTest::TearDown();
  }
};

TEST_F(SharingTest, ShareSheetGetsLocalizedTextsAndTheLink) {
  Sharing::ShareMessage({"https://l/map?c=x", "share_duel_subject", "share_duel_body", "Hill"});
  Sharing::ShareMessage({"https://l/map?c=y", "plain_subject", "plain_body", std::nullopt});
  const auto& shared = engine::ShareSheet::shared();
  ASSERT_EQ(shared.size(), 2u);
  EXPECT_EQ(shared[0].subject, "Race me on Hill");
  EXPECT_EQ(shared[0].body, "Beat my time on Hill!\nhttps://l/map?c=x");
  EXPECT_EQ(shared[0].mimeType, "text/plain");
  EXPECT_EQ(shared[1].subject, "Look");
  EXPECT_EQ(shared[1].body, "A track\nhttps://l/map?c=y");

  Sharing::ShareMessage({"", "plain_subject", "plain_body", std::nullopt});
  Sharing::ShareMessage({std::nullopt, "plain_subject", "plain_body", "x"});
  EXPECT_EQ(shared.size(), 2u);
  EXPECT_EQ(std::count(warnings.begin(), warnings.end(), "No containment available to share"), 2);
}

TEST_F(SharingTest, DuelLinkNamesTheSharedTracksOwnerOnlyForATrackFromTheServer) {
  ServerScript::PlayerID = 42;
  TrackData& run = TrackDataBus::Instance().Data;
  run.TrackID = 17;
  run.TrackLoaderCaller = TrackLoaderCaller::Menu;
  EXPECT_EQ(ShareDuel::BuildLink(), "https://cargame.example/duel?c=" + DeepLinkBuilder::EncodeDuel(42, 0, 17));

  struct Case {
    TrackLoaderCaller caller;
    bool fromServer;
    const char* owner;
    const char* slot;
    int wantOwner, wantTrack;
  };
  const Case cases[] = {
      {TrackLoaderCaller::CustomTracks, true, "1234", "3", 1234, 3},
      {TrackLoaderCaller::CustomTracks, false, "1234", "3", 0, 17},  // a duel link's built-in track
      {TrackLoaderCaller::Daily, false, "1234", "3", 0, 17},
      {TrackLoaderCaller::CustomTracks, true, "", "", 0, 17},        // no record: logged
  };
  for (const Case& c : cases) {
    ServerTrackLoader::ResetForTests();
    ServerTrackLoader::ServerTrackData record;
    record.Owner = c.owner;
    record.Slot = c.slot;
    record.TrackVersion = "1";
    record.TrackName = "Hill";
    if (*c.owner)
      ServerTrackLoader::LoadTrackFromServer(record, std::nullopt,
                                             SharedTrackText(BiomeType::Day, TrackType::Race, CarRatingLetter::C),
                                             ServerTrackLoader::LoadCause::Deeplink, true);
    run.TrackID = 17;
    run.TrackLoaderCaller = c.caller;
    run.IsTrackFromServer = c.fromServer;
    EXPECT_EQ(ShareDuel::BuildLink(),
              "https://cargame.example/duel?c=" + DeepLinkBuilder::EncodeDuel(42, c.wantOwner, c.wantTrack))
        << static_cast<int>(c.caller) << " " << c.fromServer << " '" << c.owner << "'";
  }
}

}  // namespace
