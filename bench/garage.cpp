// The garage's grid over 2,000 icons: a letter filter change and the "all" ordering, each beside
// std::stable_sort of the same icon-car pairs with the same comparison, timed in the same loop. The
// counters give both mean times and their ratio: what moving and showing the icons costs on top of
// the sort itself.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "bench/GarageBench.h"
#include "core/config/CarsContainer.h"
#include "core/config/ConfigContainer.h"
#include "core/config/UpgradesContainer.h"
#include "core/profile/PlayerInventory.h"
#include "core/server/ServerScript.h"
#include "engine/base/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/web/FakeTransport.h"
#include "engine/web/WebModule.h"
#include "garage/CarIconsListSwitcher.h"
#include "garage/CarsGarageLoader.h"
#include "garage/GarageTemplates.h"

namespace {

constexpr int kCars = 2000;

// 2,000 cars of every letter (a few with a total outside every letter), many sharing an Order; a fifth
// free, a third of the rest bought, one in fifty hidden.
struct Garage2000 {
  engine::Engine engine;
  CarsGarageLoader* garage = nullptr;
  CarIconsListSwitcher* letters = nullptr;

  Garage2000() {
    GarageTemplates::RegisterCarIcon();
    auto cars = std::make_shared<CarsContainer>();
    cars->IconPrefab.path = GarageTemplates::kCarIconPrefab;
    const int perStat[] = {40, 50, 100, 200, 300, 333};  // out of band, C, B, A, S, X
    for (int i = 0; i < kCars; ++i) {
      Car c;
      c.Name = "Car" + std::to_string(i);
      c.Order = (i * 7919) % 97;
      c.Price = i % 5 == 0 ? 0 : 100 + i;
      c.Hidden = i % 50 == 49;
      c.Class = static_cast<CarClass>(1 + i % 8);
      const int stat = perStat[(i * 31) % 6];
      c.Rating = 3 * stat;
      for (auto* steps : {&c.MaxSpeedSteps, &c.ControlSteps, &c.AccelerationSteps}) steps->push_back({stat, 0});
      cars->Cars.push_back(std::move(c));
    }
    cars->CallAwakeLogic();
    auto upgrades = std::make_shared<UpgradesContainer>();
    upgrades->RatingsInClasses = {{100, 249}, {250, 499}, {500, 749}, {750, 998}};
    OfflineProfile(engine, {cars, upgrades});
    for (int i = 1; i < kCars; i += 3) PlayerInventory::BuyCar(i);
    garage = &MenuGarage(engine);
    garage->Init();
    letters = CarIconsListSwitcher::Instance.get();
  }
};

Garage2000& World() {
  static Garage2000 world;
  return world;
}

using Clock = std::chrono::steady_clock;

// Times `change` and the stable sort of a copy of the filter's pairs by `less` in each iteration.
template <class Change, class Less>
void timeBeside(benchmark::State& state, Change change, Less less) {
  Garage2000& w = World();
  if (!w.letters || w.letters->Pairs().size() != static_cast<std::size_t>(kCars)) {
    state.SkipWithError("the garage did not set up its 2,000 icons");
    return;
  }
  Clock::duration garage{}, sort{};
  int round = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    change(w, round++);
    const auto t1 = Clock::now();
    std::vector<IconCarPair> pairs = w.letters->Pairs();
    const auto t2 = Clock::now();
    std::stable_sort(pairs.begin(), pairs.end(), less);
    const auto t3 = Clock::now();
    benchmark::DoNotOptimize(pairs.data());
    garage += t1 - t0;
    sort += t3 - t2;
  }
  const double n = static_cast<double>(state.iterations());
  const double garageUs = std::chrono::duration<double, std::micro>(garage).count() / n;
  const double sortUs = std::chrono::duration<double, std::micro>(sort).count() / n;
  state.counters["garage_us"] = garageUs;
  state.counters["stable_sort_us"] = sortUs;
  state.counters["ratio"] = sortUs > 0 ? garageUs / sortUs : 0;
}

}  // namespace

// A letter button pressed: the class filter reset, both groups sorted by Order, the rest hidden.
static void BM_GarageLetterChange2000(benchmark::State& state) {
  timeBeside(
      state, [](Garage2000& w, int i) { w.letters->ChangeToggle(i % 2 ? "B" : "C"); },
      [](const IconCarPair& a, const IconCarPair& b) { return a.second->Order < b.second->Order; });
}
BENCHMARK(BM_GarageLetterChange2000)->Iterations(200)->Unit(benchmark::kMicrosecond);

// The "all" ordering: Order, then the letter's rank, unranked cars last.
static void BM_GarageAllOrdering2000(benchmark::State& state) {
  timeBeside(
      state, [](Garage2000& w, int) { w.letters->OrderAllCars(); },
      CarIconsListSwitcher::CarIconsOrderer());
}
BENCHMARK(BM_GarageAllOrdering2000)->Iterations(200)->Unit(benchmark::kMicrosecond);
