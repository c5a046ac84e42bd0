#include "vehicle/drift/DriftPointsCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "core/config/CarConfig.h"
#include "core/config/ConfigContainer.h"
#include "engine/base/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "race/records/SaveLoadSystem.h"
#include "race/run/TrackTimer.h"
#include "vehicle/TestCar.h"
#include "vehicle/VehicleTestFixture.h"

namespace {

using DriftScoring::CarState;
using engine::Vector3;

// Stands in for the car controller: owns the counter, hosts its routines and counts every frame.
class FakeCar : public engine::Component {
 public:
  std::unique_ptr<DriftPointsCounter> DPC;
  CarState state;
  void update() override {
    if (DPC && engine::Time::timeScale() != 0) DPC->CountPoints(state, engine::Time::deltaTime());
  }
};

std::shared_ptr<DriftSettings> TestSettings() {
  auto ds = std::make_shared<DriftSettings>();
  ds->ScorePerSpeed = engine::Curve::constant(0, 100, 1);
  ds->ScorePerAngle = engine::Curve({{0, 0}, {30, 30}, {90, 90}});  // points per tick: the angle at its keys
  ds->TimeToExitDriftInSec = 2;
  ds->ScoreFillSpeed = 10;  // gauge units per second
  ds->ScorePerDriftpoint = 100;
  ds->FillPerDriftpoint = 0.5f;
  return ds;
}

// A slide at 30 degrees and 10 m/s: 30 points per tick.
CarState Sliding() {
  CarState s;
  s.forward = {0, 0, 1};
  s.velocity = Vector3(5, 0, 8.660254f);
  s.localVelocity = s.velocity;
  s.isDrifting = true;
  s.grounded = true;
  return s;
}

// Straight on: no points.
CarState Straight() {
  CarState s;
  s.velocity = s.localVelocity = {0, 0, 10};
  s.grounded = true;
  return s;
}

class DriftPointsCounterTest : public ::testing::Test {
 protected:
  explicit DriftPointsCounterTest(double frameSeconds = 1.0 / 60.0)
      : engine_(std::make_unique<engine::FixedStepClock>(frameSeconds)) {
    engine::Log::setEcho(false);
    {
      engine::ConstructionScope scope;
      auto& holder = engine::GameObject::create("config").addComponent<ConfigContainer>();
      holder._configFiles = {TestSettings()};
    }
    hud_.DriftCounter = &engine::GameObject::create("DriftCounter");
    points_ = &Label(*hud_.DriftCounter, "Points");
    multiplier_ = &Label(*hud_.DriftCounter, "Multiplier");
    punch_ = &engine::GameObject::createChild(*hud_.DriftCounter, "Punch");
    hud_.Score = &engine::GameObject::create("Score");
    score_ = &Label(*hud_.Score, "Label");
    hud_.Fill = &engine::GameObject::create("Fill").addComponent<engine::Image>();
    hud_.FillGradient = engine::Gradient({{engine::Color::red(), 0}, {engine::Color::green(), 1}}, {});
    car_ = &engine::GameObject::create("car").addComponent<FakeCar>();
    car_->DPC = std::make_unique<DriftPointsCounter>(*car_, hud_);
    engine_.runFrame();
  }

  ~DriftPointsCounterTest() override { SaveLoadSystem::ResetState(); }

  static engine::Text& Label(engine::GameObject& parent, const char* name) {
    return engine::GameObject::createChild(parent, name).addComponent<engine::Text>();
  }

  DriftPointsCounter& dpc() { return *car_->DPC; }
  float hudScale() const { return hud_.DriftCounter->transform().localScale().x; }
  // Runs frames for that many seconds of game time with the car in `state`.
  void drive(const CarState& state, double seconds) {
    car_->state = state;
    auto& clock = static_cast<engine::FixedStepClock&>(engine_.clock());
    engine_.runFrames(static_cast<int>(seconds / clock.frameSeconds() + 0.5));
  }
  void gates(int n) {
    for (int i = 0; i < n; ++i) dpc().RegisterDriftpoint();
  }

