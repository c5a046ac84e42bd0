// The finish screen on the fixed-step clock with the fake transport: the tutorial's short-cut, rows and
// place, medals and the cup's count, the reward cards (deal, credits, flips, doubling, clearing), the
// next-track buttons of each launcher and their actions.
#include "race/screens/FinishScreen.h"

#include <fstream>

#include "core/config/LocalLevelsContainer.h"
#include "core/config/RewardsContainer.h"
#include "core/profile/PlayerWallet.h"
#include "core/server/ServerPrefs.h"
#include "core/services/AdsCaller.h"
#include "core/services/AdsManager.h"
#include "core/services/TermsAndPrivacyPolicyFlow.h"
#include "editor/sharing/ServerTrackLoader.h"
#include "engine/anim/Animator.h"
#include "engine/services/Services.h"
#include "engine/ui/Selectable.h"
#include "progression/Tutorial.h"
#include "race/records/PlayerPath.h"
#include "race/screens/FinishRewardItem.h"
#include "race/screens/ResultRows.h"
#include "race/screens/ScreensTestFixture.h"
#include "editor/sharing/SharedTrackTestData.h"

namespace {

constexpr const char* kCard = "test/RewardCard";
constexpr float kFlip = 0.5f;  // the test card's clip

TextRef textRef(const std::string& path) {
  TextRef r;
  r.path = path;
  r.guid = path;
  return r;
}

// Runs the whole finish screen against a small config: one cup of three levels, a fast-race pool
// of seven tracks and fixed rewards. SetUp leaves a career race on level 1 as the current track. A
// test changes the stored best, the track or the loader, then calls Finish() with a result and,
// where cards were dealt, Open().
class FinishScreenTest : public ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    // Both hold static state that outlives a test, so each test starts by clearing it.
    AdsCaller::ResetForTests();
    ServerTrackLoader::ResetForTests();
    auto rewards = std::make_shared<RewardsContainer>();
    // The numbers are bucks, nuts and random cards. Winning bronze deals 100 bucks, 10 nuts and
    // one random card; winning silver deals 200, 20 and two.
    rewards->_medalRewardPairs = {{RecordMedal::Bronze, 100, 10, 1}, {RecordMedal::Silver, 200, 20, 2}, {RecordMedal::Gold, 300, 30, 3}};
    rewards->_randomCardRewards = {{Currency::Gold, 5, 6, 1.0f}};  // every random card: 5 Gold
    levels = std::make_shared<LocalLevelsContainer>();
    LevelsList cup;
    cup.Name = "CUP_1";
    for (int id : {1, 2, 3}) {
      LocalLevel level;
      level.TrackID = id;
      level.CarRating = CarRatingLetter::C;
      level.BiomeType = id == 2 ? BiomeType::Day : BiomeType::Night;
      // Only level 3 asks for medals. Its 4 is one more than the 3 medals a single gold counts
      // for, so the next-level test can fall on either side of it.
      level.NeededMedals = id == 3 ? 4 : 0;
      cup.Levels.push_back(level);
      levels->_localTracks.push_back({id, textRef("tracks/CUP1_" + std::to_string(id) + ".txt"),
                                      textRef("tracks/CUP1_" + std::to_string(id) + "_medals.txt"), {}});
    }
    // Fast-race pool tracks that no cup holds (the data check reports such ids; the screen keeps the mode).
    for (int id = 201; id <= 207; ++id) levels->_localTracks.push_back({id, textRef("levels/DAILY_" + std::to_string(id) + ".txt"), {}, {}});
    levels->LevelsLists = {cup};
    levels->DailyTracksIDs = {{CarRatingLetter::C, {201, 202, 203, 204, 205, 206, 207}}};
    holder->_configFiles.push_back(rewards);
    holder->_configFiles.push_back(levels);
    // With the tutorial finished, ShowScreen goes on to the results. The tutorial test sets this
    // back to 0 to reach the short-cut.
    store().setInt(Tutorial::kFinishedKey, 1);
    // These balances are the base of the wallet checks: 40 gold plus three random cards of 5 makes
    // 55.
    store().setInt("cur_gold", 40);
    store().setInt("cur_bucks", 1000);
    store().setInt("cur_nuts", 0);
    ServerPrefs::PrefsLoaded = true;
    {
      engine::ConstructionScope scope;
      makeClient();
      wallet = &engine::GameObject::create("Wallet").addComponent<PlayerWallet>();
    }
    // The card has a single state of known length, so flip times can be counted in frames: 0.5 s
    // at 0.02 s a frame is 25 frames. Its amount labels start hidden.
    engine::Templates::registerTemplate(kCard, [](engine::GameObject& root) {
      auto& card = root.addComponent<FinishRewardItem>();
      for (auto& label : card._amountLabels) {
        label = &engine::GameObject::createChild(root, "Amount").addComponent<engine::Text>();
        label->gameObject().setActive(false);
      }
      auto controller = engine::AnimatorController::create();
      controller->addState("Closed", engine::AnimationClip::create("Flip", kFlip));
      auto& am = root.addComponent<engine::Animator>();
      am.setController(controller);
      card._am = &am;
    });
    engine.runFrames(2);
    // Every credit check counts from the stored balances, so setup stops here if the wallet has
    // not taken them up.
    ASSERT_TRUE(wallet->IsLoaded());
    career();
    // Gold, silver and bronze at 50, 60 and 70. In a race the lower time wins, so 55 earns silver
    // and bronze, 65 bronze alone, and 80 nothing.
    SaveLoadSystem::MedalsRequirments = medalRuns(50, 60, 70);
  }

  // A career race on the cup's first track in the Pebble.
  void career() {
    track().TrackName = "CUP1_1";
    track().TrackID = 1;
    track().TrackListName = "CUP_1";
    track().TrackMenuCaller = MenuCaller::Carrier;
    track().TrackLoaderCaller = TrackLoaderCaller::Menu;
    track().CustomData.TrackType = TrackType::Race;
  }
  // The arguments run from gold to bronze while the array runs from bronze to gold, the order the
  // screen's medals and the gained list use too.
  static std::array<TrackSaveRun, 3> medalRuns(float gold, float silver, float bronze) {
    auto runs = SaveLoadSystem::InitMedalsRequirments();
    runs[0].Record = bronze;
    runs[1].Record = silver;
    runs[2].Record = gold;
    return runs;
  }

  // The finish screen with every part it fills.
  FinishScreen& Screen() {
    engine::ConstructionScope scope;
    auto& canvas = engine::GameObject::create("RunCanvas");
    // The HUD text hangs beside the finish screen under the same canvas, so the tests can see the
    // results hide it and a restart bring it back.
    hudText = &engine::GameObject::createChild(engine::GameObject::createChild(canvas, "HUD"), "Speed").addComponent<engine::Text>();
    auto& go = engine::GameObject::createChild(canvas, "FinishScreen");
    auto& s = go.addComponent<FinishScreen>();
    auto child = [](engine::GameObject& parent, const char* name) -> engine::GameObject& {
      return engine::GameObject::createChild(parent, name);
    };
    auto& results = child(go, "Results");
    results.setActive(false);
    s._finishScreenParts = {&results};
    s._levelName = &child(results, "Track").addComponent<engine::Text>();
    s._levelListName = &child(results, "List").addComponent<engine::Text>();
    s._currentScoreText = &child(results, "Score").addComponent<engine::Text>();
    s._place = &child(results, "Place").addComponent<engine::Text>();
    s._newScoreLabel = &child(results, "NewRecord");
    s._newScoreLabel->setActive(false);
    s._itemsContainer = &child(results, "Rows");
    s._finishItemPrefab = ResultRows::kPlayerFinishItem;
    s._medalsParent = &child(results, "Medals");
    for (const char* name : {"Bronze", "Silver", "Gold"}) {
      auto& medal = child(*s._medalsParent, name);
      child(medal, "Highlight").setActive(false);
      medal.setActive(false);
      s._medals.push_back(&medal);
    }
    s._rewardPrefab = kCard;
    s._rewardsParent = &child(results, "Rewards");
    // The order must follow the Currency values, because counter() uses the enum value as the
    // index into these icons.
    for (const char* name : {"Gold", "Bucks", "Nuts"}) {
      auto& icon = child(results, name);
      child(icon, "Count").addComponent<engine::Text>("0");
      icon.setActive(false);
      s._currencyRewardIcons.push_back(&icon);
    }
    s._openRewardsBtn = &child(results, "Open").addComponent<engine::Button>();
    s._doubleRewardsBtn = &child(results, "Double").addComponent<engine::Button>();
    s._doubleRewardsBtn->gameObject().setActive(false);
    s._postRewardButtonsParent = &child(results, "Buttons");
    s._postRewardButtonsParent->setActive(false);
    s._restartButton = &child(*s._postRewardButtonsParent, "Restart");
    s._nextTrackButton = &child(*s._postRewardButtonsParent, "Next").addComponent<engine::Button>();
    s._nextTrackButton->gameObject().setActive(false);
    s._nextTrackDailyButton = &child(*s._postRewardButtonsParent, "NextDaily").addComponent<engine::Button>();
    s._nextTrackDailyButton->gameObject().setActive(false);
    // Finish() reuses this screen while it is set. A test that wants a fresh one sets the pointer
    // to null first.
    screen = &s;
    return s;
  }

  // The entry routine to its results.
  void Finish(float result) {
    if (!screen) Screen();
    screen->startRoutine(screen->ShowScreen([this] { ++restarts; }, result));
    // The wait ends on a static flag. A test that finishes again must have it cleared first, by
    // hand or through Restart(), or the wait would end at once on the earlier results. The limit
    // of 200 frames is 4 seconds.
    ASSERT_TRUE(engine.runUntil([] { return FinishScreen::ShowingScreen; }, 200)) << "the results never showed";
  }
  void Open() {
    // The button must be visible with all its parents, so a press that a player could not make
    // fails here.
    ASSERT_TRUE(screen->_openRewardsBtn->gameObject().activeInHierarchy());
    screen->_openRewardsBtn->onClick().invoke();
  }
  // The lookup includes inactive objects, since the icons start hidden. A counter that has
  // received nothing reads "0" from its initial text.
  int counter(Currency c) { return std::stoi(screen->_currencyRewardIcons[static_cast<std::size_t>(c)]->getComponentInChildren<engine::Text>(true)->text); }
  // Reads the object's own flag and ignores its parents: a button can count as shown while the
  // button group around it is still hidden.
  bool shown(const engine::Ptr<engine::GameObject>& go) const { return go->activeSelf(); }
  std::vector<std::string> rowNames() {
    std::vector<std::string> names;
    for (auto* row : screen->_itemsContainer->transform().children())
      if (!row->gameObject().destroyPending()) names.push_back(row->gameObject().getComponent<PlayerFinishItem>()->playerNameText->text);
    return names;
  }
  std::vector<std::pair<Currency, int>> dealt() {
    std::vector<std::pair<Currency, int>> cards;
    for (auto& c : screen->RewardItems()) cards.emplace_back(c->GetCurrency(), c->GetAmount());
    return cards;
  }
  void watchAds() {
    // The accepted terms and the consent component are in place before the ads components are
    // created. Tests call this first and run a few frames before the finish.
    store().setInt("UserAcceptTerms", 1);
    engine::ConstructionScope scope;
    engine::GameObject::create("Backend").addComponent<BackendConsent>();
    auto& go = engine::GameObject::create("AdsManager");
    go.addComponent<TermsAndPrivacyPolicyFlow>();
    go.addComponent<AdsManager>();
  }

  // Reaches the current track where a local variable named track hides the function.
  static TrackData& track_() { return track(); }
  std::shared_ptr<LocalLevelsContainer> levels;
  PlayerWallet* wallet = nullptr;
  FinishScreen* screen = nullptr;
  engine::Text* hudText = nullptr;
  // Counts calls of the restart callback that Finish() hands to ShowScreen.
  int restarts = 0;
};

}  // namespace

TEST_F(FinishScreenTest, TheTutorialRunEndsTheTutorialAndShowsNoResults) {
  store().setInt(Tutorial::kFinishedKey, 0);
  Tutorial* tutorial = nullptr;
  {
    engine::ConstructionScope scope;
    tutorial = &engine::GameObject::create("Tutorial").addComponent<Tutorial>();
  }
  engine.runFrame();
  // The stored key alone is not the whole setup: a live tutorial is also marked active before the
  // run ends.
  tutorial->TutorialActive = true;
  Screen();
  screen->startRoutine(screen->ShowScreen([] {}, 42));
  // The short-cut waits about two seconds. After 99 frames the track is still set; three more
  // frames bring the time to 2.04 s, by when the track id is cleared.
  engine.runFrames(99);  // 1.98 s
  EXPECT_EQ(track().TrackID, 1);
  engine.runFrames(3);
  EXPECT_FALSE(FinishScreen::ShowingScreen);
  EXPECT_EQ(track().TrackID, -1);
  EXPECT_EQ(store().getInt(Tutorial::kFinishedKey, 0), 1);
  EXPECT_FALSE(shown(screen->_finishScreenParts[0]));
  EXPECT_TRUE(screen->RewardItems().empty());
}

// With medals at 50, 60 and 70, a best of 65 and a result of 55, a race reads 50, 55, 60, 65, 70,
// which puts the run 2nd. Drift ranks the same five from the top, 70, 65, 60, 55, 50, which makes
// it 4th.
TEST_F(FinishScreenTest, RowsAreOrderedByTheModeAndThePlaceIsTheCurrentRunsRow) {
  store().setString("nickname", "Ace");
  struct Case {
    const char* what;
    TrackType type;
    TrackLoaderCaller loader;
    float best, result;
    std::vector<std::string> names;
    std::string place;
  } cases[] = {
      // Career rows are nameless apart from the roles; a record of 0 shows no row.
      {"race", TrackType::Race, TrackLoaderCaller::Menu, 65, 55, {"gold_medal", "Ace", "silver_medal", "personal_record", "bronze_medal"}, "2nd"},
      {"no best yet", TrackType::Race, TrackLoaderCaller::Menu, 0, 80, {"gold_medal", "silver_medal", "bronze_medal", "Ace"}, "4th"},
      {"drift from the top score", TrackType::Drift, TrackLoaderCaller::Menu, 65, 55, {"bronze_medal", "personal_record", "silver_medal", "Ace", "gold_medal"}, "4th"},
      // A downloaded run under the player's own nickname does not take the place.
      {"fast race", TrackType::Race, TrackLoaderCaller::Daily, 0, 45, {"Ace", "Ace", "Bob"}, "1st"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The static flag and the pointer are both reset so Finish() builds a new screen and really
    // waits for its results.
    FinishScreen::ShowingScreen = false;
    screen = nullptr;
    track().CustomData.TrackType = c.type;
    track().TrackLoaderCaller = c.loader;
    SaveLoadSystem::SavedRun = run(c.best, EntryRole::Record);
    // Each case starts from a fresh current run instead of the one the case before finished with.
    SaveLoadSystem::InitCurrentRun();
    // Downloaded runs belong to the fast-race case alone; left over, they could mix into the
    // career rows.
    SaveLoadSystem::LoadedPlayers.reset();
    if (c.loader == TrackLoaderCaller::Daily) SaveLoadSystem::LoadedPlayers = std::vector{run(50, EntryRole::Player, 0, "Ace"), run(90, EntryRole::Player, 1, "Bob")};
    Finish(c.result);
    EXPECT_EQ(rowNames(), c.names);
    EXPECT_EQ(screen->_place->text, c.place);
    // The old canvas stays in the scene, so it is switched off before the next case builds its
    // own.
    screen->gameObject().transform().parent()->gameObject().setActive(false);
  }
}

TEST_F(FinishScreenTest, PlaceTexts) {
  // Place 0 means no place and gives an empty text. Place 12 checks that the ending does not
  // follow the last digit alone, which would give "12nd".
  const std::pair<int, const char*> cases[] = {{0, ""}, {1, "1st"}, {2, "2nd"}, {3, "3rd"}, {4, "4th"}, {12, "12th"}};
  for (auto [place, text] : cases) EXPECT_EQ(FinishScreen::PlaceText(place), text) << place;
}

TEST_F(FinishScreenTest, ResultsHideTheHudAndShowNamesScoreAndTheNewRecordLabel) {
  struct Case {
    TrackType type;
    std::optional<float> best;
    float result;
    // Race times read as minutes, seconds and hundredths, so 55.5 becomes 00:55:50. Drift scores
    // are printed as whole points.
    const char* score;
    // The label needs a stored run that this result beats: lower in a race, higher in drift. A
    // stored record of 0 counts as beaten, but no stored run at all shows no label.
    bool label;
  } cases[] = {
      {TrackType::Race, 65.0f, 55.5f, "00:55:50", true},
      {TrackType::Race, 50.0f, 55.5f, "00:55:50", false},
      {TrackType::Race, 0.0f, 55.5f, "00:55:50", true},  // a stored best without a record
      {TrackType::Race, std::nullopt, 55.5f, "00:55:50", false},
      {TrackType::Drift, 900.0f, 1200.0f, "1200", true},
      {TrackType::Drift, 1500.0f, 1200.0f, "1200", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.score + std::string(c.label ? " new" : " old"));
    FinishScreen::ShowingScreen = false;
    screen = nullptr;
    track().CustomData.TrackType = c.type;
    SaveLoadSystem::SavedRun.reset();
    if (c.best) SaveLoadSystem::SavedRun = run(*c.best, EntryRole::Record);
    Finish(c.result);
    EXPECT_EQ(screen->_currentScoreText->text, c.score);
    EXPECT_EQ(shown(screen->_newScoreLabel), c.label);
    EXPECT_EQ(screen->_levelName->text, "CUP1_1");
    // The HUD is hidden by disabling its text component, so the check reads enabled() and not the
    // object's active flag.
    EXPECT_FALSE(hudText->enabled()) << "the run HUD is hidden behind the results";
    EXPECT_TRUE(shown(screen->_finishScreenParts[0]));
    screen->gameObject().transform().parent()->gameObject().setActive(false);
  }
}

TEST_F(FinishScreenTest, CareerMedalsShowWhatIsHeldAndHighlightWhatIsNew) {
  struct Case {
    const char* what;
    std::optional<float> best;
    float result;
    std::vector<bool> medals, highlights;
    std::vector<int> gained;
    // Counts all the medals held on this track after the finish, not just the new ones: bronze
    // held plus silver won adds 2, and a held gold adds 3 even when the run itself was only worth
    // bronze.
    int added;
    bool holder;
  } cases[] = {
      {"no best, no medal", std::nullopt, 80, {false, false, false}, {false, false, false}, {0, 0, 0}, 0, false},
      {"bronze held, silver won", 65.0f, 55, {true, true, false}, {false, true, false}, {0, 1, 0}, 2, true},
      {"gold held, bronze driven", 45.0f, 65, {true, true, true}, {false, false, false}, {0, 0, 0}, 3, true},
      {"first run wins all", std::nullopt, 40, {true, true, true}, {true, true, true}, {1, 1, 1}, 3, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FinishScreen::ShowingScreen = false;
    screen = nullptr;
    // A start of 5 shows that the finish adds to the cup's count and does not overwrite it.
    track().MedalsGainedInThisList = 5;
    SaveLoadSystem::SavedRun.reset();
    if (c.best) SaveLoadSystem::SavedRun = run(*c.best, EntryRole::Record);
    Finish(c.result);
    for (std::size_t m = 0; m < 3; ++m) {
      EXPECT_EQ(screen->_medals[m]->activeSelf(), c.medals[m]) << m;
      // Screen() gives each medal one child, its highlight, so index 0 is enough to find it.
      EXPECT_EQ(screen->_medals[m]->transform().children()[0]->gameObject().activeSelf(), c.highlights[m]) << m;
    }
    // The list is optional, so it is checked before it is read.
    ASSERT_TRUE(screen->GainedMedals());
    EXPECT_EQ(*screen->GainedMedals(), c.gained);
    EXPECT_EQ(track().MedalsGainedInThisList, 5 + c.added);
    EXPECT_EQ(shown(screen->_medalsParent), c.holder);
    screen->gameObject().transform().parent()->gameObject().setActive(false);
  }
}

// With no stored best, 55 wins bronze and silver together. Each medal deals nuts and then bucks,
// bronze before silver, and the random cards of both medals come after the fixed ones.
TEST_F(FinishScreenTest, CardsAreDealtInMedalOrderAndCreditedAtTheDeal) {
  SaveLoadSystem::SavedRun.reset();
  Finish(55);  // bronze and silver at once
  const std::vector<std::pair<Currency, int>> expected = {
      {Currency::Nuts, 10}, {Currency::Bucks, 100}, {Currency::Nuts, 20}, {Currency::Bucks, 200},
      {Currency::Gold, 5},  {Currency::Gold, 5},    {Currency::Gold, 5}};  // one random card of bronze, two of silver
  EXPECT_EQ(dealt(), expected);
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(screen->RewardItems()[i]->Order(), static_cast<int>(i));
  // Credited before any card opens.
  EXPECT_EQ(wallet->GetGold(), 55);
  // 1000 plus 100 and 200 makes 1300 bucks, and 10 plus 20 makes 30 nuts, all while the cards are
  // still closed. Opening them only shows what the wallet already has.
  EXPECT_EQ(wallet->GetBucks(), 1300);
  EXPECT_EQ(wallet->GetNuts(), 30);
  flush();
  const auto golds = sent(700);
  ASSERT_FALSE(golds.empty());
  // The request carries the new balance of 55, not the 15 that was gained.
  EXPECT_EQ(golds.back(), (Fields{{"money3", "55"}, {"reason", "finish"}}));
  // The buttons wait for the opening.
  EXPECT_TRUE(shown(screen->_openRewardsBtn->gameObject()));
  EXPECT_FALSE(shown(screen->_postRewardButtonsParent));
  EXPECT_FALSE(shown(screen->_doubleRewardsBtn->gameObject()));
}

TEST_F(FinishScreenTest, CardsFlipOneClipApartAndTheCountersCountUp) {
  SaveLoadSystem::SavedRun.reset();
  Finish(55);
  Open();
  EXPECT_FALSE(shown(screen->_openRewardsBtn->gameObject()));
  EXPECT_TRUE(shown(screen->_postRewardButtonsParent));
  EXPECT_TRUE(shown(screen->_doubleRewardsBtn->gameObject()));
  // Card k fires "OpenCard" after k clip lengths and reports one clip later.
  engine.runFrames(static_cast<int>(kFlip / 0.02f) + 1);
  EXPECT_EQ(counter(Currency::Nuts), 10) << "the first card has opened";
  EXPECT_EQ(counter(Currency::Bucks), 0);
  engine.runFrames(static_cast<int>(kFlip / 0.02f));
  EXPECT_EQ(counter(Currency::Bucks), 100);
  // The seventh card fires after six clips and reports after seven, 175 frames from the opening.
  // By now 226 frames have passed, so all the counters are final.
  engine.runFrames(static_cast<int>(7 * kFlip / 0.02f));
  EXPECT_EQ(counter(Currency::Nuts), 30);
  EXPECT_EQ(counter(Currency::Bucks), 300);
  EXPECT_EQ(counter(Currency::Gold), 15);
}

// The deal credits each total once and the ad credits it once more, however many cards have
// flipped by then. Nuts go from 30 to 60, bucks from 300 to 600 and gold from 15 to 30, in the
// counters as in the wallet.
TEST_F(FinishScreenTest, DoublingBeforeTheFlipsEndGivesEveryTotalTwice) {
  watchAds();
  engine.runFrames(5);
  SaveLoadSystem::SavedRun.reset();
  Finish(55);
  Open();
  engine.runFrames(30);  // a card or two has opened
  screen->GetDoubleRewardsAd();
  // The double button goes away once the ad is rewarded, so its hiding serves as the signal that
  // the doubling has happened.
  ASSERT_TRUE(engine.runUntil([&] { return !shown(screen->_doubleRewardsBtn->gameObject()); }, 50)) << "the ad was watched";
  engine::Transform& bucks = screen->_currencyRewardIcons[1]->getComponentInChildren<engine::Text>(true)->transform();
  engine.runFrames(4);
  EXPECT_NE(bucks.localScale().x, 1.0f) << "a doubled counter shakes";
  // 200 frames outlast the remaining flips and the shake, so the cards that opened after the ad
  // are in the totals too.
  engine.runFrames(static_cast<int>(8 * kFlip / 0.02f));
  EXPECT_FLOAT_EQ(bucks.localScale().x, 1.0f) << "and settles where it was";
  EXPECT_EQ(counter(Currency::Nuts), 60);
  EXPECT_EQ(counter(Currency::Bucks), 600);
  EXPECT_EQ(counter(Currency::Gold), 30);
  EXPECT_EQ(wallet->GetGold(), 40 + 30);
  EXPECT_EQ(wallet->GetBucks(), 1000 + 600);
  EXPECT_EQ(wallet->GetNuts(), 60);
  EXPECT_FALSE(shown(screen->_doubleRewardsBtn->gameObject()));
  flush();
  EXPECT_EQ(sent(700).back(), (Fields{{"money3", "70"}, {"reason", "finish"}}));
}

TEST_F(FinishScreenTest, ARestartClearsTheFinishAndTheCupCountsTheTrackOnce) {
  watchAds();
  engine.runFrames(5);
  track().MedalsGainedInThisList = 1;
  SaveLoadSystem::SavedRun.reset();
  Finish(65);  // bronze: its two cards and one random card
  EXPECT_EQ(track().MedalsGainedInThisList, 2);
  Open();
  screen->Restart();
  EXPECT_EQ(restarts, 1);
  // The first finish raised the count from 1 to 2. The restart takes this track's medal out again,
  // because the next finish will count everything held on the track anew.
  EXPECT_EQ(track().MedalsGainedInThisList, 1);
  EXPECT_FALSE(FinishScreen::ShowingScreen);
  EXPECT_TRUE(hudText->enabled());
  EXPECT_FALSE(shown(screen->_finishScreenParts[0]));
  EXPECT_TRUE(screen->RewardItems().empty());
  // The gained totals must go as well, or doubling the second finish would pay the first one's 100
  // bucks again.
  EXPECT_EQ(screen->Gained(Currency::Bucks), 0);
  for (auto& medal : screen->_medals) EXPECT_FALSE(medal->activeSelf());
  engine.runFrames(5);
  EXPECT_TRUE(rowNames().empty()) << "the rows went with the restart";
  // The second finish wins silver: the cup counts two for this track, and doubling adds only its totals.
  const int bucks = wallet->GetBucks();
  Finish(55);
  // Bronze is held from the first run and silver is new, so the track counts 2 on top of the
  // restored 1.
  EXPECT_EQ(track().MedalsGainedInThisList, 3);
  // Three medals, the run just driven and the stored best of 65 make five rows.
  EXPECT_EQ(rowNames().size(), 5u) << "the first finish is the stored best now";
  Open();
  screen->GetDoubleRewardsAd();
  engine.runFrames(static_cast<int>(8 * kFlip / 0.02f));
  EXPECT_EQ(wallet->GetBucks(), bucks + 2 * 200);
  EXPECT_EQ(counter(Currency::Bucks), 400);
}

TEST_F(FinishScreenTest, WithoutAWonMedalTheButtonsShowAtOnceAndNothingDoubles) {
  // Gold is already held and 80 wins nothing, so no card is dealt. With nothing to open, the
  // buttons cannot wait for the opening.
  SaveLoadSystem::SavedRun = run(45, EntryRole::Record);
  Finish(80);
  EXPECT_TRUE(screen->RewardItems().empty());
  EXPECT_FALSE(shown(screen->_openRewardsBtn->gameObject()));
  EXPECT_TRUE(shown(screen->_postRewardButtonsParent));
  EXPECT_FALSE(shown(screen->_doubleRewardsBtn->gameObject()));
}

TEST_F(FinishScreenTest, AFastRaceDealsTwoRandomCardsPerBeatenOpponentAndDrawsTheNextTrack) {
  track().TrackLoaderCaller = TrackLoaderCaller::Daily;
  track().TrackListName = "Fast Race";
  // Five of the seven pool tracks count as played, which leaves only 206 and 207 to draw from.
  track().PlayedTracks = {201, 202, 203, 204, 205};
  SaveLoadSystem::LoadedPlayers = std::vector{run(50), run(60), run(70), run(40)};
  Finish(45);
  // One entry per downloaded run, in the order they were loaded: 45 beats 50, 60 and 70 but not
  // 40. Three beaten opponents at two cards each make the six below.
  EXPECT_EQ(*screen->GainedMedals(), (std::vector<int>{1, 1, 1, 0}));
  EXPECT_EQ(dealt().size(), 6u);
  EXPECT_FALSE(shown(screen->_medalsParent));
  Open();
  EXPECT_FALSE(shown(screen->_restartButton)) << "no restart after a fast race";
  ASSERT_TRUE(shown(screen->_nextTrackDailyButton->gameObject()));
  ASSERT_TRUE(screen->NextLevel());
  const int next = screen->NextLevel()->TrackID;
  EXPECT_TRUE(next == 206 || next == 207) << next;
  // The drawn track joins the list while its length stays at five, so an earlier entry has made
  // room and becomes available again.
  EXPECT_EQ(track().PlayedTracks.size(), 5u);
  EXPECT_EQ(track().PlayedTracks.back(), next);
  // The press spends a fuel and starts that track with the same car.
  store().setInt("fuel_amount", 3);
  screen->NextTrackDaily();
  EXPECT_EQ(store().getInt("fuel_amount", 0), 2);
  EXPECT_EQ(track().TrackID, next);
  EXPECT_EQ(track().TrackName, "DAILY_" + std::to_string(next));
  EXPECT_EQ(track().CustomData.TrackType, TrackType::Race);
  flush();
  EXPECT_EQ(sent(700).back(), (Fields{{"fuel", "2"}}));
}

TEST_F(FinishScreenTest, WithoutFuelNoNextFastRace) {
  track().TrackLoaderCaller = TrackLoaderCaller::Daily;
  store().setInt("fuel_amount", 0);
  // The opponent's 40 beats 45, so no cards are dealt and no opening delays the buttons. That
  // leaves the empty fuel as the reason the button stays hidden.
  SaveLoadSystem::LoadedPlayers = std::vector{run(40)};
  Finish(45);
  EXPECT_FALSE(shown(screen->_nextTrackDailyButton->gameObject()));
}

// The held gold adds 3 to the cup before the check. Level 3 needs 4, so a cup at 0 ends at 3 and
// is refused, while a cup at 1 reaches 4 and is offered. The last level and the editor-side run
// start from 9, so medals are not what stops them.
TEST_F(FinishScreenTest, TheNextCareerLevelNeedsTheCupsMedalsAndACar) {
  struct Case {
    const char* what;
    int trackId;
    MenuCaller menu;
    int medalsInCup;  // before this finish, which counts the gold held
    bool offered;
  } cases[] = {
      {"next level", 1, MenuCaller::Carrier, 0, true},
      {"the last level", 3, MenuCaller::Carrier, 9, false},
      {"not enough medals for level 3", 2, MenuCaller::Carrier, 0, false},
      {"enough medals for level 3", 2, MenuCaller::Carrier, 1, true},
      {"editor-side run", 1, MenuCaller::Editor, 9, false},
  };
  cars->Cars[0].ID = 0;
  store().setString("C", "Pebble");  // the car remembered for class letter C
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FinishScreen::ShowingScreen = false;
    screen = nullptr;
    track().TrackID = c.trackId;
    track().TrackName = "CUP1_" + std::to_string(c.trackId);
    track().TrackMenuCaller = c.menu;
    track().MedalsGainedInThisList = c.medalsInCup;
    SaveLoadSystem::SavedRun = run(45, EntryRole::Record);  // gold already held: no cards to open
    Finish(65);
    EXPECT_EQ(shown(screen->_nextTrackButton->gameObject()), c.offered);
    if (c.offered) {
      ASSERT_TRUE(screen->NextLevel());
      EXPECT_EQ(screen->NextLevel()->TrackID, c.trackId + 1);
      // Compares addresses: the next car is the config's own entry, not a copy of it.
      EXPECT_EQ(screen->NextCar(), &cars->Cars[0]);
    }
    screen->gameObject().transform().parent()->gameObject().setActive(false);
  }
}

TEST_F(FinishScreenTest, TheNextCareerLevelTakesItsHeldMedalsOutOfTheCupsCount) {
  // Level 2 already holds silver: its best run beats bronze and silver.
  const std::string readOnly = engine::DataFolders::readOnly();
  engine::DataFolders::setReadOnly(folder.string());
  // Level 2's medals stand at 30, 40 and 50, so the stored best of 35 saved below beats silver and
  // bronze but not gold, which makes two held medals.
  ASSERT_TRUE(SaveLoadSystem::CreateSaveFile(medalRuns(30, 40, 50), folder.string() + "/CUP1_2_medals.json"));
  ASSERT_TRUE(SaveLoadSystem::CreateSaveFile(run(35, EntryRole::Record), PlayerPath::PPath() + "/2.json"));
  cars->Cars[0].ID = 0;
  store().setString("C", "Pebble");
  track().MedalsGainedInThisList = 2;  // silver of level 2, before this finish
  SaveLoadSystem::SavedRun = run(45, EntryRole::Record);
  Finish(45);  // level 1: gold held, gold again: the cup counts 5
  ASSERT_EQ(track().MedalsGainedInThisList, 5);
  // Level 2's two medals are already in the count of 5, and its own finish will add what is held
  // there once more. Starting it takes them out, leaving 3, so they are not counted twice.
  screen->NextTrack();
  EXPECT_EQ(track().MedalsGainedInThisList, 3) << "level 2's silver leaves the count until its finish";
  EXPECT_EQ(track().TrackID, 2);
  EXPECT_EQ(track().TrackName, "CUP1_2");
  EXPECT_EQ(track().TrackListName, "CUP_1");
  EXPECT_EQ(track().MedalRequirmentsFile.name(), "CUP1_2_medals");
  EXPECT_EQ(track().CustomData.BiomeType, BiomeType::Day);
  EXPECT_EQ(track().CarBus.CarPrefab.path, cars->Cars[0].PlayablePrefab.path);
  engine::DataFolders::setReadOnly(readOnly);
}

TEST_F(FinishScreenTest, ASharedTrackAsksForAnotherOfItsKindAndLoadsItOnce) {
  ServerScript::PlayerID = 17;
  const std::string track = SharedTrackText(BiomeType::Day, TrackType::Drift, CarRatingLetter::B);
  // Builds the server's reply to request 204. Without the "data" field the reply still parses as
  // JSON but holds no track to load.
  auto reply = [&](const std::string& owner, bool withData) {
    return R"({"name":"Loop","pp_name":"Bob","v":"3","player":")" + owner + R"(","slot":"1","vote":null)" +
           (withData ? R"(,"data":")" + track + "\"" : std::string()) + "}";
  };
  struct Case {
    const char* what;
    ServerTrackLoader::LoadCause cause;
    // The form request 204 must have; none means the finish must not send one. The fields follow
    // the driven track: "tt" 1 for drift and "cls" 1 for class B, with "owner" being the asking
    // player.
    std::optional<Fields> request;
  } cases[] = {
      {"a shared code's track asks for nothing", ServerTrackLoader::LoadCause::FindTrack, std::nullopt},
      {"a random track asks for another", ServerTrackLoader::LoadCause::TestSharedTrack, Fields{{"owner", "17"}, {"slot", "0"}, {"tt", "1"}, {"cls", "1"}}},
      {"a top-100 track asks for another", ServerTrackLoader::LoadCause::BestSharedTrack,
       Fields{{"owner", "17"}, {"slot", "0"}, {"tt", "1"}, {"cls", "1"}, {"m", "top100"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FinishScreen::ShowingScreen = false;
    screen = nullptr;
    // The track just driven, loaded as the shared-track loader does.
    ServerTrackLoader::ServerTrackData driven;
    driven.Owner = "8";
    driven.Slot = "0";
    driven.TrackVersion = "1";
    ServerTrackLoader::LoadTrackFromServer(driven, std::nullopt, track, c.cause, false);
    track_().TrackClass = CarRatingLetter::B;
    SaveLoadSystem::LoadedPlayers = std::vector<TrackSaveRun>{};
    fake->setDefault(engine::FakeReply::ok(reply("9", true)));
    // Requests pile up over the cases, so each one compares with the count from before its own
    // finish.
    const std::size_t before = sent(204).size();
    Finish(700);
    // The reply must be delivered before the button is checked, as its arrival is what shows the
    // button.
    flush();
    const auto asked = sent(204);
    if (!c.request) {
      EXPECT_EQ(asked.size(), before);
      EXPECT_FALSE(shown(screen->_nextTrackButton->gameObject()));
    } else {
      ASSERT_EQ(asked.size(), before + 1);
      EXPECT_EQ(asked.back(), *c.request);
      EXPECT_TRUE(shown(screen->_nextTrackButton->gameObject()));
    }
    screen->gameObject().transform().parent()->gameObject().setActive(false);
  }
  EXPECT_TRUE(logged("Loading random shared track 9/1"));
  // An unreadable reply (one without "data" among them) is logged and leaves the button as it was.
  FinishScreen::ShowingScreen = false;
  Screen();
  // Three kinds of bad reply: one without the track, one that reports an error, and one that is
  // not JSON. Each logs one error, which gives the count of three below.
  for (const std::string& bad : {reply("9", false), std::string(R"({"err":"empty"})"), std::string("not json")})
    screen->OnNextSharedTrack(bad, false);
  EXPECT_EQ(count(errors, "Failed to load next shared track. Resp: "), 3);
  EXPECT_FALSE(shown(screen->_nextTrackButton->gameObject()));
  // A readable one: the first press alone loads the track.
  screen->OnNextSharedTrack(reply("12", true), true);
  ASSERT_TRUE(shown(screen->_nextTrackButton->gameObject()));
  screen->_nextTrackButton->onClick().invoke();
  EXPECT_EQ(ServerTrackLoader::GetLastSTD().Owner, "12");
  EXPECT_EQ(ServerTrackLoader::GetLoadCause(), ServerTrackLoader::LoadCause::BestSharedTrack);
  EXPECT_EQ(track_().TrackLoaderCaller, TrackLoaderCaller::CustomTracks);
  // Clears the last loaded track, so an empty owner after the second press shows that the press
  // loaded nothing.
  ServerTrackLoader::ResetForTests();
  screen->_nextTrackButton->onClick().invoke();
  EXPECT_EQ(ServerTrackLoader::GetLastSTD().Owner, "") << "the press is used up";
}
