#include "engine/routines/Routine.h"

#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

struct Host : Component {};

Routine waitThenMark(float seconds, bool real, int* mark) {
  if (real)
    co_await waitRealSeconds(seconds);
  else
    co_await waitSeconds(seconds);
  *mark = Time::frameCount();
}

Routine countFrames(int* n) {
  for (;;) {
    ++*n;
    co_await nextFrame();
  }
}

Routine child(std::vector<int>* order) {
  order->push_back(2);
  co_await nextFrame();
  order->push_back(3);
}

Routine parent(std::vector<int>* order) {
  order->push_back(1);
  co_await child(order);
  order->push_back(4);
}

Routine throwing() {
  co_await nextFrame();
  throw std::runtime_error("bad reply");
}

class RoutineTest : public ::testing::Test {
 protected:
  Engine engine;  // 0.02 s per frame
  Host& host = GameObject::create("host").addComponent<Host>();
};

}  // namespace

TEST_F(RoutineTest, ScaledWaitFreezesAtTimeScaleZeroButRealWaitRuns) {
  int scaled = 0, real = 0;
  host.startRoutine(waitThenMark(0.1f, false, &scaled));
  host.startRoutine(waitThenMark(0.1f, true, &real));
  Time::setTimeScale(0);
  engine.runFrames(20);
  EXPECT_EQ(scaled, 0);
  EXPECT_EQ(real, 5);  // 5 frames of 0.02 s
  Time::setTimeScale(1);
  engine.runFrames(5);
  EXPECT_EQ(scaled, 25);
}

TEST_F(RoutineTest, StartsSynchronouslyAndResumesOncePerFrame) {
  int n = 0;
  host.startRoutine(countFrames(&n), "count");
  EXPECT_EQ(n, 1);
  engine.runFrames(3);
  EXPECT_EQ(n, 4);
  host.stopRoutine("count");
  engine.runFrames(3);
  EXPECT_EQ(n, 4);
}

TEST_F(RoutineTest, StopByHandleAndEndWithHost) {
  int a = 0, b = 0;
  RoutineHandle h = host.startRoutine(countFrames(&a));
  EXPECT_TRUE(h.running());
  h.stop();
  EXPECT_FALSE(h.running());
  Host& other = GameObject::create("other").addComponent<Host>();
  host.startRoutine(countFrames(&b));
  (void)other;
  GameObject::destroy(host.gameObject());
  engine.runFrames(3);
  EXPECT_EQ(a, 1);
  EXPECT_LE(b, 2);
}

TEST_F(RoutineTest, DeactivatingTheObjectEndsItsRoutines) {
  int n = 0;
  host.startRoutine(countFrames(&n));
  host.gameObject().setActive(false);
  engine.runFrames(3);
  EXPECT_EQ(n, 1);
}

TEST_F(RoutineTest, AwaitingAChildRunsItToItsEnd) {
  std::vector<int> order;
  host.startRoutine(parent(&order));
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  engine.runFrames(3);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(RoutineTest, WaitUntilConditionAndEndOfFrame) {
  bool flag = false;
  int done = 0;
  auto r = [](bool* f, int* d) -> Routine {
    co_await waitUntil([f] { return *f; });
    co_await endOfFrame();
    *d = Time::frameCount();
  };
  host.startRoutine(r(&flag, &done));
  engine.runFrames(3);
  EXPECT_EQ(done, 0);
  flag = true;
  engine.runFrame();
  EXPECT_EQ(done, 4);
}

TEST_F(RoutineTest, ThrowingRoutineIsLoggedAndEnds) {
  std::string logged;
  int id = Log::addReceiver([&](const std::string& m, const std::string&, LogLevel l) {
    if (l == LogLevel::Exception) logged = m;
  });
  RoutineHandle h = host.startRoutine(throwing());
  engine.runFrames(2);
  Log::removeReceiver(id);
  EXPECT_FALSE(h.running());
  EXPECT_NE(logged.find("bad reply"), std::string::npos);
}

TEST_F(RoutineTest, DelayedCallByNameOnScaledTime) {
  int calls = 0;
  host.handleMessage("Fire", [&](const MessageArgs&) { ++calls; });
  host.invoke("Fire", 0.1f);
  EXPECT_TRUE(host.isInvoking("Fire"));
  engine.runFrames(4);
  EXPECT_EQ(calls, 0);
  engine.runFrames(2);
  EXPECT_EQ(calls, 1);
  host.invokeRepeating("Fire", 0.0f, 0.04f);
  engine.runFrames(4);
  host.cancelInvoke("Fire");
  int after = calls;
  engine.runFrames(4);
  EXPECT_EQ(calls, after);
  EXPECT_GT(after, 2);
}

TEST_F(RoutineTest, StoppingAHostsRoutinesLeavesOtherHostsAlone) {
  Host& other = GameObject::create("other").addComponent<Host>();
  int mine = 0, mineNamed = 0, theirs = 0, theirsNamed = 0;
  host.startRoutine(countFrames(&mine));
  host.startRoutine(countFrames(&mineNamed), "tick");
  other.startRoutine(countFrames(&theirs));
  other.startRoutine(countFrames(&theirsNamed), "tick");
  host.stopRoutine("tick");  // by name: this host's only
  engine.runFrames(2);
  EXPECT_EQ(mineNamed, 1);
  EXPECT_EQ(theirsNamed, 3);
  other.invoke("never", 5.0f);
  host.invoke("never", 5.0f);
  host.cancelInvoke();
  EXPECT_FALSE(host.isInvoking("never"));
  EXPECT_TRUE(other.isInvoking("never"));
  GameObject::destroy(host.gameObject());
  engine.runFrames(2);
  EXPECT_EQ(mine, 4);  // it still ran in the frame whose end destroyed its host
  EXPECT_EQ(theirs, 5);
  EXPECT_EQ(engine.routines().runningCount(), 3u);  // other's two counters and its pending call
}
