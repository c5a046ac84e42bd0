/*
 * Checks the undo manager with probe commands that write each execute and rollback to a log and
 * declare a cost chosen by the test. The log shows the order in which commands really ran, while
 * the stack sizes and the byte total show the bookkeeping. The manager is one static object shared
 * by all tests, so the fixture resets its stacks, limit and scene handler around each of them.
 */
#include "editor/kit/UR_CommandMgr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Scene.h"

namespace {

// A command that records what happened to it; `fails` makes its execute and rollback report failure
// after the base bookkeeping, as a command whose object is gone does.
struct Probe : UR_CommandBase {
  Probe(std::vector<std::string>& log, std::string name, std::int64_t bytes, bool fails = false)
      : log(log), name(std::move(name)), bytes(bytes), fails(fails) {}
  std::int64_t GetStoredBytes() override { return bytes; }
  bool Execute() override {
    // The base comes first, so a refused call leaves no log entry.
    if (!UR_CommandBase::Execute()) return false;
    log.push_back("do " + name);
    // The entry is written even when the probe is set to fail: the attempt happened, and only the
    // result is false.
    return !fails;
  }
  bool Rollback() override {
    if (!UR_CommandBase::Rollback()) return false;
    log.push_back("undo " + name);
    return !fails;
  }
  // Absorbs a following probe of the same name, growing by its cost.
  bool CombineWithNext(UR_ICommand& next) override {
    auto* p = dynamic_cast<Probe*>(&next);
    if (!p || p->name != name) return false;
    // Growing here is what lets the manager see a higher cost after the merge.
    bytes += p->bytes;
    return true;
  }
  std::vector<std::string>& log;
  std::string name;
  std::int64_t bytes;
  bool fails;
};

class UR_CommandMgrTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::setEcho(false);
    // The limit is restored as well, since a test may have lowered it for the shared manager.
    mgr().Reset();
    mgr().SetStoredBytesLimit(UR_CommandMgr::kDefaultStoredBytesLimit);
  }
  void TearDown() override {
    // The handler is removed before the engine member is destroyed, and the reset then frees the
    // probes, which hold a reference to this fixture's log and must not outlive it.
    mgr().SetIsDestroyedOnSceneLoad(false);
    mgr().Reset();
    engine::Log::setEcho(true);
  }
  static UR_CommandMgr& mgr() { return UR_CommandMgr::Instance(); }
  std::unique_ptr<Probe> probe(std::string name, std::int64_t bytes = 10, bool fails = false) {
    return std::make_unique<Probe>(log, std::move(name), bytes, fails);
  }
  engine::Engine engine;
  std::vector<std::string> log;
};

}  // namespace

// Undo moves b to the redo stack with its cost, so the total stays 10 + 20 = 30 throughout.
TEST_F(UR_CommandMgrTest, UndoAndRedoWalkTheStacksAndKeepTheCost) {
  EXPECT_FALSE(mgr().Undo());  // nothing to undo
  EXPECT_FALSE(mgr().Redo());
  mgr().Execute(probe("a", 10));
  mgr().Execute(probe("b", 20));
  EXPECT_EQ(mgr().StoredBytes(), 30);
  EXPECT_TRUE(mgr().Undo());
  EXPECT_TRUE(mgr().IsUndoable());
  EXPECT_TRUE(mgr().IsRedoable());
  EXPECT_EQ(mgr().StoredBytes(), 30);  // the redo stack counts too
  EXPECT_TRUE(mgr().Redo());
  EXPECT_FALSE(mgr().IsRedoable());
  EXPECT_EQ(log, (std::vector<std::string>{"do a", "do b", "undo b", "do b"}));
}

TEST_F(UR_CommandMgrTest, ANewCommandAfterAnUndoEmptiesTheRedoStack) {
  mgr().Execute(probe("a", 10));
  mgr().Execute(probe("b", 20));
  mgr().Undo();
  mgr().Execute(probe("c", 5));
  EXPECT_FALSE(mgr().IsRedoable());
  // After the undo the total is still 30; adding c makes 35, and emptying the redo stack takes off
  // the 20 of b.
  EXPECT_EQ(mgr().StoredBytes(), 15);
  EXPECT_FALSE(mgr().Redo());
}

