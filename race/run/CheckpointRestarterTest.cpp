/*
 * Puts a car or a hand-set mark at a checkpoint in a built run scene and checks what a rewind
 * request does to the car, clock, screen, boosters and quest count. The first two tests need only
 * the component, while the others share RewindTest. There Rewinder builds the screen and begins
 * the attempt, so a test that needs a special track or mode sets it before that call. fullRestarts
 * counts resets to the start, which tells a full restart from a rewind.
 */
#include "race/run/CheckpointRestarter.h"

#include <gtest/gtest.h>

#include "core/localization/Localize.h"
#include "core/platform/PlatformGlobals.h"
#include "core/profile/PlayerInventory.h"
#include "engine/anim/Animator.h"
#include "engine/base/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "progression/fuel/NoCheckpointsPanel.h"
#include "progression/quests/QuestProgressTracker.h"
#include "race/run/RunTestFixture.h"
#include "race/screens/PauseMenu.h"
#include "vehicle/run/WarningMessage.h"

namespace {

// Uses a bare engine with no car set-up, clock or screen, so it also shows that Reset works when
// those scene fields are empty.
TEST(CheckpointRestarterTest, KeepsTheRewindStateUntilReset) {
  engine::Log::setEcho(false);
  engine::Engine engine;
  auto& restarter = engine::GameObject::create("Rewind").addComponent<CheckpointRestarter>();
  EXPECT_EQ(CheckpointRestarter::Instance.get(), &restarter);
  auto& counter = engine::GameObject::create("RestartCount");
  restarter._restartCount = &counter;
  EXPECT_EQ(restarter.GetRestartCount(), &counter);
  EXPECT_EQ(restarter.LastCpnt(), nullptr);

  auto& checkpoint = engine::GameObject::create("Checkpoint");
  restarter.SetLastCpnt(&checkpoint.transform());
  restarter.LastPos = {1, 2, 3};
  restarter.LastVel = {0, 0, 20};
  restarter.LastRot = engine::Quaternion::euler(0, 90, 0);
  restarter.LastCrossedTime = 12.5f;
  EXPECT_EQ(restarter.LastCpnt(), &checkpoint.transform());

  restarter.Reset();
  EXPECT_EQ(restarter.LastPos, engine::Vector3::zero());
  EXPECT_EQ(restarter.LastVel, engine::Vector3::zero());
  EXPECT_EQ(restarter.LastRot, engine::Quaternion::identity());
  EXPECT_EQ(restarter.LastCrossedTime, 0);
  // Reset hides the HUD's counter along with clearing the stored values.
  EXPECT_FALSE(counter.activeSelf());
  EXPECT_EQ(restarter.LastCpnt(), &checkpoint.transform()) << "the start countdown's reset keeps the checkpoint";

  restarter.SetLastCpnt(nullptr);  // the reset to the start forgets it
  EXPECT_EQ(restarter.LastCpnt(), nullptr);
  restarter.SetLastCpnt(&checkpoint.transform());
  // Destroyed at once rather than at a later point in the frame, so the next line can check that
  // the engine pointer already reads as null.
  engine::GameObject::destroyImmediate(&checkpoint);
  EXPECT_EQ(restarter.LastCpnt(), nullptr) << "a checkpoint that is gone is no checkpoint";
}

// The caller is looked at before the track type: a drift track in a fast race still gives the
// fast-race strategy. Otherwise only the drift type leaves the race strategy.
TEST(CheckpointRestarterTest, TheRunsModeChoosesTheStrategy) {
  enum class Kind { Race, Drift, Daily };
  struct Case {
    TrackLoaderCaller caller;
    TrackType type;
    Kind kind;
  };
  const Case cases[] = {
      {TrackLoaderCaller::Menu, TrackType::Race, Kind::Race},
      {TrackLoaderCaller::Menu, TrackType::Drift, Kind::Drift},
      {TrackLoaderCaller::Menu, TrackType::All, Kind::Race},  // open to every type: rewinds as a race
      {TrackLoaderCaller::CustomTracks, TrackType::All, Kind::Race},
      {TrackLoaderCaller::Daily, TrackType::Race, Kind::Daily},
      {TrackLoaderCaller::Daily, TrackType::Drift, Kind::Daily},
  };
  engine::Log::setEcho(false);
  for (const Case& c : cases) {
    // A fresh engine for each case, so the component of the case before is gone.
    engine::Engine engine;
    TrackData& run = TrackDataBus::Instance().Data;
    // The record is shared by the whole process, so each case clears it before setting its two
    // fields.
    run = TrackData{};
    run.TrackLoaderCaller = c.caller;
    run.CustomData.TrackType = c.type;
    // Adding the component wakes it, and waking reads the record, so the case's values must be in
    // place before this line.
    auto& restarter = engine::GameObject::create("Rewind").addComponent<CheckpointRestarter>();
    const ICheckpointRestarter* s = restarter.Strategy();
    const bool ok = c.kind == Kind::Race    ? dynamic_cast<const RaceCheckpointRestarter*>(s) != nullptr
                    : c.kind == Kind::Drift ? dynamic_cast<const DriftCheckpointRestarter*>(s) != nullptr
                                            : dynamic_cast<const DailyCheckpointRestarter*>(s) != nullptr;
    EXPECT_TRUE(ok) << static_cast<int>(c.caller) << " " << static_cast<int>(c.type);
  }
  // Leaves an empty record for the tests that follow.
  TrackDataBus::Instance().Data = TrackData{};
}

// The run scene's rewind screen, a car on a straight track with a checkpoint at 25 m.
class RewindTest : public RunTest {
 protected:
  void SetUp() override {
    RunTest::SetUp();
    // The pause flag is static and would carry over from another test; left on, it would hold the
    // countdown for good.
    PauseMenu::IsPaused = false;
    Systems();
    StartObject();
  }
  void TearDown() override {
    PauseMenu::IsPaused = false;
    // A test may end in the middle of a frozen countdown or with the panel open, and the next one
    // needs time to run.
    engine::Time::setTimeScale(1);
    RunTest::TearDown();
  }

  // The rewind component with its screen, made after the run record is filled (the strategy is the
  // record's), then the car set-up and its warning message.
  void Rewinder() {
    {
      engine::ConstructionScope scope;
      auto& ui = engine::GameObject::create("RewindUI");
      auto& timerParent = engine::GameObject::createChild(ui, "Countdown");
      label = &engine::GameObject::createChild(timerParent, "Label").addComponent<engine::Text>();
      blackout = &engine::GameObject::createChild(ui, "Blackout").addComponent<engine::Image>();
      // Starts clear, so any alpha above zero comes from a rewind's fade.
      blackout->color = {0, 0, 0, 0};
      block = &engine::GameObject::createChild(ui, "Block").addComponent<engine::Image>();
      hint = &engine::GameObject::createChild(ui, "Hint");
      hintText = &engine::GameObject::createChild(*hint, "Text").addComponent<engine::Text>();
      glow = &engine::GameObject::createChild(ui, "Glow").addComponent<engine::Animator>();
      panel = &engine::GameObject::createChild(ui, "NoCheckpoints").addComponent<NoCheckpointsPanel>();
      rewind = &engine::GameObject::create("Rewind").addComponent<CheckpointRestarter>();
      rewind->_chpTimerText = label;
      rewind->_blackout = blackout;
      rewind->_block = block;
      rewind->_cpntsLeftObject = hint;
      rewind->_cpntsLeftText = hintText;
      rewind->_glowAm = glow;
      rewind->_ncPanel = panel;
      // What a rewind shows starts hidden, so finding it active later proves that the rewind
      // showed it.
      label->gameObject().setActive(false);
      block->gameObject().setActive(false);
      hint->setActive(false);
    }
    checkpoint = &CheckpointAt(25);
    FinishAt(400);
    Begin();
    auto& warningGo = engine::GameObject::create("Warning");
    warning = &warningGo.addComponent<WarningMessage>();
    warning->MessageBodies = {{WarningMessageType::NoRewind, "warning_no_rewind"}};
    warningGo.setActive(false);
    // The component reaches the warning through the car set-up, which exists only after Begin.
    PlayerSetup::Instance->WM = warning;
    // This event comes with a reset to the start and not with a rewind, so the count stays at 0
    // through any number of rewinds.
    PlayerSetup::Instance->GetResetter()->OnBeforeReset.subscribe([this] { ++fullRestarts; });
  }
  // From "GO" until the car has crossed the checkpoint, and a second on.
  void DriveOverTheCheckpoint() {
    PressPlay();
    ASSERT_TRUE(RunUntil([] { return CarStartTimer::Instance->TimeWorking(); }, 4));
    Hold("w");
    ASSERT_TRUE(RunUntil([this] { return rewind->LastCpnt() != nullptr; }, 10)) << "the car never crossed";
    // One more second takes the car and clock well past the stored values, so going back to them
    // can be told from staying put.
    RunSeconds(1);
  }
  // Shared by the drift test, with a checkpoint, and the test without one. Five boosters are given
  // so that a wrongly paid request would show as 4.
  void ExpectAFullRestart(bool crossed) {
    Rewinder();
    PlayerInventory::SetBoosterAmount(BoosterType::Rewind, 5);
    auto& mark = engine::GameObject::create("Mark");
    if (crossed) rewind->SetLastCpnt(&mark.transform());
    rewind->RestartFromCheckpoint(false);
    EXPECT_EQ(fullRestarts, 1);
    EXPECT_FALSE(rewind->IsRewinding());
    EXPECT_EQ(PlayerInventory::GetBoosterAmount(BoosterType::Rewind), 5) << "no booster spent";
  }
  // Both parts are needed: the label is already shown just after the blackout, a little before
  // time freezes.
  bool Countdown() const { return engine::Time::timeScale() == 0 && label->gameObject().activeSelf(); }

  CheckpointRestarter* rewind = nullptr;
  CheckpointTimer* checkpoint = nullptr;
  engine::Text* label = nullptr;
  engine::Image* blackout = nullptr;
  engine::Image* block = nullptr;
  engine::GameObject* hint = nullptr;
  engine::Text* hintText = nullptr;
  engine::Animator* glow = nullptr;
  NoCheckpointsPanel* panel = nullptr;
  WarningMessage* warning = nullptr;
  int fullRestarts = 0;
};

TEST_F(RewindTest, TheCarGoesBackToTheCheckpointWithItsSpeedAndClock) {
  PlayerInventory::SetBoosterAmount(BoosterType::Rewind, 3);
  Rewinder();
  DriveOverTheCheckpoint();
  // Copied before the request, so the later checks compare with the values as they stood at the
  // crossing.
  const engine::Vector3 pos = rewind->LastPos, vel = rewind->LastVel;
  const float crossed = rewind->LastCrossedTime;
  ASSERT_GT(vel.magnitude(), 1.0f);
  // The clock must be clearly past the crossing time, or setting it back could not be seen.
  ASSERT_GT(clock->GetTimerValue(), crossed + 0.5f);
  const int rewindsBefore = QuestProgressTracker::GetActionCount(QuestAction::use_rewind);

  // The step after the blackout, in order: the recorder's mark first, while the clock still runs on.
  float clockAtMark = -1;
  int questAtMark = -1;
  bool hintAtMark = true;
  // Takes a snapshot inside the checkpoint event. The clock must still hold the later time, the
  // quest count must be unchanged and the hint hidden, which fixes the event as the first act of
  // that step.
  PlayerSetup::Instance->GetResetter()->OnCheckpointRestart.subscribe([&] {
    clockAtMark = clock->GetTimerValue();
    questAtMark = QuestProgressTracker::GetActionCount(QuestAction::use_rewind);
    hintAtMark = hint->activeSelf();
  });

  rewind->RestartFromCheckpoint(false);
  // The booster is taken within the request itself, before any frame runs: 3 becomes 2.
  EXPECT_EQ(PlayerInventory::GetBoosterAmount(BoosterType::Rewind), 2);
  EXPECT_TRUE(PlayerSetup::Instance->GetResetter()->IsResettingFromCheckpoint);
  EXPECT_TRUE(block->gameObject().activeSelf());
  RunSeconds(0.1f);
  EXPECT_GT(blackout->color.a, 0) << "fading to black";

  // The clock value starts at -1, so a value of 0 or more means that the event has come.
  ASSERT_TRUE(RunUntil([&] { return clockAtMark >= 0; }, 1));
  EXPECT_GT(clockAtMark, crossed);
  EXPECT_EQ(questAtMark, rewindsBefore);
  EXPECT_FALSE(hintAtMark);
  // Compared closely because the clock stands still: it was stopped before being set, and starts
  // again only at "GO".
  EXPECT_FLOAT_EQ(clock->GetTimerValue(), crossed);
  EXPECT_EQ(QuestProgressTracker::GetActionCount(QuestAction::use_rewind), rewindsBefore + 1);
  EXPECT_TRUE(hint->activeSelf());
  EXPECT_EQ(hintText->text, Localize::Format("checkpoints_left", 2));
  EXPECT_FALSE(warning->gameObject().activeSelf());

  ASSERT_TRUE(RunUntil([&] { return Countdown(); }, 1));
  EXPECT_EQ(label->text, "3");
  // A table loaded now writes the hint again.
  hintText->text.clear();
  // The text was emptied just before, so the hint can only be right again if the message made the
  // component write it.
  PlatformGlobals::SendMonoMessage("OnLocalize");
  EXPECT_EQ(hintText->text, Localize::Format("checkpoints_left", 2));
  EXPECT_TRUE(Body().isKinematic());
  // The body must sit on the stored pose, not merely near the checkpoint.
  EXPECT_LT((Body().position() - pos).magnitude(), 1e-3f);

  // A pause holds the countdown at its number, however long it lasts.
  PauseMenu::IsPaused = true;
  // Three seconds would be enough for six steps, so a count that ignored the pause would be long
  // past "3".
  RunSeconds(3);
  EXPECT_EQ(label->text, "3");
  EXPECT_EQ(engine::Time::timeScale(), 0);
  PauseMenu::IsPaused = false;
  ASSERT_TRUE(RunUntil([&] { return label->text == "2"; }, 1));
  ASSERT_TRUE(RunUntil([&] { return label->text == "1"; }, 1));
  ASSERT_TRUE(RunUntil([&] { return label->text == "GO"; }, 1));

  // Off with the speed it had at the checkpoint, without spin.
  EXPECT_EQ(engine::Time::timeScale(), 1);
  EXPECT_FALSE(Body().isKinematic());
  // The margin leaves room for physics to act on the released car before this check.
  EXPECT_LT((Body().velocity() - vel).magnitude(), 0.5f);
  EXPECT_LT(Body().angularVelocity().magnitude(), 0.1f);
  EXPECT_FALSE(PlayerSetup::Instance->GetResetter()->IsResettingFromCheckpoint);
  EXPECT_TRUE(clock->IsCounting());

  // The routine goes on for half a second after "GO" and clears the screen only then, so the car
  // drives before the label and block go.
  ASSERT_TRUE(RunUntil([&] { return !rewind->IsRewinding(); }, 1));
  EXPECT_FALSE(label->gameObject().activeSelf());
  EXPECT_FALSE(block->gameObject().activeSelf());
  EXPECT_FALSE(hint->activeSelf());
  EXPECT_EQ(blackout->color.a, 0);
  EXPECT_EQ(fullRestarts, 0);
}

// Walks the payment rules in one scene, each case starting from its own booster count and tutorial
// state.
TEST_F(RewindTest, BoostersPayForRewindsOnceTheTutorialIsOver) {
  struct Case {
    bool tutorialFinished;
    bool free;
    int boosters;
    bool rewinds;
    int left;
    bool warned;  // the no-rewind warning instead of the hint
  };
  // With the tutorial finished, a paid request with 3 leaves 2 and shows the hint. With 1 it
  // leaves 0, so the rewind runs but shows the warning. With 0 or -2 nothing rewinds and the count
  // stays as it was. Free requests, and those before the tutorial is finished, rewind at any count
  // and never change it; only the choice between hint and warning depends on it.
  const Case cases[] = {
      {true, false, 3, true, 2, false},   {true, false, 1, true, 0, true},   {true, false, 0, false, 0, true},
      {true, false, -2, false, -2, true}, {true, true, 0, true, 0, true},    {true, true, 2, true, 2, false},
      {true, true, -2, true, -2, true},   {false, false, 0, true, 0, true},  {false, false, 4, true, 4, false},
  };
  Rewinder();
  auto& mark = engine::GameObject::create("Mark");
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.tutorialFinished << c.free << " " << c.boosters);
    engine::KeyValueStore::global().setInt("tutorial_finished", c.tutorialFinished ? 1 : 0);
    PlayerInventory::SetBoosterAmount(BoosterType::Rewind, c.boosters);
    const int quests = QuestProgressTracker::GetActionCount(QuestAction::use_rewind);
    // Set by hand, so no driving is needed; without a checkpoint each case would become a full
    // restart.
    rewind->SetLastCpnt(&mark.transform());
    rewind->LastPos = {0, 0.7f, 10};
    rewind->RestartFromCheckpoint(c.free);
    EXPECT_EQ(rewind->IsRewinding(), c.rewinds);
    EXPECT_EQ(PlayerInventory::GetBoosterAmount(BoosterType::Rewind), c.left);
    if (c.rewinds) {
      // By the countdown the step after the blackout is done, so the quest count, hint and warning
      // can all be checked.
      ASSERT_TRUE(RunUntil([&] { return Countdown(); }, 1));
      EXPECT_EQ(QuestProgressTracker::GetActionCount(QuestAction::use_rewind), quests + 1) << "free ones count too";
      EXPECT_EQ(hint->activeSelf(), !c.warned);
      EXPECT_EQ(warning->gameObject().activeSelf(), c.warned);
      ASSERT_TRUE(RunUntil([&] { return !rewind->IsRewinding(); }, 3));
    } else {
      EXPECT_EQ(QuestProgressTracker::GetActionCount(QuestAction::use_rewind), quests);
    }
    // After a rewind the warning is closed; after a refused request it stays open until the next
    // line closes it for the coming case.
    EXPECT_EQ(warning->gameObject().activeSelf(), c.warned && !c.rewinds) << "a rewind closes it at its end";
    warning->Close();
  }
  EXPECT_EQ(fullRestarts, 0);
}

// Tried with and without a checkpoint, since past the finish a request must become neither a
// rewind nor a full restart.
TEST_F(RewindTest, AfterTheFinishNothingRewinds) {
  PlayerInventory::SetBoosterAmount(BoosterType::Rewind, 3);
  Rewinder();
  auto& mark = engine::GameObject::create("Mark");
  for (bool crossed : {true, false}) {
    rewind->SetLastCpnt(crossed ? &mark.transform() : nullptr);
    FinishScreen::TrackFinished = true;
    rewind->RestartFromCheckpoint(false);
    EXPECT_FALSE(rewind->IsRewinding());
    EXPECT_EQ(fullRestarts, 0);
    EXPECT_EQ(PlayerInventory::GetBoosterAmount(BoosterType::Rewind), 3);
  }
  // The flag is static, so it is put back for the tests that follow.
  FinishScreen::TrackFinished = false;
}

TEST_F(RewindTest, ADriftTrackRestartsFully) {
  // Set before the component is made, because the strategy does not follow later changes. A
  // checkpoint is given too, so only the track type can cause the full restart.
  TrackDataBus::Instance().Data.CustomData.TrackType = TrackType::Drift;
  ExpectAFullRestart(true);
}

TEST_F(RewindTest, BeforeTheFirstCheckpointARewindIsAFullRestart) { ExpectAFullRestart(false); }

