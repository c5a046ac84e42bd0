/*
 * Sends a car into a restart zone three times within one test: during the run, after the finish
 * and with the zone switched off. An observer on the car's resetter counts the resets, and the
 * car's position tells whether it was sent back or drove through.
 */
#include "race/props/TriggerRestart.h"

#include <gtest/gtest.h>

#include "race/run/RunTestFixture.h"
#include "race/run/TrackPieces.h"

namespace {

class TriggerRestartTest : public RunTest {
 protected:
  struct Observer : IResetObserver {
    int calls = 0;
    void UpdateObserver() override { ++calls; }
  };
};

TEST_F(TriggerRestartTest, TheCarInAZoneGoesBackToTheStartWithoutAFailedRun) {
  TrackPieces::Register();
  Ground();
  Run({0, 0.7f, 0});
  RunSeconds(0.5f);
  Observer observer;
  PlayerSetup::Instance->GetResetter()->AddObserver(&observer);
  int before = 0;
  PlayerSetup::Instance->GetResetter()->OnBeforeReset.subscribe([&] { ++before; });
  // The zone lies 40 ahead, so at speed 20 the car needs about 2 s, within the 3 s allowed below.
  engine::GameObject* zone = engine::Templates::instantiate("track/props/RestartZone", {0, 0, 40}, {});
  ASSERT_NE(zone, nullptr);
  ASSERT_EQ(TriggerRestartSwitcher::Instance.get(), zone->getComponent<TriggerRestartSwitcher>());

  Body().setVelocity({0, 0, 20});
  ASSERT_TRUE(RunUntil([&] { return observer.calls > 0; }, 3)) << "the zone never took the car";
  EXPECT_LT(Body().position().z, 5) << "back at the start";
  EXPECT_EQ(before, 0) << "no rewind stop, no failed-run report";

  // After the finish the car drives on through.
  RunSeconds(0.2f);
  FinishScreen::TrackFinished = true;
  observer.calls = 0;
  Body().setKinematic(false);
  Body().setVelocity({0, 0, 20});
  // 3 s at speed 20 would cover 60, enough to pass the zone and the 45 checked below.
  RunSeconds(3);
  EXPECT_EQ(observer.calls, 0);
  EXPECT_GT(Body().position().z, 45);
  // Must be cleared before the next part: left true, it would keep the zone from resetting the car
  // and hide whether the switch works.
  FinishScreen::TrackFinished = false;
  Body().setPosition({0, 0.7f, 0});
  Body().setVelocity({0, 0, 0});

  // Switched off, the zone lets the car through.
  TriggerRestartSwitcher::Instance->SwitchTriggers(false);
  observer.calls = 0;
  RunSeconds(0.2f);
  Body().setKinematic(false);
  Body().setVelocity({0, 0, 20});
  RunSeconds(3);
  EXPECT_EQ(observer.calls, 0);
  EXPECT_GT(Body().position().z, 45);
  // The observer is a local of this test, so it is taken off the resetter before it goes out of
  // scope.
  PlayerSetup::Instance->GetResetter()->RemoveObserver(&observer);
  engine::GameObject::destroyImmediate(zone);
  EXPECT_EQ(TriggerRestartSwitcher::Instance.get(), nullptr);
}

}  // namespace
