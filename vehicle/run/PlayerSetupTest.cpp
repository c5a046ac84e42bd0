/*
 * Checks the car set-up on a spawned test car: HUD layout, full restart, ghost recorder, speed
 * label and run records, followed by plain checks of the gear table and the offered booster
 * amounts. Track data and run records are static state. What the spawn reads, such as the track
 * type, has to be set before Spawn, while the steering input can change later because PrepareHUD
 * reads it at each call.
 */
#include "vehicle/run/PlayerSetup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/services/AnalyticsSender.h"
#include "engine/services/Services.h"
#include "engine/ui/Graphic.h"
#include "race/ghosts/ShadowRunnerRecorder.h"
#include "race/records/SaveLoadSystem.h"
#include "race/records/CheckpointRecord.h"
#include "race/run/Finish.h"
#include "vehicle/TestCar.h"
#include "vehicle/VehicleTestFixture.h"
#include "vehicle/physics/GearSystem.h"
#include "vehicle/run/BoosterAdPopup.h"

using engine::Vector3;
using Tarvik::SteerInputType;

namespace {

class PlayerSetupTest : public VehicleTest {
 protected:
  // The default pose lies off the origin and is turned by 30 degrees, so a restart that merely
  // zeroed the car's pose would be noticed.
  PlayerSetup& Spawn(Vector3 at = {3, 0.7f, -4}, engine::Quaternion rot = engine::Quaternion::euler(0, 30, 0)) {
    Ground();
    RegisterTestCar();
    TrackDataBus::Instance().Data.CarBus.CarPrefab.path = kTestCarPath;
    PlayerSetup& setup = Run(at, rot);
    engine_.runFrame();
    return setup;
  }
};

// Writes its name into a shared list on each call, so the list shows both the order and the
// repeats. The list has to outlive it.
struct Recorder : IResetObserver {
  std::vector<std::string>* log;
  std::string name;
  Recorder(std::vector<std::string>* l, std::string n) : log(l), name(std::move(n)) {}
  void UpdateObserver() override { log->push_back(name); }
};

// The rows run on one set-up without a fresh start between them, so each layout must fully replace
// the one before.
TEST_F(PlayerSetupTest, HudLayoutFollowsTheSteeringInput) {
  struct Case {
    SteerInputType input;
    bool buttons, slider;
    engine::Vector2 anchor, position;
  } cases[] = {
      {SteerInputType::Classic, true, false, {1, 0}, {-310, 50}},
      {SteerInputType::Slider, false, true, {1, 0}, {-310, 50}},
      {SteerInputType::Accelometer, false, false, {0, 0}, {310, 50}},
  };
  PlayerSetup& setup = Spawn();
  for (const auto& c : cases) {
    TrackDataBus::Instance().Data.SteerInputType = c.input;
    setup.PrepareHUD();
    EXPECT_EQ(leftButton->activeSelf(), c.buttons);
    EXPECT_EQ(rightButton->activeSelf(), c.buttons);
    EXPECT_EQ(slider->gameObject().activeSelf(), c.slider);
    EXPECT_EQ(brake->anchorMin, c.anchor);
    EXPECT_EQ(brake->anchorMax, c.anchor);
    EXPECT_EQ(brake->pivot, (engine::Vector2{1, 0}));
    EXPECT_EQ(brake->anchoredPosition, c.position);
  }
  // A value that names no input changes nothing.
  TrackDataBus::Instance().Data.SteerInputType = static_cast<SteerInputType>(7);
  // The value 7 falls to the switch's default, which returns early, so the brake button stays at
  // the third row's {310, 50}.
  setup.PrepareHUD();
  EXPECT_EQ(brake->anchoredPosition, cases[2].position);
}

// First disturbs what a restart has to put right, from the car's motion and the recording to the
// flags, the slider and the splits panel, then restarts once and checks each of them.
TEST_F(PlayerSetupTest, FullRestartPutsTheCarBackAndTellsTheObserversInOrder) {
  TrackDataBus::Instance().Data.TrackMenuCaller = MenuCaller::Carrier;  // a run the analytics reports
  PlayerSetup& setup = Spawn();
  ASSERT_NE(setup.GetSVC(), nullptr);
  ResetVehicle& resetter = *setup.GetResetter();
  std::vector<std::string> calls;
  Recorder a(&calls, "a"), b(&calls, "b");
  resetter.AddObserver(&a);
  resetter.AddObserver(&b);
  resetter.AddObserver(&a);  // twice: it resets twice
  resetter.OnBeforeReset.subscribe([&] { calls.push_back("before"); });

  auto& recorder = *setup.GetShadowRunnerRecorder();
  Hold("w");
  Hold("d");
  RunSeconds(2);
  // Set by hand, so the check after the restart does not depend on how much the drive recorded.
  recorder.dataPos = 105;
  resetter.IsResettingFromCheckpoint = true;
  FinishScreen::TrackFinished = true;
  auto& finishObject = engine::GameObject::create("Finish");
  finishObject.addComponent<Finish>();
  auto& splits = engine::GameObject::create("Splits").addComponent<CheckpointRecord>();
  splits._parentContainer = &engine::GameObject::createChild(splits.gameObject(), "Panel").transform();
  // Gives the finish trigger time to add itself to the set-up's list, which Reset walks.
  engine_.runFrames(2);
  ASSERT_EQ(setup.Finishes.size(), 1u);
  // Set again after those frames, right before the restart, so that the restart has a raised flag
  // to clear.
  FinishScreen::TrackFinished = true;
  slider->setValue(0.7f);

  setup.ResetStart();
  EXPECT_EQ(calls, (std::vector<std::string>{"before", "a", "b", "a"}));
  const auto& reports = engine::AppMetrics::get().reports;
  ASSERT_FALSE(reports.empty());
  EXPECT_EQ(reports.back().name, "track_failed");
  engine::Rigidbody& rb = Body();
  EXPECT_TRUE(rb.isKinematic()) << "until the countdown releases it";
  EXPECT_EQ(rb.velocity(), Vector3{});
  EXPECT_NEAR(Vector3::distance(rb.position(), {3, 0.7f, -4}), 0, 1e-4);
  EXPECT_NEAR(engine::Quaternion::angle(rb.rotation(), engine::Quaternion::euler(0, 30, 0)), 0, 0.01f);
  EXPECT_FALSE(resetter.IsResettingFromCheckpoint);
  EXPECT_FALSE(FinishScreen::TrackFinished);
  EXPECT_EQ(recorder.dataPos, ShadowRunnerRecorder::kHeaderBytes) << "a new recording";
  EXPECT_EQ(slider->value(), 0);
  EXPECT_EQ(splits._parentContainer->localScale(), Vector3{});

  // The restart trigger's reset: no analytics, no OnBeforeReset.
  calls.clear();
  // reports refers to the live list, so its size after the reset can be compared with this count.
  std::size_t sent = reports.size();
  // Removal takes out the first match only, so {a, b, a} becomes {b, a} and the other entry of a
  // is still told.
  resetter.RemoveObserver(&a);  // the first of the two
  resetter.Reset();
  resetter.NotifyObservers();
  EXPECT_EQ(calls, (std::vector<std::string>{"b", "a"}));
  EXPECT_EQ(reports.size(), sent);
  // The observers are locals of this test, so the last two entries are taken out before the
  // resetter could be left with pointers to them.
  resetter.RemoveObserver(&a);
  resetter.RemoveObserver(&b);
}

// The track type is set before Spawn because SpawnCar decides on the recorder. The controller
// check shows that a car was really spawned, so the missing recorder is not just a missing car.
TEST_F(PlayerSetupTest, DriftTracksHaveNoGhostRecorder) {
  TrackDataBus::Instance().Data.CustomData.TrackType = TrackType::Drift;
  PlayerSetup& setup = Spawn();
  ASSERT_NE(setup.GetSVC(), nullptr);
  EXPECT_EQ(setup.GetShadowRunnerRecorder(), nullptr);
  EXPECT_EQ(setup.GetCar()->getComponent<ShadowRunnerRecorder>(), nullptr);
  setup.ResetStart();  // skips the recorder step
  EXPECT_TRUE(Body().isKinematic());
}

TEST_F(PlayerSetupTest, TheSpeedLabelShowsWholeKilometresPerHour) {
  Spawn();
  Hold("w");
  RunSeconds(1.5f);
  auto* gears = Car()->GearSystem;
  ASSERT_NE(gears, nullptr);
  EXPECT_GT(gears->carSpeed, 10);
  EXPECT_EQ(gears->carSpeed, std::round(gears->carSpeed));
  // The label takes the speed of the frame before (the set-up updates before the car's gears).
  EXPECT_EQ(speed->text.find_first_not_of("0123456789"), std::string::npos) << speed->text;
  // A difference of 2 is allowed because the car is still gaining speed in the frame by which the
  // label lags.
  EXPECT_NEAR(std::stoi(speed->text), gears->carSpeed, 2);
}

// Stale values go in before Spawn, and enabling the set-up must clear them. Destroying it runs
// onDisable, which drops the stored best; the frame in between lets the destruction go through.
TEST_F(PlayerSetupTest, TheRunsRecordsStartWithTheSetUpAndTheStoredBestGoesWithIt) {
  SaveLoadSystem::CurrentRun.Record = 12;
  SaveLoadSystem::CurrentRun.EntryRole = EntryRole::Gold;
  PlayerSetup& setup = Spawn();
  EXPECT_EQ(SaveLoadSystem::CurrentRun.Record, 0);
  EXPECT_EQ(SaveLoadSystem::CurrentRun.EntryRole, EntryRole::Current);
  SaveLoadSystem::SavedRun = TrackSaveRun{};
  engine::GameObject::destroy(setup.gameObject());
  engine_.runFrame();
  EXPECT_FALSE(SaveLoadSystem::SavedRun.has_value()) << "the next run waits for its own";
}

// The thresholds for 50 lie 36 apart, with 10 more on the last: 5 x 36 + 10 = 190. For 0 only that
// 10 is left. The gear is the number of thresholds reached: 35 reaches just the 0 and gives 1, 36
// reaches two and gives 2.
TEST(GearSystem, ThresholdsAndGears) {
  auto gears = Tarvik::GearSystem::GearThresholds(50);
  EXPECT_EQ(gears, (std::array<int, 6>{0, 36, 72, 108, 144, 190}));
  EXPECT_EQ(Tarvik::GearSystem::GearThresholds(0), (std::array<int, 6>{0, 0, 0, 0, 0, 10}));  // a ghost's
  EXPECT_EQ(Tarvik::GearSystem::GearFor(35, gears), 1);
  EXPECT_EQ(Tarvik::GearSystem::GearFor(36, gears), 2) << "on the threshold: the higher gear";
  EXPECT_EQ(Tarvik::GearSystem::GearFor(189, gears), 5);
  EXPECT_EQ(Tarvik::GearSystem::GearFor(300, gears), 6);
  // Rounding halves upwards would give 25 here; the even neighbour is 24.
  EXPECT_EQ(engine::math::roundHalfEven(24.5f), 24);
  EXPECT_EQ(engine::math::roundHalfEven(25.5f), 26);
}

// Each of the first two rejections adds one, the third jumps from 3 to 5, and further ones change
// nothing.
TEST(BoosterAdPopup, OfferedAmountByRejections) {
  int expected[] = {1, 2, 3, 5, 5, 5};
  for (int r = 0; r < 6; ++r) EXPECT_EQ(BoosterAdPopup::OfferedAmount(r), expected[r]) << r;
}

}  // namespace
