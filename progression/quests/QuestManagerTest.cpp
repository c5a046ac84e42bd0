/*
 * Runs the manager against a scripted server and checks the state numbers, the stored text, the
 * requests sent and what the window shows. A test picks one of two ways in: makeManager goes
 * through the menu start-up with its reset check, withStates loads a given text without it. Tables
 * that make a manager for each case destroy it and run a frame before the next, so that the cases
 * do not meet.
 */
#include "progression/quests/QuestManager.h"

#include <gtest/gtest.h>

#include "core/profile/PlayerInventory.h"
#include "core/profile/PlayerWallet.h"
#include "core/server/ServerPrefs.h"
#include "core/startup/GameTestFixture.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "progression/quests/QuestProgressTracker.h"
#include "progression/quests/QuestsHolder.h"

namespace {

constexpr const char* kRow = "test/quests/Row";

QuestData quest(const char* id, QuestAction action, int required, QuestRewards rewards = {}) {
  QuestData q;
  q.questID = id;
  q.description = std::string("quest_") + id;
  q.action = action;
  q.requiredAmount = required;
  q.Rewards = rewards;
  return q;
}

// A quest window as the menu builds it: the manager and list on one object, its window hidden, rows from a
// template with a claim button, progress text and bar; the main-reward card. The server answers 701 and
// 702 with what the test scripts.
class QuestManagerTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    engine::Templates::registerTemplate(kRow, [](engine::GameObject& root) {
      auto& row = root.addComponent<QuestItem>();
      row.btn = &engine::GameObject::createChild(root, "ClaimButton").addComponent<engine::Button>();
      row.progressText = &engine::GameObject::createChild(root, "Progress").addComponent<engine::Text>();
      row.fill = &engine::GameObject::createChild(root, "Fill").addComponent<engine::Image>();
      row.completedObjects = {&engine::GameObject::createChild(root, "Done")};
      row.claimedObjects = {&engine::GameObject::createChild(root, "Claimed")};
      auto& gold = engine::GameObject::createChild(root, "Gold");
      engine::GameObject::createChild(gold, "Amount").addComponent<engine::Text>();
      row.Gold = &gold;
    });
    config = std::make_shared<QuestConfigSO>();
    // A needs two uses, so one use leaves it half done; B and C need a single action. For C that
    // is one game entry, so the start-up's check completes it.
    config->allQuests = {quest("A", QuestAction::use_nitro, 2, {0, 0, 0, 100, 0}),
                         quest("B", QuestAction::race_tracks, 1, {0, 0, 250, 0, 0}),
                         quest("C", QuestAction::enter_game, 1, {0, 0, 30, 0, 0})};
    // The third number is Gold and the fifth Nuts: the main reward grants 100 Gold and 50 Nuts,
    // which the claim test expects in the request.
    config->MainRewardForDailyQuests.Rewards = {0, 0, 100, 0, 50};
    makeConfig({config});
    store().setInt("cur_gold", 120);
    store().setInt("cur_bucks", 1000);
    store().setInt("cur_nuts", 7);
    ServerPrefs::PrefsLoaded = true;
    {
      engine::ConstructionScope scope;
      makeClient();
      screen = &makeLoadingScreen();
      wallet = &engine::GameObject::create("Wallet").addComponent<PlayerWallet>();
    }
    screen->UTG.emplace();
    PlayerInventory::InitPrefs();
    // Reads the reply strings when a request comes in, so a test can change them between two
    // requests. A form without 701 or 702 gets no reply from here.
    fake->setHandler([this](const engine::WebRequest& r) -> std::optional<engine::FakeReply> {
      for (const auto& [k, v] : r.form)
        if (k == "requestCode") {
          if (v == "701") return engine::FakeReply::ok(resetReply);
          if (v == "702") return engine::FakeReply::ok(saveReply);
        }
      return std::nullopt;
    });
    engine.runFrames(2);
  }

  // A manager set up by the menu start-up (which runs the first reset check).
  QuestManager& makeManager(bool init = true) {
    QuestManager* m = nullptr;
    {
      engine::ConstructionScope scope;
      auto& root = engine::GameObject::create("QuestWindow");
      m = &root.addComponent<QuestManager>();
      auto& holder = root.addComponent<QuestsHolder>();
      m->_questsHolder = &holder;
      auto& window = engine::GameObject::createChild(root, "Window");
      m->_window = &window;
      holder.questContainer = &engine::GameObject::createChild(window, "List");
      holder.questPrefab = kRow;
      auto& cardGo = engine::GameObject::createChild(window, "MainReward");
      auto& card = cardGo.addComponent<MainRewardItem>();
      card._complText = &engine::GameObject::createChild(cardGo, "Text").addComponent<engine::Text>();
      card._timer = &engine::GameObject::createChild(cardGo, "Timer").addComponent<engine::Text>();
      card._claimButton = &engine::GameObject::createChild(cardGo, "Claim").addComponent<engine::Button>();
      holder._mainRewardItem = &card;
      window.setActive(false);
    }
    if (init) m->Init(*m);
    return *m;
  }
  // The manager with these stored states, reloaded (no reset check).
  QuestManager& withStates(const std::string& text) {
    QuestManager& m = makeManager(false);
    // Does by hand what the start-up would, without its reset check. That check would count a game
    // entry and so turn C from 0 to 1, and the given text would not stay as it is.
    QuestManager::Instance = &m;
    m.questConfig = config.get();
    store().setString(QuestManager::kStatesKey, text);
    m.Init();
    return m;
  }
  std::vector<std::string> rowNames(QuestManager& m) {
    engine.runFrame();  // the old rows go at the end of the frame
    std::vector<std::string> names;
    for (auto* t : m._questsHolder->questContainer->transform().children()) names.push_back(t->gameObject().name());
    return names;
  }
  // Runs no frame, so it has to pass over old rows that still wait for removal. A refresh replaces
  // the rows, so fetch the row again after one.
  QuestItem& row(QuestManager& m, const std::string& id) {
    for (auto* t : m._questsHolder->questContainer->transform().children())
      if (t->gameObject().name() == "Quest_" + id && !t->gameObject().destroyPending())
        return *t->gameObject().getComponent<QuestItem>();
    throw std::runtime_error("no row " + id);
  }
  // The fallback tells a deleted key from one that holds an empty text.
  std::string stored() { return store().getString(QuestManager::kStatesKey, "<none>"); }

  std::shared_ptr<QuestConfigSO> config;
  LoadingScreen* screen = nullptr;
  PlayerWallet* wallet = nullptr;
  std::string resetReply = R"({"t":1800000100,"qt":1799971200,"reset":false})";
  std::string saveReply = R"({"t":1800000100,"bucks":0,"gold":0,"nuts":0,"nitro":0,"rewind":0})";
};

TEST_F(QuestManagerTest, TheStatesTextBothWays) {
  struct Case {
    const char* what;
    const char* storedText;
    const char* states;  // after the reload
    int added = 0;  // "Adding missing quest" lines
  };
  // An added quest goes to the end and the others keep their place. In the second case A's value x
  // is skipped, so A is missing and comes back behind m. In the third, A and C are added in the
  // configuration's order.
  const Case cases[] = {
      {"read and written as stored", "A;1;B;0;C;2;m;0", "A;1;B;0;C;2;m;0"},
      {"a value that is no number is skipped; the quest comes back at 0", "A;x;B;0;C;0;m;0", "B;0;C;0;m;0;A;0", 1},
      {"a missing quest is added at 0", "B;2;m;0", "B;2;m;0;A;0;C;0", 2},
      {"a last unpaired element is ignored", "A;0;B;0;C;0;m;0;Z", "A;0;B;0;C;0;m;0"},
      {"an id the configuration lost keeps its state", "A;0;B;0;C;0;m;0;old;1", "A;0;B;0;C;0;m;0;old;1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    logs.clear();
    QuestManager& m = withStates(c.storedText);
    EXPECT_EQ(m.questStates.ToText(), c.states);
    EXPECT_EQ(count(logs, "Adding missing quest: "), c.added);
    engine::GameObject::destroy(&m.gameObject());
    engine.runFrame();
  }
  // Read alone has no configuration to fill from, so the skipped B stays out.
  QuestStates s;
  EXPECT_EQ(s.Read("A;1;B;nope;m;0"), 1);
  EXPECT_EQ(s.ToText(), "A;1;m;0");
}

TEST_F(QuestManagerTest, ANewDayMakesANewSetWithTheMainRewardLast) {
  QuestManager& m = withStates("");
  // The quests are in random order, so the test fixes only the last entry and asks for the others
  // by id. Four entries less the main reward give a total of 3.
  const auto& e = m.questStates.entries();
  ASSERT_EQ(e.size(), 4u);
  EXPECT_EQ(e.back(), (std::pair<std::string, int>{"m", 0}));
  for (const char* id : {"A", "B", "C"}) EXPECT_EQ(m.GetQuestState(id), 0) << id;
  EXPECT_EQ(m.GetQuestState("nothing"), -1);
  EXPECT_EQ(m.GetTotalRewards(), 3);
  EXPECT_EQ(rowNames(m), (std::vector<std::string>{"Quest_A", "Quest_B", "Quest_C"})) << "the list keeps the configuration's order";
}

TEST_F(QuestManagerTest, OpeningTwiceWithinTwoSecondsChecksTheDayOnce) {
  QuestManager& m = makeManager();
  flush();
  EXPECT_EQ(sent(701).size(), 1u) << "the start-up's check";
  EXPECT_EQ(QuestProgressTracker::GetActionCount(QuestAction::enter_game), 1);
  EXPECT_EQ(m.GetQuestState("C"), 1) << "entering the game counts before the states are synced";
  // Frames run at 50 a second. The first Open comes 3 s after the start-up's check and passes the
  // 2 s limit; the second comes 1 s after that and is refused.
  engine.runFrames(150);  // 3 s
  m.Open();
  // Close is needed: on a window still shown Open returns before the check, and the interval would
  // not be tested.
  m.Close();
  engine.runFrames(50);  // 1 s
  m.Open();
  flush();
  EXPECT_EQ(sent(701).size(), 2u);
  EXPECT_EQ(QuestProgressTracker::GetActionCount(QuestAction::enter_game), 2);
  EXPECT_TRUE(m._window->activeSelf());
  EXPECT_EQ(m._lastResetTime, 1799971200) << "the reply's day start";
  EXPECT_EQ(screen->UTG->DeltaUnix(), 100);
}

TEST_F(QuestManagerTest, TheDayResetsWhenTheServerSaysSoAndEnterGameCountsOnlyAtTheNextCheck) {
  // This use and the start-up's game entry are both counted before the reply is handled, and the
  // reply wipes them. Its reload records nothing, so C stays at 0 though the game was entered. The
  // check 3 s later counts an entry again and C is done.
  QuestProgressTracker::RecordAction(QuestAction::use_nitro);
  store().setString(QuestManager::kStatesKey, "A;0;B;2;C;2;m;0");
  resetReply = R"({"t":1800000100,"qt":1800000000,"reset":true})";
  QuestManager& m = makeManager();
  flush();
  EXPECT_TRUE(logged("Reseting daily quests"));
  EXPECT_EQ(QuestProgressTracker::GetActionCount(QuestAction::use_nitro), 0);
  EXPECT_EQ(QuestProgressTracker::GetActionCount(QuestAction::enter_game), 0);
  for (const char* id : {"A", "B", "C", "m"}) EXPECT_EQ(m.GetQuestState(id), 0) << id;
  resetReply = R"({"t":1800000100,"qt":1800000000,"reset":false})";
  engine.runFrames(150);
  m.Open();
  flush();
  EXPECT_TRUE(logged("Not reseting daily quests, 24 h. not passed"));
  EXPECT_EQ(m.GetQuestState("C"), 1);
}

TEST_F(QuestManagerTest, AResetReplyThatCannotBeReadKeepsWhatWasShown) {
  struct Case {
    const char* reply;
    const char* exception;
    std::int64_t delta;  // "t" read before the failing key keeps its effect
  };
  // The keys are read in the order t, qt, reset. So the third reply, though it asks for a reset,
  // stops at the missing qt and wipes nothing.
  const Case cases[] = {
      {"error", "the reply is no JSON object", 0},
      {R"({"t":1800000100,"qt":1800000000})", "no \"reset\"", 100},
      {R"({"t":1800000100,"reset":true})", "no \"qt\"", 100},
      {R"({"t":1800000100,"qt":1800000000,"reset":"yes"})", "\"reset\" is no boolean", 100},
  };
  QuestManager& m = withStates("A;1;B;0;C;0;m;0");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reply);
    // A new clock for each case, so that 100 can only come from this reply's t.
    screen->UTG.emplace();
    errors.clear();
    QuestManager::OnResetReply(&m, c.reply);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], std::string("Failed check of daily quests reset.\r\n                    Response: ") + c.reply +
                             "\r\n                    Exception: " + c.exception);
    EXPECT_EQ(screen->UTG->DeltaUnix(), c.delta);
    EXPECT_EQ(stored(), "A;1;B;0;C;0;m;0");
  }
}

TEST_F(QuestManagerTest, AResetReplyAfterTheManagerIsGoneChangesOnlyStoredValues) {
  QuestManager& m = withStates("A;1;B;0;C;0;m;0");
  QuestProgressTracker::RecordAction(QuestAction::use_nitro);
  engine::Ptr<QuestManager> gone = &m;
  engine::GameObject::destroy(&m.gameObject());
  engine.runFrame();
  ASSERT_FALSE(gone.get());
  // The reply still deletes the text and the counters. With no manager to reload, no new set is
  // made and the key stays missing.
  QuestManager::OnResetReply(gone, R"({"t":1800000100,"qt":1800000000,"reset":true})");
  EXPECT_EQ(stored(), "<none>");
  EXPECT_EQ(QuestProgressTracker::GetActionCount(QuestAction::use_nitro), 0);
  EXPECT_FALSE(QuestManager::Instance.get());
}

TEST_F(QuestManagerTest, TheLastQuestDoneSendsTwoSavesTheFirstWithTheMainRewardReady) {
  // One race meets B's amount during the reload. B goes to 1, and then m, as no other entry is
  // left at 0. The main reward's check saves first and CompleteQuest saves after it: two equal
  // requests, both with m;1 and no reward amounts.
  QuestProgressTracker::RecordAction(QuestAction::race_tracks);
  withStates("A;2;B;0;C;1;m;0");
  flush();
  const Fields zeros{{"bucks", "0"}, {"gold", "0"}, {"nuts", "0"}, {"nitro", "0"}, {"rewinds", "0"}};
  Fields save = zeros;
  save["questCompl"] = "A;2;B;1;C;1;m;1";
  EXPECT_EQ(sent(702), (std::vector<Fields>{save, save}));
  EXPECT_EQ(stored(), "A;2;B;1;C;1;m;1");
}