// The strategy steps in before RestartLaunch, so a checkpoint is set and still no rewind begins.
TEST_F(RewindTest, FastRacesWithoutBoostersOfferTheNoCheckpointsPanel) {
  TrackDataBus::Instance().Data.TrackLoaderCaller = TrackLoaderCaller::Daily;
  Rewinder();
  auto& mark = engine::GameObject::create("Mark");
  rewind->SetLastCpnt(&mark.transform());
  // A count below zero must act like zero, not like a booster.
  for (int boosters : {0, -1}) {
    PlayerInventory::SetBoosterAmount(BoosterType::Rewind, boosters);
    rewind->RestartFromCheckpoint(false);
    EXPECT_FALSE(rewind->IsRewinding()) << boosters;
    EXPECT_TRUE(panel->IsOpen()) << boosters;
    EXPECT_EQ(engine::Time::timeScale(), 0);
    EXPECT_FALSE(warning->gameObject().activeSelf()) << "the panel, not the warning";
    // Time is put back so that the next pass shows the request freezing the game again.
    engine::Time::setTimeScale(1);
  }
  EXPECT_EQ(fullRestarts, 0);
  // One booster is enough for the rewind itself, and paying takes the count to 0.
  PlayerInventory::SetBoosterAmount(BoosterType::Rewind, 1);
  rewind->RestartFromCheckpoint(false);
  EXPECT_TRUE(rewind->IsRewinding());
  EXPECT_EQ(PlayerInventory::GetBoosterAmount(BoosterType::Rewind), 0);
}

