/*
 * Tests the detector both with a real car driven through a gate and with colliders handed to its
 * trigger handler. The fixture builds a rewind component, a car with a sensor child and a
 * checkpoint sound, then subscribes a recorder to each of the two events. Both recorders append to
 * one call list, so a test can compare the order of the events as well as their number.
 */
#include "vehicle/run/CheckpointDetector.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "progression/Tutorial.h"
#include "race/run/CheckpointRestarter.h"
#include "race/run/CheckpointTimer.h"
#include "vehicle/TestCar.h"
#include "vehicle/VehicleTestFixture.h"
#include "vehicle/effects/CarAudio.h"

using engine::Vector3;

namespace {

class CheckpointDetectorTest : public VehicleTest {
 protected:
  void SetUp() override {
    VehicleTest::SetUp();
    Ground();
    rewind = &engine::GameObject::create("Rewind").addComponent<CheckpointRestarter>();
    counter = &engine::GameObject::create("RestartCount");
    // Hidden at the start, so a test can tell whether a crossing made it visible.
    counter->setActive(false);
    rewind->_restartCount = counter;
    RegisterTestCar();
    // The car's path has to be in the track data before the run is set up; the car is then looked
    // up only after a frame has run.
    TrackDataBus::Instance().Data.CarBus.CarPrefab.path = kTestCarPath;
    setup = &Run();
    engine_.runFrame();
    ASSERT_NE(Car(), nullptr);

    // The car's checkpoint trigger, as the car templates carry it, and a source for its sound.
    auto& sensor = engine::GameObject::createChild(Car()->gameObject(), "CheckpointTrigger");
    sensor.setLayer(GameLayers::CarBody);
    // The sensor sits 1 m ahead of the car's origin, so a rewind point 2 m ahead of the detector
    // lies about 3 m ahead of the car.
    sensor.transform().setLocalPosition({0, 0.5f, 1});
    auto& box = sensor.addComponent<engine::BoxCollider>();
    box.setSize({1.6f, 1, 0.5f});
    box.setTrigger(true);
    detector = &sensor.addComponent<CheckpointDetector>();
    auto& sound = engine::GameObject::createChild(Car()->gameObject(), "CheckpointSound");
    checkpointSound = &sound.addComponent<engine::AudioSource>();
    CarAudio::Instance->_sounds.push_back({CarClipType::Checkpoint, checkpointSound});

    detector->OnCheckpointEnter.subscribe([this](Vector3 p) {
      calls.push_back("enter");
      positions.push_back(p);
      // The pose is taken during the event because the car drives on afterwards, and the rewind
      // point is checked against where the detector was at the crossing.
      detectorAt = detector->transform().position();
      detectorForward = detector->transform().forward();
    });
    detector->OnCheckpointEnterTime.subscribe([this](float t) {
      calls.push_back("time");
      times.push_back(t);
    });
  }

  // A checkpoint gate across the road at z, its split label showing `clock`.
  CheckpointTimer& Checkpoint(float z, float clock) {
    auto& go = engine::GameObject::create("Checkpoint");
    go.setLayer(GameLayers::Checkpoints);
    go.transform().setPosition({0, 1, z});
    auto& box = go.addComponent<engine::BoxCollider>();
    box.setSize({12, 2, 0.5f});
    box.setTrigger(true);
    auto& cp = go.addComponent<CheckpointTimer>();
    // A child of its own, so that the gate can be switched off while the checkpoint object stays
    // active.
    cp._trigger = &engine::GameObject::createChild(go, "Gate");
    cp.UpdateCheckpointTimer(clock);
    return cp;
  }

  PlayerSetup* setup = nullptr;
  CheckpointRestarter* rewind = nullptr;
  engine::GameObject* counter = nullptr;
  CheckpointDetector* detector = nullptr;
  engine::AudioSource* checkpointSound = nullptr;
  std::vector<std::string> calls;
  std::vector<Vector3> positions;
  std::vector<float> times;
  Vector3 detectorAt, detectorForward;
};

TEST_F(CheckpointDetectorTest, CrossingACheckpointFreezesItsSplitAndStoresTheRewind) {
  // With the tutorial finished the rewind counter may appear; the other test leaves this key alone
  // and expects the counter to stay hidden.
  engine::KeyValueStore::global().setInt(Tutorial::kFinishedKey, 1);
  CheckpointTimer& cp = Checkpoint(12, 4.25f);
  EXPECT_EQ(CheckpointDetector::Instance.get(), detector);
  Hold("w");
  ASSERT_TRUE(RunUntil([&] { return !calls.empty(); }, 10));
  EXPECT_TRUE(checkpointSound->isPlaying());
  EXPECT_NE(checkpointSound->clip(), nullptr) << "a clip of the \"Checkpoint\" set";
  RunSeconds(1);  // on through the gate and past it

  EXPECT_EQ(calls, (std::vector<std::string>{"enter", "time"})) << "once, position first";
  EXPECT_EQ(positions[0], cp.transform().position());
  EXPECT_EQ(times[0], 4.25f);
  EXPECT_TRUE(cp.IsStoped());
  EXPECT_FALSE(cp._trigger->activeSelf());

  EXPECT_EQ(rewind->LastCpnt(), &cp.transform());
  EXPECT_LT(Vector3::distance(rewind->LastPos, detectorAt + detectorForward * 2), 1e-4f) << "2 m ahead of the detector";
  EXPECT_GT(rewind->LastVel.z, 1) << "the speed the car crossed with";
  EXPECT_EQ(rewind->LastCrossedTime, 4.25f);
  EXPECT_TRUE(counter->activeSelf()) << "the rewind counter shows once the tutorial is done";
}

TEST_F(CheckpointDetectorTest, OnlyCheckpointsOutsideARewindCount) {
  // No key is held in this test and the gate is 40 m away, so the handler calls below are what
  // produces the events.
  CheckpointTimer& cp = Checkpoint(40, 3);
  auto& plain = engine::GameObject::create("Wall");
  auto& wall = plain.addComponent<engine::BoxCollider>();
  detector->onTriggerEnter(wall);  // a collider without a checkpoint timer (a ghost, a prop)
  EXPECT_TRUE(calls.empty());

  setup->GetResetter()->IsResettingFromCheckpoint = true;  // a rewind's countdown
  detector->onTriggerEnter(*cp.getComponent<engine::BoxCollider>());
  EXPECT_TRUE(calls.empty());
  EXPECT_FALSE(cp.IsStoped());

  setup->GetResetter()->IsResettingFromCheckpoint = false;
  detector->onTriggerEnter(*cp.getComponent<engine::BoxCollider>());
  // Two calls after the countdown flag is cleared give one "enter" and one "time", because the
  // first call freezes the checkpoint.
  detector->onTriggerEnter(*cp.getComponent<engine::BoxCollider>());  // frozen: once per attempt
  EXPECT_EQ(calls, (std::vector<std::string>{"enter", "time"}));
  EXPECT_FALSE(counter->activeSelf()) << "in the tutorial the rewind counter stays hidden";

  cp.UpdateObserver();  // a full restart frees the checkpoint
  // The freed checkpoint reports one more pair, which takes the list from 2 entries to 4.
  detector->onTriggerEnter(*cp.getComponent<engine::BoxCollider>());
  EXPECT_EQ(calls.size(), 4u);
}

}  // namespace