TEST_F(QuestManagerTest, ClaimsSendOnlyFromTheDoneState) {
  struct Case {
    const char* states;
    bool main;  // the main reward, else quest B (Gold 250)
    bool sends;
    const char* after;
  };
  // The first three cases claim B from 0, 2 and 1, and only the last of them sends. In the fourth
  // every quest is done but m is 0: loading completes nothing new, so the main reward's check does
  // not run and m stays at 0.
  const Case cases[] = {
      {"A;0;B;0;C;0;m;0", false, false, "A;0;B;0;C;0;m;0"},
      {"A;0;B;2;C;0;m;0", false, false, "A;0;B;2;C;0;m;0"},
      {"A;0;B;1;C;0;m;0", false, true, "A;0;B;2;C;0;m;0"},
      {"A;1;B;1;C;1;m;0", true, false, "A;1;B;1;C;1;m;0"},
      {"A;2;B;2;C;2;m;2", true, false, "A;2;B;2;C;2;m;2"},
      {"A;2;B;2;C;2;m;1", true, true, "A;2;B;2;C;2;m;2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.states);
    QuestManager& m = withStates(c.states);
    m._window->setActive(true);  // the rows wake, and take clicks, once shown
    // Leaves only what the click sends for the count below.
    fake->clearSent();
    if (c.main) m._questsHolder->_mainRewardItem->_claimButton->onClick().invoke();
    else row(m, "B").btn->onClick().invoke();
    flush();
    const auto saves = sent(702);
    ASSERT_EQ(saves.size(), c.sends ? 1u : 0u);
    if (c.sends) {
      EXPECT_EQ(saves[0].at("questCompl"), c.after);
      EXPECT_EQ(saves[0].at("gold"), c.main ? "100" : "250");
      EXPECT_EQ(saves[0].at("nuts"), c.main ? "50" : "0");
    }
    EXPECT_EQ(stored(), c.after);
    engine::GameObject::destroy(&m.gameObject());
    engine.runFrame();
  }
}

TEST_F(QuestManagerTest, DoneRowsLeadAndClaimedRowsTrail) {
  config->allQuests.push_back(quest("D", QuestAction::watch_ads, 1));
  // B and D are both done, and D, later in the configuration, is expected above B. C is still open
  // and stays between them and the claimed A.
  QuestManager& m = withStates("A;2;B;1;C;0;D;1;m;0");
  EXPECT_EQ(rowNames(m), (std::vector<std::string>{"Quest_D", "Quest_B", "Quest_C", "Quest_A"}));
  EXPECT_TRUE(row(m, "B").btn->interactable());
  EXPECT_FALSE(row(m, "A").btn->interactable());
  EXPECT_TRUE(row(m, "A").claimedObjects[0]->activeSelf());
  EXPECT_EQ(row(m, "B").Gold->getComponentInChildren<engine::Text>(true)->text, "250");
  EXPECT_FALSE(row(m, "A").Gold->activeSelf()) << "no Gold in its reward";
}

TEST_F(QuestManagerTest, ProgressShowsTheCountUpToTheRequiredAmount) {
  struct Case {
    int count;
    const char* states;
    const char* text;
    float fill;
  };
  // A needs 2. One use gives 1/2 and half a bar, and five uses stop at 2/2. The state goes before
  // the counter: at 1 with no use at all the row is full.
  const Case cases[] = {
      {1, "A;0;B;0;C;0;m;0", "1/2", 0.5f},
      {0, "A;1;B;0;C;0;m;0", "2/2", 1.0f},  // done without the count (a restored state)
      {5, "A;2;B;0;C;0;m;0", "2/2", 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    store().setInt("Q_use_nitro", c.count);
    QuestManager& m = withStates(c.states);
    EXPECT_EQ(row(m, "A").progressText->text, c.text);
    EXPECT_FLOAT_EQ(row(m, "A").fill->fillAmount(), c.fill);
    engine::GameObject::destroy(&m.gameObject());
    engine.runFrame();
  }
}

TEST_F(QuestManagerTest, TheDayTimer) {
  struct Case {
    std::int64_t sinceDayStart;
    const char* text;
  };
  // The text is what is left of 86400 s, cut to whole minutes: 18450 s into the day leaves 67950
  // s, which is 18 h 52 min 30 s. At 86399 one second is left and shows as 00h:00m. Whole days
  // start again at 24h:00m, and a day start 100 s ahead leaves 86500 s, so 24h:01m.
  const Case cases[] = {{0, "24h:00m"}, {86400, "24h:00m"}, {3 * 86400, "24h:00m"}, {18450, "18h:52m"},
                        {86399, "00h:00m"}, {86340, "00h:01m"}, {-100, "24h:01m"}};
  for (const Case& c : cases) EXPECT_EQ(MainRewardItem::TimerText(1'800'000'000 + c.sinceDayStart, 1'800'000'000), c.text) << c.sinceDayStart;

  // Until the first 701 reply the card counts the day from when it was drawn.
  QuestManager& m = withStates("A;0;B;0;C;0;m;0");
  // withStates sends no 701, so the manager still holds 0 for the day's start and the card falls
  // back to the current time.
  MainRewardItem& card = *m._questsHolder->_mainRewardItem;
  EXPECT_EQ(card.LastResetTime(), kNow);
  m._window->setActive(true);
  engine.runFrame();
  EXPECT_EQ(card._timer->text, "24h:00m");
}

TEST_F(QuestManagerTest, TheSaveReplySetsOnlyTheTotalsAboveZero) {
  struct Case {
    const char* reply;
    int gold, bucks, nuts, nitro, rewind;
    bool failed = false;
  };
  // The expected columns start with gold, then bucks, unlike the replies. A 0 keeps the balance:
  // 250 gold alone leaves 1000 bucks and 7 nuts. A rewind given as the text "3" counts as 3. Where
  // rewind is missing the whole reply fails, so its 999 gold is not applied either.
  const Case cases[] = {
      {R"({"t":1800000100,"bucks":0,"gold":0,"nuts":0,"nitro":0,"rewind":0})", 120, 1000, 7, 0, 0},
      {R"({"t":1800000100,"bucks":0,"gold":250,"nuts":0,"nitro":0,"rewind":0})", 250, 1000, 7, 0, 0},
      {R"({"t":1800000100,"bucks":1500,"gold":250,"nuts":9,"nitro":4,"rewind":"3"})", 250, 1500, 9, 4, 3},
      {R"({"t":1800000100,"bucks":0,"gold":999,"nuts":0,"nitro":0})", 120, 1000, 7, 0, 0, true},
      {"error", 120, 1000, 7, 0, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reply);
    wallet->SetGoldNoRequest(120);
    wallet->SetBucksNoRequest(1000);
    wallet->SetNutsNoRequest(7);
    PlayerInventory::SetBoosterAmountNoRequest(BoosterType::Nitro, 0);
    PlayerInventory::SetBoosterAmountNoRequest(BoosterType::Rewind, 0);
    errors.clear();
    QuestManager::OnSaveReply(c.reply);
    EXPECT_EQ(wallet->GetGold(), c.gold);
    EXPECT_EQ(wallet->GetBucks(), c.bucks);
    EXPECT_EQ(wallet->GetNuts(), c.nuts);
    EXPECT_EQ(PlayerInventory::GetBoosterAmount(BoosterType::Nitro), c.nitro);
    EXPECT_EQ(PlayerInventory::GetBoosterAmount(BoosterType::Rewind), c.rewind);
    ASSERT_EQ(errors.size(), c.failed ? 1u : 0u);
    if (c.failed) {
      EXPECT_TRUE(errors[0].starts_with(std::string("Failed to get rewards.\r\n                    Response: ") + c.reply + ",\r\n"));
    }
  }
  EXPECT_EQ(store().getInt("cur_gold", 0), 120) << "the balances are stored";
}

TEST_F(QuestManagerTest, AMenuReloadKeepsTheLiveManagerAndItsButtonWorksWithIt) {
  QuestManager& live = makeManager();
  flush();
  ASSERT_EQ(QuestManager::Instance.get(), &live);
  QuestButton* button = nullptr;
  engine::Ptr<QuestManager> copy;
  {
    engine::ConstructionScope scope;
    auto& go = engine::GameObject::create("QuestButton");
    go.addComponent<engine::Button>();
    button = &go.addComponent<QuestButton>();
    button->_complText = &engine::GameObject::createChild(go, "Counter").addComponent<engine::Text>();
    button->_notification = &engine::GameObject::createChild(go, "Notification");
  }
  // withStates would overwrite Instance, so the copy is built bare and then given the start-up
  // call, which finds the live manager.
  QuestManager& second = makeManager(false);
  copy = &second;
  second.Init(second);
  engine.runFrame();
  EXPECT_FALSE(copy.get()) << "the reload's copy removed its object";
  EXPECT_EQ(QuestManager::Instance.get(), &live);
  EXPECT_EQ(button->_complText->text, "1/3") << "C is done at the start-up's check";
  EXPECT_TRUE(button->_notification->activeSelf());

  button->getComponent<engine::Button>()->onClick().invoke();
  EXPECT_TRUE(live._window->activeSelf()) << "the button opens the live window";
  // Claims C, from 1 to 2. Nothing is left to claim, so the notification goes, but the counter
  // stays at 1/3 because claimed quests still count.
  row(live, "C").btn->onClick().invoke();
  EXPECT_FALSE(button->_notification->activeSelf()) << "a save redraws the button";
  EXPECT_EQ(button->_complText->text, "1/3");
}

TEST_F(QuestManagerTest, EverythingDoneCountsOneAboveTheTotalAndShowsTheTotal) {
  QuestManager& m = withStates("A;1;B;2;C;1;m;1");
  // The main reward's entry counts too: A, B, C and m are all above 0. The total leaves m out, and
  // the card is expected to stop at 3/3.
  EXPECT_EQ(m.GetCompletedGatheredRewards(), 4);
  EXPECT_EQ(m.GetTotalRewards(), 3);
  EXPECT_TRUE(m.HasCompletedRewards());
  EXPECT_EQ(m._questsHolder->_mainRewardItem->_complText->text, "3/3");
  // This makes a second manager and points Instance at it, so the check below goes through
  // Instance and not through m.
  withStates("A;2;B;2;C;2;old;0;m;0");
  EXPECT_EQ(QuestManager::Instance->GetQuestState("m"), 0) << "a stored quest the configuration lost keeps the main reward back";
}

}  // namespace
