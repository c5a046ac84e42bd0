/*
 * Checks the two-line run title and the shortened prices. The fixture supplies three cups and a
 * small text table, then empties the run record and the loader's shared-track state, which are
 * static and would carry over between tests. Title tests write to that record, or let the loader
 * fill it, and then ask for the names. The price test needs none of this and runs without the
 * fixture.
 */
#include "progression/career/NamesRetriever.h"

#include "core/config/LocalLevelsContainer.h"
#include "core/localization/Localize.h"
#include "core/localization/LocalizeUtils.h"
#include "core/startup/GameTestFixture.h"
#include "editor/sharing/ServerTrackLoader.h"
#include "editor/sharing/SharedTrackTestData.h"
#include "race/run/TrackDataBus.h"

namespace {

class NamesRetrieverTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    auto levels = std::make_shared<LocalLevelsContainer>();
    // The order matters: "CUP_2" sits at index 2 and so finds the text under "career_cup[2]".
    for (const char* name : {"TUTORIAL", "CUP_1", "CUP_2"}) {
      LevelsList cup;
      cup.Name = name;
      levels->LevelsLists.push_back(cup);
    }
    makeConfig({levels});
    Localize::Reset();
    LocalizeUtils::load(std::string_view("Key;English\ncareer_cup[0];Tutorial\ncareer_cup[1];Cup one\n"
                                         "career_cup[2];Cup two\ncustom_tracks;Custom tracks\nfast_race;Fast race\n"
                                         "fast_drift;Fast drift"),
                        false);
    TrackDataBus::Instance().Clear();
    ServerTrackLoader::ResetForTests();
  }
  // Texts and loader state are put back before the base teardown, so later tests do not see this
  // table.
  void TearDown() override {
    Localize::Reset();
    ServerTrackLoader::ResetForTests();
    GameTest::TearDown();
  }
};

}  // namespace

TEST_F(NamesRetrieverTest, TheRunsTitleFollowsWhereItWasLaunchedFrom) {
  // The last row casts 9, a value outside the handled launch sources, to show that the list name
  // then stays empty. The drift and race rows differ just in track type, which is read for daily
  // runs.
  struct Case {
    TrackLoaderCaller loader;
    MenuCaller menu;
    TrackType type;
    const char* list;
  } cases[] = {
      {TrackLoaderCaller::Menu, MenuCaller::Carrier, TrackType::Race, "CUP TWO"},
      {TrackLoaderCaller::Menu, MenuCaller::Editor, TrackType::Race, "CUSTOM TRACKS"},
      {TrackLoaderCaller::CustomTracks, MenuCaller::Carrier, TrackType::Race, "CUP TWO"},  // a duel on a built-in track
      {TrackLoaderCaller::Editor, MenuCaller::Editor, TrackType::Race, "CUSTOM TRACKS"},
      {TrackLoaderCaller::Daily, MenuCaller::Carrier, TrackType::Race, "FAST RACE"},
      {TrackLoaderCaller::Daily, MenuCaller::Carrier, TrackType::Drift, "FAST DRIFT"},
      {static_cast<TrackLoaderCaller>(9), MenuCaller::Carrier, TrackType::Race, ""},
  };
  // A reference to the shared record, so each assignment below is what the next title call reads.
  TrackData& run = TrackDataBus::Instance().Data;
  run.TrackName = "Canyon";
  run.TrackListName = "CUP_2";
  for (const auto& c : cases) {
    run.TrackLoaderCaller = c.loader;
    run.TrackMenuCaller = c.menu;
    run.CustomData.TrackType = c.type;
    auto names = NamesRetriever::GetTrack_TListNames();
    EXPECT_EQ(names[0], "Canyon");
    EXPECT_EQ(names[1], c.list) << static_cast<int>(c.loader) << " " << static_cast<int>(c.menu);
  }
  run.TrackListName = "NO_SUCH_CUP";
  run.TrackLoaderCaller = TrackLoaderCaller::Menu;
  run.TrackMenuCaller = MenuCaller::Carrier;
  EXPECT_EQ(NamesRetriever::GetTrack_TListNames()[1], "") << "an unknown cup has no title";
}

TEST_F(NamesRetrieverTest, ASharedTrackFromTheServerIsTitledByItsShareCode) {
  ServerTrackLoader::ServerTrackData track;
  track.TrackName = "Loop";
  track.Owner = "57";
  track.Slot = "3";
  track.TrackVersion = "1";
  // The track goes in through the loader, so the record's server flag and the data behind
  // `GetLastSTD` are set together, as the title code needs both.
  ServerTrackLoader::LoadTrackFromServer(track, std::nullopt, SharedTrackText(BiomeType::Day, TrackType::Race, CarRatingLetter::B),
                                         ServerTrackLoader::LoadCause::FindTrack, false);
  TrackData& run = TrackDataBus::Instance().Data;
  // Without this flag the title would come from the menu branch and the checks below would test
  // the wrong path.
  ASSERT_TRUE(run.IsTrackFromServer);
  auto names = NamesRetriever::GetTrack_TListNames();
  EXPECT_EQ(names[0], "ID:23D") << "573 in hexadecimal";
  EXPECT_EQ(names[1], "CUSTOM TRACKS");
}

// Price tags: plain below 10000, else in thousands, millions, billions or trillions with at most two
// decimals.
namespace {

// The rows sit on the edges: 9999 stays plain while 10000 becomes "10K". 12345 and 10005 give
// 12.345 and 10.005, whose last 5 rounds up to 12.35 and 10.01. The final row shows that thousands
// of trillions get no further suffix.
TEST(NamesRetriever, ShortensNumbersOfPriceTags) {
  struct Case {
    long long number;
    const char* shown;
  } cases[] = {
      {0, "0"},           {-20000, "-20000"},   {9999, "9999"},        {10000, "10K"},
      {12500, "12.5K"},   {12340, "12.34K"},    {12345, "12.35K"},     {10005, "10.01K"},    {999990, "999.99K"},   {1000000, "1M"},
      {2000000, "2M"},    {1250000000, "1.25B"}, {3000000000000, "3T"}, {5000000000000000, "5000T"},
  };
  for (const auto& c : cases) EXPECT_EQ(NamesRetriever::ShortenNumber(c.number), c.shown) << c.number;
}

}  // namespace
