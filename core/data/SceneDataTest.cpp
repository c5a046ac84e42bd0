#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "core/data/DataUtils.h"
#include "core/data/StateBox.h"
#include "core/data/Zelm.h"
#include "engine/base/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

using engine::MessageArgs;

namespace {
// Takes "OnLocalize" and keeps what it was given.
class Listener : public engine::Component {
 public:
  Listener() {
    handleMessage("OnLocalize", [this](const MessageArgs& a) {
      ++calls;
      args = a;
    });
  }
  int calls = 0;
  MessageArgs args;
};

class SceneDataTest : public ::testing::Test {
 protected:
  engine::Engine engine;  // fixed steps of 0.02 s per frame
};

int steps = 0, stallSteps = 0;
engine::Routine stepEverySecond() {
  for (;;) {
    ++steps;
    co_await engine::waitSeconds(1.0f);
  }
}
engine::Routine stallAfterOneStep() {
  ++stallSteps;
  co_await engine::waitUntil([] { return false; });
}
engine::Routine innerChild(int* mark) {
  co_await engine::waitSeconds(0.1f);
  *mark = 1;
}
engine::Routine withChild(int* mark) {
  co_await innerChild(mark);
  *mark += 10;
}
}  // namespace

TEST_F(SceneDataTest, BroadcastReachesEachComponentOnceAndPassesASingleArgumentItself) {
  auto& go = engine::GameObject::create("labels");
  auto& a = go.addComponent<Listener>();
  auto& b = go.addComponent<Listener>();
  auto& c = go.addComponent<Listener>();
  engine::GameObject::create("no receiver");

  Zelm::SendMonoMessage("OnLocalize", {std::string("ru_RU")});
  for (Listener* l : {&a, &b, &c}) {
    EXPECT_EQ(l->calls, 1);  // three components, three calls, not nine
    ASSERT_EQ(l->args.size(), 1u);
    EXPECT_EQ(std::any_cast<std::string>(l->args[0]), "ru_RU");
  }
  Zelm::SendMonoMessage("OnLocalize", {1, 2});
  ASSERT_EQ(a.args.size(), 1u);
  EXPECT_EQ(std::any_cast<MessageArgs>(a.args[0]).size(), 2u);  // the whole list
  Zelm::SendMonoMessage("OnLocalize");
  EXPECT_TRUE(std::any_cast<MessageArgs>(a.args[0]).empty());
  go.setActive(false);
  Zelm::SendMonoMessage("OnLocalize");
  EXPECT_EQ(a.calls, 3);
}

TEST_F(SceneDataTest, StateBoxStepsNotesTimeAndRestartsWhenStalled) {
  auto& host = engine::GameObject::create("host").addComponent<Listener>();
  steps = 0;
  StateBox box = StateBox::Start({&host, "tick", [] { return stepEverySecond(); }});
  EXPECT_EQ(steps, 1);  // runs at once up to its first wait
  EXPECT_TRUE(box.Alive());
  EXPECT_EQ(box.Current(), engine::RoutineWait::Kind::Seconds);
  engine.runFrames(60);  // 1.2 s
  EXPECT_EQ(steps, 2);
  EXPECT_NEAR(box.LastTime(), 1.0f, 0.03f);
  EXPECT_TRUE(box.WatchDog(5));

  StateBox stalled(host, "stall", [] { return stallAfterOneStep(); });
  EXPECT_TRUE(stalled.WatchDog(5));  // never ran: nothing to do
  stalled.Run();
  stallSteps = 0;
  stalled.Run();  // a second run replaces the first
  EXPECT_EQ(stallSteps, 1);
  engine.runFrames(300);  // 6 s without a step
  EXPECT_FALSE(stalled.WatchDog(5));
  EXPECT_EQ(stallSteps, 2);
  EXPECT_TRUE(stalled.WatchDog(5));

  box.Stop();
  EXPECT_EQ(box.Current(), engine::RoutineWait::Kind::None);
  EXPECT_TRUE(box == StateBox(host, "tick", {}));
  EXPECT_FALSE(box == stalled);
  EXPECT_EQ(std::hash<StateBox>()(box), std::hash<StateBox>()(StateBox(host, "tick", {})));
}

TEST_F(SceneDataTest, StateBoxRunsChildRoutinesAndEnds) {
  auto& host = engine::GameObject::create("host").addComponent<Listener>();
  int mark = 0;
  StateBox box(host, "child", [&mark] { return withChild(&mark); });
  box.Run();
  engine.runFrames(10);
  EXPECT_EQ(mark, 11);
  EXPECT_FALSE(box.Alive());
  EXPECT_TRUE(box.WatchDog(0));
}

TEST_F(SceneDataTest, DelayedCallsAndGameTime) {
  auto& host = engine::GameObject::create("host").addComponent<Listener>();
  int called = 0;
  MessageArgs got;
  StateBox::Execute(host, [&called] { ++called; }, 0.5f);
  StateBox::Execute(host, [&got](const MessageArgs& a) { got = a; }, {7}, 0.1f);
  bool atEnd = false;
  StateBox::ExecuteEndOfFrame(host, [&atEnd](const MessageArgs&) { atEnd = true; }, {}, 99.0f);
  engine.runFrame();
  EXPECT_TRUE(atEnd);  // the delay has no effect
  EXPECT_EQ(called, 0);
  engine.runFrames(30);
  EXPECT_EQ(called, 1);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(std::any_cast<int>(got[0]), 7);
  EXPECT_EQ(DataUtils::TimeAdd(0, 100), 100 + static_cast<int>(engine::Time::time()));
  EXPECT_EQ(DataUtils::TimeAdd(0u, 100u), 100u + static_cast<unsigned>(engine::Time::time()));
}
