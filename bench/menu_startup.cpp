// The menu start-up's career count on the shipped career: from the menu scene's load until the cup
// counts (`GainedMedalsAmountLoaded`) and the career totals (`HasCounted`) are done, in frames and wall
// time, beside reading the same best runs and medal files and counting them in a plain loop. Half the
// career levels hold a best run of three medals, the others none, as in the middle of a career.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "app/CareerRun.h"
#include "app/Scenes.h"
#include "core/config/ConfigContainer.h"
#include "core/config/LocalLevelsContainer.h"
#include "engine/base/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/storage/Files.h"
#include "progression/career/CareerCompletitionCalculator.h"
#include "progression/career/TotalCareerCompletitionCounter.h"
#include "race/records/MedalCalculator.h"
#include "race/records/PlayerPath.h"
#include "race/records/SaveLoadSystem.h"

namespace {

using Clock = std::chrono::steady_clock;

const LocalLevelsContainer* Levels() { return ConfigContainer::GetConfigFile<LocalLevelsContainer>(); }

// The medal runs of a level read as the count reads them; nothing when its file does not read.
std::optional<std::array<TrackSaveRun, 3>> MedalRuns(const LocalLevel& level) {
  const TextRef* file = Levels()->GetTrackFiles(level.TrackID)[1];
  if (!file) return std::nullopt;
  const std::string address = PlayerPath::SAPath() + "/" + file->name() + ".json";
  engine::FileResult read = engine::FileRequest::get(address);
  if (!read.ok) return std::nullopt;
  return SaveLoadSystem::ReadMedalsText(read.text(), address);
}

// Every other career level gets a best run that beats its gold run; the number of levels.
int WriteBestRuns() {
  int levels = 0;
  for (const LevelsList& cup : Levels()->LevelsLists)
    for (const LocalLevel& level : cup.Levels) {
      if (levels++ % 2 == 1) continue;
      auto runs = MedalRuns(level);
      if (!runs) continue;
      TrackSaveRun best = (*runs)[2];
      best.Record *= level.TrackType == TrackType::Race ? 0.99f : 1.01f;
      best.EntryRole = EntryRole::Record;
      SaveLoadSystem::CreateSaveFile(best, PlayerPath::PPath() + "/" + std::to_string(level.TrackID) + ".json");
    }
  return levels;
}

// The same records and medal files in one loop: the medals held over the lists the totals count.
int PlainCount() {
  int medals = 0;
  for (const LevelsList& cup : Levels()->LevelsLists)
    if (CareerCompletitionCalculator::IsNotTestOrIntro(cup.Name))
      for (const LocalLevel& level : cup.Levels) {
        auto best = SaveLoadSystem::GetTrackSavedRunByLevelName(std::to_string(level.TrackID));
        auto runs = MedalRuns(level);
        if (best && runs) medals += MedalCalculator::GainedMedalAmount(*runs, best->Record, level.TrackType);
      }
  return medals;
}

bool Counted() {
  const CareerCompletitionCalculator* calculator = CareerCompletitionCalculator::Instance.get();
  const TotalCareerCompletitionCounter* totals = engine::findObjectOfType<TotalCareerCompletitionCounter>();
  return calculator && calculator->GainedMedalsAmountLoaded && totals && totals->HasCounted;
}

void BM_MenuStartupCareerCount(benchmark::State& state) {
  engine::Log::setEcho(false);
  CareerRun game("bench-menu-startup");
  if (!game.ToMenu()) return state.SkipWithError("the menu was not reached");
  const int levels = WriteBestRuns();
  double menuWall = 0, loopWall = 0;
  long frames = 0;
  int held = 0, plainHeld = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    auto load = engine::Engine::current().scenes().loadScene(Scenes::kMenuScene);
    long f = 0;
    while ((!load->isDone() || !Counted()) && f < 10000) {
      game.RunFrame();
      ++f;
    }
    menuWall += std::chrono::duration<double>(Clock::now() - start).count();
    if (!Counted()) return state.SkipWithError("the menu's career count did not end");
    frames += f;
    held = engine::findObjectOfType<TotalCareerCompletitionCounter>()->GetTotalGainedMedals();

    const auto loopStart = Clock::now();
    plainHeld = PlainCount();
    loopWall += std::chrono::duration<double>(Clock::now() - loopStart).count();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["levels"] = levels;
  state.counters["menu_frames"] = static_cast<double>(frames) / n;
  state.counters["menu_ms"] = menuWall / n * 1000.0;
  state.counters["plain_loop_ms"] = loopWall / n * 1000.0;
  std::printf("menu start-up career count: %d levels, %.0f frames, %.1f ms (menu scene load included); "
              "plain loop over the same files: %.3f ms; medals held %d (plain loop %d)\n",
              levels, static_cast<double>(frames) / n, menuWall / n * 1000.0, loopWall / n * 1000.0, held, plainHeld);
}
BENCHMARK(BM_MenuStartupCareerCount)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace
