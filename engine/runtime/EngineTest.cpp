#include "engine/runtime/Engine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

std::vector<std::string>* g_calls = nullptr;

template <int N, ModulePhase P>
struct Recorder : EngineModule {
  ModulePhase phase() const override { return P; }
  void onFixedStep(float) override { g_calls->push_back("fixed" + std::to_string(N)); }
  void onInput() override { g_calls->push_back("input" + std::to_string(N)); }
  void onLateUpdate() override { g_calls->push_back("late" + std::to_string(N)); }
};
using Physics = Recorder<1, ModulePhase::Physics>;
using Input = Recorder<2, ModulePhase::Input>;
using Game = Recorder<3, ModulePhase::Game>;

// Makes another module from inside a hook, as a web completion may make the tweens.
struct Maker : EngineModule {
  ModulePhase phase() const override { return ModulePhase::Web; }
  void onInput() override {
    g_calls->push_back("maker");
    Engine::current().module<Input>();
    Engine::current().module<Game>();
  }
};

std::vector<std::string> oneFrame(const std::vector<int>& creationOrder) {
  std::vector<std::string> calls;
  g_calls = &calls;
  Engine e;
  for (int which : creationOrder) {
    if (which == 1) e.module<Physics>();
    if (which == 2) e.module<Input>();
    if (which == 3) e.module<Game>();
  }
  e.runFrame();
  g_calls = nullptr;
  return calls;
}

TEST(EngineTest, ModulesRunTheirHooksInPhaseOrderWhateverTheirCreationOrder) {
  // Input before physics before the game's own, in every hook.
  EXPECT_EQ(oneFrame({1, 2, 3}), (std::vector<std::string>{"fixed2", "fixed1", "fixed3", "input2", "input1",
                                                           "input3", "late2", "late1", "late3"}));
  EXPECT_EQ(oneFrame({3, 2, 1}), oneFrame({1, 2, 3}));
  EXPECT_EQ(oneFrame({2, 3, 1}), oneFrame({1, 2, 3}));
}

TEST(EngineTest, AModuleMadeInAHookJoinsTheOrderAtOnce) {
  std::vector<std::string> calls;
  g_calls = &calls;
  {
    Engine e;
    e.module<Maker>();
    e.runFrame();  // the input module sits before the maker, so it first runs next frame; the game's after it
    e.runFrame();
  }
  g_calls = nullptr;
  EXPECT_EQ(calls, (std::vector<std::string>{"maker", "input3", "late2", "late3",                          //
                                             "fixed2", "fixed3", "input2", "maker", "input3", "late2", "late3"}));
}

}  // namespace
}  // namespace engine