TEST_F(UR_CommandMgrTest, TheLimitDropsTheOldestUndoSteps) {
  mgr().SetStoredBytesLimit(100);
  mgr().Execute(probe("first", 80));
  mgr().Execute(probe("second", 80));
  // 80 + 80 = 160 is over 100, so the first goes and the second stays.
  ASSERT_EQ(mgr().UndoCount(), 1u);
  EXPECT_EQ(mgr().StoredBytes(), 80);
  EXPECT_TRUE(mgr().Undo());
  EXPECT_EQ(log.back(), "undo second");
  // Lowering the limit trims at once; a command larger than the limit does not stay either.
  mgr().Reset();
  mgr().SetStoredBytesLimit(UR_CommandMgr::kDefaultStoredBytesLimit);
  mgr().Execute(probe("x", 40));
  mgr().Execute(probe("y", 40));
  // 40 + 40 = 80 no longer fits in 50, so x is dropped without waiting for the next command.
  mgr().SetStoredBytesLimit(50);
  EXPECT_EQ(mgr().UndoCount(), 1u);
  // The total rises to 40 + 500 = 540. Dropping y leaves 500, still too much, so the new command
  // goes too.
  mgr().Execute(probe("huge", 500));
  EXPECT_EQ(mgr().UndoCount(), 0u);
  EXPECT_EQ(mgr().StoredBytes(), 0);
}

TEST_F(UR_CommandMgrTest, AMergedCommandIsOneStepWithTheNewCost) {
  mgr().Execute(probe("colour", 36));
  // The undo and redo bring the command back to the top of the undo stack, where it must still
  // accept a merge.
  mgr().Undo();
  mgr().Redo();
  mgr().Execute(probe("colour", 36));
  EXPECT_EQ(mgr().UndoCount(), 1u);
  // 36 + 36 = 72: the absorbed probe's cost is counted once, through the command that took it in.
  EXPECT_EQ(mgr().StoredBytes(), 72);
  mgr().Execute(probe("move", 60));
  EXPECT_EQ(mgr().UndoCount(), 2u);
}

// The failing probe is added although its Execute() returned false, and each failed step still
// changes stacks, so one broken command does not block the ones beneath it.
TEST_F(UR_CommandMgrTest, AFailedStepReportsFalseButStillMoves) {
  mgr().Execute(probe("gone", 10, /*fails=*/true));
  EXPECT_FALSE(mgr().Undo());
  EXPECT_TRUE(mgr().IsRedoable());
  EXPECT_FALSE(mgr().Redo());
  EXPECT_TRUE(mgr().IsUndoable());
  EXPECT_FALSE(mgr().IsRedoable());
}

TEST_F(UR_CommandMgrTest, AnAlreadyExecutedCommandIsNotRunAgainAndNullIsRefused) {
  auto p = probe("handle drag");
  // Executed outside the manager, as an edit made during a drag would be; a second "do" entry in
  // the log would mean Add() ran it again.
  p->Execute();
  mgr().Add(std::move(p), true);
  EXPECT_EQ(log, (std::vector<std::string>{"do handle drag"}));
  mgr().Add(nullptr, false);
  EXPECT_EQ(mgr().UndoCount(), 1u);
  // Executing an executed command is refused by the base.
  Probe twice(log, "twice", 1);
  // The flag flips with each accepted call, so the same call twice in a row is refused and a
  // change of direction is accepted.
  EXPECT_TRUE(twice.Execute());
  EXPECT_FALSE(twice.Execute());
  EXPECT_TRUE(twice.Rollback());
  EXPECT_FALSE(twice.Rollback());
}

// Loads are followed by runFrame() before anything is checked. The first half lets the scene take
// the handler with it, which empties the stacks; the second removes the handler beforehand, so the
// command survives the load.
TEST_F(UR_CommandMgrTest, TheSceneHandlerResetsWhenItsSceneUnloadsAndNotWhenRemoved) {
  engine.scenes().registerScene("LevelEditor", [](engine::Scene&) {});
  engine.scenes().registerScene("Other", [](engine::Scene&) {});
  engine.scenes().loadScene("LevelEditor");
  engine.runFrame();
  mgr().SetIsDestroyedOnSceneLoad(true);
  EXPECT_TRUE(mgr().IsDestroyedOnSceneLoad());
  ASSERT_NE(engine::GameObject::find(UR_CommandMgr::kSceneDestroyHandlerName), nullptr);
  mgr().Execute(probe("a"));
  engine.scenes().loadScene("Other");
  engine.runFrame();
  EXPECT_FALSE(mgr().IsUndoable());
  // The manager's pointer reads as unset once the handler is gone, so the option has to be
  // switched on again for the next scene.
  EXPECT_FALSE(mgr().IsDestroyedOnSceneLoad());

  mgr().SetIsDestroyedOnSceneLoad(true);
  mgr().SetIsDestroyedOnSceneLoad(false);
  // Gives the removed handler's object a frame to go before the command is added, so a late reset
  // would show up as a lost command.
  engine.runFrame();
  mgr().Execute(probe("b"));
  engine.scenes().loadScene("LevelEditor");
  engine.runFrame();
  EXPECT_TRUE(mgr().IsUndoable());
}
