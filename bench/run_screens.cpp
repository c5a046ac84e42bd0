// The run screens' share of a race: the headless race on a shipped track with speed pads (CUP1_2) with the
// standings, the split panel, the racing line and the track's props, beside the same race with them taken
// out at "GO", in one program; the ratio of the two speeds (simulated seconds per wall second) is printed. Beside it, the longest shipped racing
// line built as the game builds it (tube pieces) and as one tube over all its points.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "app/CareerRun.h"
#include "app/HeadlessDriver.h"
#include "engine/base/Log.h"
#include "engine/codecs/Json.h"
#include "engine/render/Mesh.h"
#include "engine/render/Spline.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/storage/Files.h"
#include "engine/scene/Scene.h"
#include "race/ghosts/Trajectory.h"
#include "race/props/DriftpointDestruction.h"
#include "race/props/LightsRotation.h"
#include "race/props/SpeedBoost.h"
#include "race/props/TextureMovers.h"
#include "race/props/TriggerRestart.h"
#include "race/records/CheckpointRecord.h"
#include "race/screens/RaceScoreController.h"

namespace {

constexpr int kTrackId = 2;                 // CUP1_2, a shipped track with speed pads
constexpr const char* kCar = "Iron Horse";  // a car of its class
constexpr const char* kLongestLine = "CUP1_6_line";

using Clock = std::chrono::steady_clock;

template <class T>
void RemoveAll() {
  for (T* prop : engine::findObjectsOfType<T>(true)) engine::GameObject::destroy(prop);
}

// What the run screens add to a race, taken out of the scene.
void RemoveRunScreens() {
  if (RaceScoreController* standings = RaceScoreController::Instance.get())
    engine::GameObject::destroy(&standings->gameObject());
  if (CheckpointRecord* splits = CheckpointRecord::Instance.get()) engine::GameObject::destroy(&splits->gameObject());
  if (Trajectory* line = Trajectory::Instance.get()) engine::GameObject::destroy(&line->gameObject());
  RemoveAll<SpeedBoost>();
  RemoveAll<DriftpointDestruction>();
  RemoveAll<GIFMover>();
  RemoveAll<SignMover>();
  RemoveAll<LightsRotation>();
  RemoveAll<TriggerRestart>();
  RemoveAll<TriggerRestartSwitcher>();
}

// One race from "GO" to the finish: simulated and wall seconds.
struct Race {
  double simulated = 0, wall = 0;
};

struct ScreensBench {
  explicit ScreensBench(bool screens) : driver(game.keyboard()), screens_(screens) { engine::Log::setEcho(false); }
  bool Launch() {
    if (!game.ToMenu() || !game.Launch(kTrackId, kCar)) return false;
    if (!screens_) RemoveRunScreens();
    return true;
  }
  std::optional<Race> Drive() {
    const auto start = Clock::now();
    const long frames = game.Race(driver);
    if (frames == 0) return std::nullopt;
    return Race{static_cast<double>(frames) * engine::Time::fixedDeltaTime(),
                std::chrono::duration<double>(Clock::now() - start).count()};
  }
  bool Restart() { return game.Restart(); }

  CareerRun game{"bench-run-screens"};
  HeadlessDriver driver;

 private:
  bool screens_;
};

// Simulated seconds per wall second over `races` races.
std::optional<double> Speed(bool screens, int races, benchmark::State& state) {
  ScreensBench bench(screens);
  if (!bench.Launch()) {
    state.SkipWithError("the run did not reach \"GO\"");
    return std::nullopt;
  }
  double simulated = 0, wall = 0;
  for (int i = 0; i < races; ++i) {
    auto race = bench.Drive();
    if (!race) {
      state.SkipWithError("the car did not reach the finish");
      return std::nullopt;
    }
    simulated += race->simulated;
    wall += race->wall;
    if (i + 1 < races && !bench.Restart()) {
      state.SkipWithError("the restart did not reach \"GO\"");
      return std::nullopt;
    }
  }
  return simulated / wall;
}

// Both races in one program, after a race that warms the process up (the first game of a process is the
// slowest), in the order with, without, without, with, so neither side gains by its place.
void BM_RaceWithAndWithoutRunScreens(benchmark::State& state) {
  double with = 0, without = 0;
  if (!Speed(true, 1, state)) return;
  for (auto _ : state) {
    for (bool screens : {true, false, false, true}) {
      auto speed = Speed(screens, 1, state);
      if (!speed) return;
      (screens ? with : without) += *speed / 2;
    }
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["with_sim_s_per_wall_s"] = with / n;
  state.counters["without_sim_s_per_wall_s"] = without / n;
  state.counters["without_over_with"] = without / with;
  std::printf("run screens: %.1f simulated s per wall s with them, %.1f without: %.3f times as fast without\n",
              with / n, without / n, without / with);
}
BENCHMARK(BM_RaceWithAndWithoutRunScreens)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// The longest shipped racing line's text.
std::string LongestLine() {
  const auto text = engine::readTextFile(std::string(GAME_SOURCE_DIR) + "/assets/streaming/" + kLongestLine + ".json");
  auto line = text ? Trajectory::LineOfFile(*text, kLongestLine) : std::nullopt;
  return line ? *line : std::string();
}

void BM_RacingLinePieces(benchmark::State& state) {
  engine::Log::setEcho(false);
  const std::string line = LongestLine();
  if (line.empty()) return state.SkipWithError("no shipped racing line");
  engine::Engine engine;
  auto& go = engine::GameObject::create("Trajectory");
  auto& trajectory = go.addComponent<Trajectory>();
  trajectory._pointsPerSpline = 20;  // as the run scene has it
  trajectory._mat = engine::Material::create("Standard", "RacingLine");
  int pieces = 0;
  for (auto _ : state) {
    trajectory.BuildTrajectory(line);
    pieces = go.transform().childCount();
    state.PauseTiming();
    trajectory.DeleteTrajectory();
    engine.runFrame();
    state.ResumeTiming();
  }
  state.counters["pieces"] = pieces;
  state.counters["points"] = static_cast<double>(Trajectory::GetMotionData(line)->size());
}
BENCHMARK(BM_RacingLinePieces)->Unit(benchmark::kMillisecond);

void BM_RacingLineOneTube(benchmark::State& state) {
  engine::Log::setEcho(false);
  const std::string line = LongestLine();
  auto points = Trajectory::GetMotionData(line);
  if (!points || points->empty()) return state.SkipWithError("no shipped racing line");
  std::vector<engine::SplineKnot> knots(points->begin(), points->end());
  const engine::Spline spline(knots, false);
  engine::TubeSettings settings;  // 0.5 m, three sides, a ring a metre: as the pieces
  engine::Mesh mesh("RuntimeSplineMesh");
  for (auto _ : state) {
    engine::buildTube(spline, settings, mesh);
    benchmark::DoNotOptimize(mesh);
  }
  state.counters["points"] = static_cast<double>(points->size());
}
BENCHMARK(BM_RacingLineOneTube)->Unit(benchmark::kMillisecond);

}  // namespace