  engine::Engine engine_;
  DriftHud hud_;
  engine::Text* points_ = nullptr;
  engine::Text* multiplier_ = nullptr;
  engine::Text* score_ = nullptr;
  engine::GameObject* punch_ = nullptr;
  FakeCar* car_ = nullptr;
};

TEST_F(DriftPointsCounterTest, StartsIdleWithTheHudFolded) {
  EXPECT_FALSE(dpc().InDrift);
  EXPECT_EQ(dpc().Multiplier(), 1);
  EXPECT_EQ(dpc().GetCurrentScore(), 0);
  EXPECT_EQ(hudScale(), 0);
  EXPECT_FALSE(score_->gameObject().activeSelf());  // the old score label is not used
}

// The same drift at three frame rates: 1 s of sliding, then straight until the exit time banks it.
class DriftFrameRateTest : public DriftPointsCounterTest, public ::testing::WithParamInterface<int> {
 protected:
  DriftFrameRateTest() : DriftPointsCounterTest(1.0 / GetParam()) {}
};

TEST_P(DriftFrameRateTest, ADriftScoresAlikeAtEveryFrameRate) {
  drive(Sliding(), 1.0);
  EXPECT_TRUE(dpc().InDrift);
  EXPECT_TRUE(dpc().CountsPoints());
  EXPECT_EQ(dpc().DriftPoints(), 60 * 30);  // sixty ticks of 30 points
  EXPECT_EQ(points_->text, "1800");

  drive(Straight(), 1.9);
  EXPECT_TRUE(dpc().CountsPoints()) << "the exit time is not up yet";
  drive(Straight(), 0.2);
  EXPECT_FALSE(dpc().CountsPoints());
  EXPECT_EQ(dpc().GetCurrentScore(), 1800);
  drive(Straight(), 0.6);  // the 0.5 s wind-down and one frame
  EXPECT_FALSE(dpc().InDrift);
  EXPECT_TRUE(dpc().TakesDriftpoints());
  EXPECT_EQ(hudScale(), 0);
}

INSTANTIATE_TEST_SUITE_P(FramesPerSecond, DriftFrameRateTest, ::testing::Values(30, 60, 120));

TEST_F(DriftPointsCounterTest, AtSixtyFramesEveryFrameEarnsItsPoints) {
  car_->state = Sliding();
  engine_.runFrame();  // the drift starts and earns its first points in the same frame
  EXPECT_EQ(dpc().DriftPoints(), 30);
  engine_.runFrame();
  EXPECT_EQ(dpc().DriftPoints(), 60);
  engine_.runFrames(30);  // the HUD unfolds in 0.5 s of real time
  EXPECT_FLOAT_EQ(hudScale(), 1);
}

TEST_F(DriftPointsCounterTest, NoDriftStartsOrScoresInTheAir) {
  CarState air = Sliding();
  air.grounded = false;
  drive(air, 1.0);
  EXPECT_FALSE(dpc().InDrift);

  drive(Sliding(), 0.5);
  drive(air, 0.5);  // airborne mid-drift: no points, and the exit time runs
  EXPECT_EQ(dpc().DriftPoints(), 30 * 30);
  EXPECT_NEAR(dpc().TimeWithoutPoints(), 0.5f, 0.02f);
}

TEST_F(DriftPointsCounterTest, TheExitTimeAddsUpAcrossPointlessStretches) {
  drive(Sliding(), 0.5);
  drive(Straight(), 1.5);
  drive(Sliding(), 0.5);  // points again, but the exit time is not cleared by them
  EXPECT_NEAR(dpc().TimeWithoutPoints(), 1.5f, 0.02f);
  drive(Straight(), 0.45);
  EXPECT_TRUE(dpc().CountsPoints());
  drive(Straight(), 0.1);
  EXPECT_FALSE(dpc().CountsPoints());
  EXPECT_EQ(dpc().GetCurrentScore(), 60 * 30);
}

TEST_F(DriftPointsCounterTest, AGateStartsADriftAndGrowsTheMultiplier) {
  gates(1);
  EXPECT_TRUE(dpc().InDrift);
  EXPECT_EQ(dpc().DriftPoints(), 100);
  EXPECT_EQ(dpc().PointsStack, 1);
  gates(1);  // the second gate fills the gauge: x2
  drive(Straight(), 0.2);
  EXPECT_EQ(dpc().Multiplier(), 2);
  EXPECT_EQ(multiplier_->text, "x2");
  EXPECT_EQ(dpc().Gauge(), 0);
  EXPECT_EQ(dpc().PointsStack, 0);

  dpc().EndDrift(true);  // the car slowed down: banked with the multiplier
  EXPECT_EQ(dpc().GetCurrentScore(), 400);
  drive(Straight(), 0.6);
  EXPECT_FALSE(dpc().InDrift);
  EXPECT_EQ(dpc().Multiplier(), 1);
  EXPECT_EQ(multiplier_->text, "x1");
}

TEST_F(DriftPointsCounterTest, ACrashBanksWithoutTheMultiplierAndFoldsFaster) {
  gates(2);
  drive(Straight(), 0.2);
  ASSERT_EQ(dpc().Multiplier(), 2);
  ASSERT_GT(hudScale(), 0);
  dpc().EndDrift(false);
  EXPECT_EQ(dpc().GetCurrentScore(), 200);
  drive(Straight(), 0.2);
  EXPECT_EQ(hudScale(), 0);  // the short 0.2 s fold
  drive(Straight(), 0.1);
  EXPECT_FALSE(dpc().InDrift);
}

TEST_F(DriftPointsCounterTest, GatesFillTheGaugeUpToTheTarget) {
  gates(1);
  drive(Straight(), 0.2);
  EXPECT_FLOAT_EQ(dpc().Gauge(), 0.5f);  // stops at the target of one gate
  EXPECT_EQ(hud_.Fill->fillAmount(), dpc().Gauge());
  EXPECT_EQ(hud_.Fill->color, hud_.FillGradient.evaluate(0.5f));
  // Three quick gates raise the target to 2: the gauge stops full and the rest is lost at the step.
  gates(3);
  drive(Straight(), 0.2);
  EXPECT_EQ(dpc().Multiplier(), 2);
  EXPECT_EQ(dpc().Gauge(), 0);
  gates(1);
  drive(Straight(), 0.2);
  EXPECT_FLOAT_EQ(dpc().Gauge(), 0.5f);
}

TEST_F(DriftPointsCounterTest, TheTenthStepLeavesTheGaugeFull) {
  for (int i = 0; i < 9; ++i) {
    gates(2);
    drive(Straight(), 0.2);
  }
  ASSERT_EQ(dpc().Multiplier(), 10);
  gates(1);
  drive(Straight(), 0.1);
  EXPECT_EQ(dpc().Gauge(), 1);
  const float before = dpc().DriftPoints();
  gates(3);
  drive(Straight(), 0.1);
  EXPECT_EQ(dpc().Multiplier(), 10);
  EXPECT_EQ(dpc().Gauge(), 1);
  EXPECT_EQ(dpc().DriftPoints(), before + 300);  // gates still pay their bonus
}

TEST_F(DriftPointsCounterTest, WhileEndingNoGateCountsAndNoDriftStarts) {
  drive(Sliding(), 0.5);
  dpc().EndDrift(true);
  const float banked = dpc().GetCurrentScore();
  gates(1);
  drive(Sliding(), 0.3);
  EXPECT_TRUE(dpc().InDrift);
  EXPECT_FALSE(dpc().CountsPoints());
  EXPECT_EQ(dpc().DriftPoints(), 0);
  EXPECT_EQ(dpc().GetCurrentScore(), banked);
  drive(Sliding(), 0.3);  // idle again after the 0.5 s wind-down: the slide starts a new drift at once
  EXPECT_TRUE(dpc().CountsPoints());
  EXPECT_GT(dpc().DriftPoints(), 0);
}

TEST_F(DriftPointsCounterTest, ASecondEndBanksNothing) {
  drive(Sliding(), 0.5);
  dpc().EndDrift(true);
  dpc().EndDrift(true);
  EXPECT_EQ(dpc().GetCurrentScore(), 30 * 30);
  drive(Straight(), 0.7);
  EXPECT_FALSE(dpc().InDrift);
  dpc().EndDrift(true);  // nothing in progress
  EXPECT_EQ(dpc().GetCurrentScore(), 30 * 30);
}

TEST_F(DriftPointsCounterTest, ACounterThatGoesWhileEndingLeavesNoRoutineBehind) {
  drive(Sliding(), 0.5);
  gates(1);
  dpc().EndDrift(true);
  dpc().EndDrift(false);
  car_->DPC.reset();  // the car set-up made a new counter, or the car went
  engine_.runFrames(60);  // the sanitized build catches a routine that still reaches it
}

TEST_F(DriftPointsCounterTest, TotalsAddUpOverDrifts) {
  drive(Sliding(), 0.5);
  dpc().EndDrift(true);
  drive(Straight(), 0.6);
  drive(Sliding(), 0.25);
  dpc().EndDrift(false);
  EXPECT_EQ(dpc().GetCurrentScore(), 30 * 30 + 15 * 30);
}

TEST_F(DriftPointsCounterTest, TheRunsRecordIsTheBankedTotalCutToAWholeNumber) {
  SaveLoadSystem::InitCurrentRun();
  drive(Sliding(), 0.5);
  dpc().EndDrift(true);
  EXPECT_EQ(SaveLoadSystem::CurrentRun.Record, 900);
  drive(Straight(), 0.6);
  gates(1);
  dpc().EndDrift(false);
  EXPECT_EQ(SaveLoadSystem::CurrentRun.Record, 1000);
}

TEST_F(DriftPointsCounterTest, AFullRestartClearsTheRunAndTheCountdownFlag) {
  auto& timer = engine::GameObject::create("clock").addComponent<TrackTimer>();
  gates(2);
  drive(Sliding(), 0.3);
  dpc().EndDrift(true);
  drive(Straight(), 0.6);
  gates(1);
  drive(Sliding(), 0.3);
  timer.Restarted = true;  // the drift countdown ran out
  SaveLoadSystem::SavedRun = TrackSaveRun{};  // a stored best below the drift in progress
  SaveLoadSystem::InitCurrentRun();            // the restart's countdown makes a new current run

  dpc().UpdateObserver();
  EXPECT_EQ(SaveLoadSystem::CurrentRun.Record, 0) << "nothing of the old run goes into the new one";
  EXPECT_FALSE(timer.Restarted);
  EXPECT_EQ(dpc().GetCurrentScore(), 0);
  EXPECT_EQ(dpc().DriftPoints(), 0);
  EXPECT_EQ(dpc().Multiplier(), 1);
  EXPECT_EQ(multiplier_->text, "x1");
  EXPECT_EQ(dpc().Gauge(), 0);
  EXPECT_EQ(dpc().PointsStack, 0);
  EXPECT_FALSE(dpc().InDrift);
  EXPECT_EQ(hudScale(), 0);
  drive(Straight(), 0.2);
  EXPECT_EQ(hudScale(), 0) << "no unfolding left running";
}

TEST_F(DriftPointsCounterTest, WithoutHudOrSettingsTheCounterStillRuns) {
  engine::GameObject::destroy(ConfigContainer::_instance->gameObject());
  engine_.runFrame();
  auto& host = engine::GameObject::create("bare").addComponent<FakeCar>();
  host.DPC = std::make_unique<DriftPointsCounter>(host, DriftHud{});
  host.DPC->RegisterDriftpoint();
  engine_.runFrames(5);
  EXPECT_EQ(host.DPC->DriftPoints(), DriftSettings().ScorePerDriftpoint);
  host.DPC->EndDrift(false);
  EXPECT_EQ(host.DPC->GetCurrentScore(), DriftSettings().ScorePerDriftpoint);
}

}  // namespace