TEST_F(RewindTest, AFullRestartStopsTheRewind) {
  PlayerInventory::SetBoosterAmount(BoosterType::Rewind, 3);
  Rewinder();
  auto& mark = engine::GameObject::create("Mark");
  rewind->SetLastCpnt(&mark.transform());
  rewind->RestartFromCheckpoint(false);
  // The frames run here also let the component subscribe to resets, which it does in a routine and
  // not as it wakes.
  ASSERT_TRUE(RunUntil([&] { return Countdown(); }, 1));
  PlayerSetup::Instance->ResetStart();
  // No frame lies between, so the reset itself must have stopped the routine.
  EXPECT_FALSE(rewind->IsRewinding());
  // Stopping the routine leaves the label and hint as they were; they go when the new countdown
  // resets the component.
  RunSeconds(0.1f);
  EXPECT_FALSE(label->gameObject().activeSelf()) << "the next countdown's reset clears the screen";
  EXPECT_FALSE(hint->activeSelf());
}

// With an interval of 1 s, the hits come after 1.1 s, then 0.5 s and 0.6 s later. The first glows
// and starts the count again, the second finds 0.5 s and is refused, and the third finds 1.1 s and
// glows.
TEST_F(RewindTest, TheButtonGlowsAtMostOnceInItsInterval) {
  Rewinder();
  rewind->_timeBwGlow = 1;
  // The count starts at 0, so even the first glow needs a full interval to pass.
  RunSeconds(1.1f);
  rewind->PlayGlow();
  EXPECT_EQ(rewind->GlowsPlayed(), 1);
  EXPECT_TRUE(glow->gameObject().activeSelf());
  RunSeconds(0.5f);
  rewind->PlayGlow();
  EXPECT_EQ(rewind->GlowsPlayed(), 1) << "too soon";
  // The refused hit did not restart the count, so 0.5 s and 0.6 s add up to more than the
  // interval.
  RunSeconds(0.6f);
  rewind->PlayGlow();
  EXPECT_EQ(rewind->GlowsPlayed(), 2);
  rewind->Reset();
  EXPECT_FALSE(glow->gameObject().activeSelf());
}

}  // namespace
