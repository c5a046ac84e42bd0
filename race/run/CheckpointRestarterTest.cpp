#include "race/run/CheckpointRestarter.h"

#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"

namespace {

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
  EXPECT_FALSE(counter.activeSelf());
  EXPECT_EQ(restarter.LastCpnt(), &checkpoint.transform()) << "the start countdown's reset keeps the checkpoint";

  restarter.SetLastCpnt(nullptr);  // the reset to the start forgets it
  EXPECT_EQ(restarter.LastCpnt(), nullptr);
  restarter.SetLastCpnt(&checkpoint.transform());
  engine::GameObject::destroyImmediate(&checkpoint);
  EXPECT_EQ(restarter.LastCpnt(), nullptr) << "a checkpoint that is gone is no checkpoint";
}

}  // namespace