// The real car on a drift track: speed up, throw it sideways with the brake held, slide, stop.
namespace {

class DriftRunTest : public VehicleTest {};

TEST_F(DriftRunTest, ADriftScores) {
  TrackDataBus::Instance().Data.CustomData.TrackType = TrackType::Drift;
  SaveLoadSystem::InitCurrentRun();
  Ground();
  RegisterTestCar();
  TrackDataBus::Instance().Data.CarBus.CarPrefab.path = kTestCarPath;
  Run();
  engine_.runFrame();
  Tarvik::OndrimaVehicleController& car = *Car();
  DriftPointsCounter& dpc = *car.DPC;
  RunSeconds(1);
  Hold("w");
  RunSeconds(3);
  Hold("d");
  Hold("space");  // a brake tap with the wheel turned lets the rear go
  RunSeconds(0.3f);
  Hold("space", false);
  ASSERT_TRUE(RunUntil([&] { return dpc.InDrift && dpc.DriftPoints() > 0; }, 5)) << "the slide scores";
  ReleaseAll();
  Hold("space");  // slowing to a stop banks it
  ASSERT_TRUE(RunUntil([&] { return !dpc.InDrift; }, 10));
  EXPECT_GT(dpc.GetCurrentScore(), 0);
  EXPECT_EQ(SaveLoadSystem::CurrentRun.Record, std::trunc(dpc.GetCurrentScore()));
  EXPECT_TRUE(errors.empty()) << errors.front();
  SaveLoadSystem::ResetState();
}

}  // namespace
