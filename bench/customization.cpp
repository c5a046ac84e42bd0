// The customization screen over 500 cars of six paints each (3,000 decal icons): its Init beside
// instantiating the same icon templates alone, and a decal tab switch beside std::stable_sort of the
// tab's icons by Order, each pair timed in the same loop. The counters give both mean times and their
// ratio: what configuring, locking and placing the icons costs on top of making or sorting them.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "bench/GarageBench.h"
#include "core/config/CarParts.h"
#include "core/config/CarsContainer.h"
#include "core/config/ConfigContainer.h"
#include "core/config/UpgradesContainer.h"
#include "core/profile/PlayerInventory.h"
#include "core/server/ServerScript.h"
#include "engine/base/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/web/FakeTransport.h"
#include "engine/web/WebModule.h"
#include "garage/CarsGarageLoader.h"
#include "garage/CustomizationIcon.h"
#include "garage/GarageCustomization.h"
#include "garage/GarageTemplates.h"

namespace {

constexpr int kCars = 500;
constexpr int kPaints = 6;

struct Customization500 {
  engine::Engine engine;
  CarsGarageLoader* garage = nullptr;
  GarageCustomization* custom = nullptr;
  std::vector<std::pair<std::string, int>> templates;  // each list's icon template and item count

  Customization500() {
    GarageTemplates::RegisterCarIcon();
    GarageTemplates::RegisterCustomizationIcons();
    auto decals = std::make_shared<ColorsContainer>();
    decals->IconPrefab.path = GarageTemplates::kDecalIconPrefab;
    for (int d = 0; d < 40; ++d) {
      CarPaint p;
      p.name = "decal_" + std::to_string(d);
      p.PaintName = "Decal " + std::to_string(d);
      p.Material.path = "materials/" + p.name + ".mat";
      p.Price = d % 4 == 0 ? 0 : 100 * d;
      p.Order = (d * 13) % 7;
      decals->CommonPaints.push_back(p);
    }
    auto cars = std::make_shared<CarsContainer>();
    cars->IconPrefab.path = GarageTemplates::kCarIconPrefab;
    for (int i = 0; i < kCars; ++i) {
      Car c;
      c.Name = "Car" + std::to_string(i);
      c.Rating = 150;
      for (int p = 0; p < kPaints; ++p) c.Paints.push_back({"decal_" + std::to_string((i + 7 * p) % 40)});
      for (auto* steps : {&c.MaxSpeedSteps, &c.ControlSteps, &c.AccelerationSteps}) steps->push_back({50, 0});
      cars->Cars.push_back(std::move(c));
    }
    cars->CallAwakeLogic();
    auto paints = std::make_shared<PaintsContainer>();
    paints->IconPrefab.path = GarageTemplates::kPaintIconPrefab;
    paints->ColorPaints.resize(10);
    auto lights = std::make_shared<LightsContainer>();
    lights->IconPrefab.path = GarageTemplates::kNeonIconPrefab;
    lights->Lights.resize(8);
    auto wheels = std::make_shared<WheelsContainer>();
    wheels->IconPrefab.path = GarageTemplates::kWheelIconPrefab;
    wheels->Wheels.resize(8);
    auto signs = std::make_shared<SignsContainer>();
    signs->IconPrefab.path = GarageTemplates::kSignIconPrefab;
    signs->CarSigns.resize(7);
    auto upgrades = std::make_shared<UpgradesContainer>();
    upgrades->RatingsInClasses = {{100, 249}, {250, 499}, {500, 749}, {750, 998}};
    OfflineProfile(engine, {cars, upgrades, paints, decals, lights, wheels, signs});
    garage = &MenuGarage(engine);
    garage->Init();
    custom = GarageCustomization::Instance.get();
    templates = {{GarageTemplates::kPaintIconPrefab, 10}, {GarageTemplates::kDecalIconPrefab, kCars * kPaints},
                 {GarageTemplates::kNeonIconPrefab, 8}, {GarageTemplates::kWheelIconPrefab, 8},
                 {GarageTemplates::kSignIconPrefab, 7}};
  }
};

Customization500& World() {
  static Customization500 world;
  return world;
}

using Clock = std::chrono::steady_clock;

void report(benchmark::State& state, const char* name, Clock::duration screen, Clock::duration alone, const char* aloneName) {
  const double n = static_cast<double>(state.iterations());
  const double screenUs = std::chrono::duration<double, std::micro>(screen).count() / n;
  const double aloneUs = std::chrono::duration<double, std::micro>(alone).count() / n;
  state.counters[name] = screenUs;
  state.counters[aloneName] = aloneUs;
  state.counters["ratio"] = aloneUs > 0 ? screenUs / aloneUs : 0;
}

}  // namespace

// Init: the decal list rebuilt, five installers, every icon made and configured.
static void BM_CustomizationInit500Cars(benchmark::State& state) {
  Customization500& w = World();
  if (!w.custom || w.custom->IconsOf(CustomizationType::Color).size() != static_cast<std::size_t>(kCars * kPaints)) {
    state.SkipWithError("the screen did not set up its 3,000 decal icons");
    return;
  }
  engine::GameObject& scratch = engine::GameObject::create("Scratch");
  Clock::duration screen{}, alone{};
  for (auto _ : state) {
    const auto t0 = Clock::now();
    w.custom->Init();
    const auto t1 = Clock::now();
    for (const auto& [path, count] : w.templates)
      for (int k = 0; k < count; ++k) engine::Templates::instantiate(path, &scratch.transform());
    const auto t2 = Clock::now();
    screen += t1 - t0;
    alone += t2 - t1;
    for (engine::Transform* t : std::vector<engine::Transform*>(scratch.transform().children())) engine::GameObject::destroy(t->gameObject());
    w.engine.runFrame();  // the old icons go
  }
  report(state, "init_us", screen, alone, "instantiate_us");
}
BENCHMARK(BM_CustomizationInit500Cars)->Iterations(5)->Unit(benchmark::kMillisecond);

// The decal tab chosen: every icon hidden, the tab's split, sorted and the shown car's placed.
static void BM_CustomizationDecalTab500Cars(benchmark::State& state) {
  Customization500& w = World();
  if (!w.custom) {
    state.SkipWithError("no screen");
    return;
  }
  Clock::duration screen{}, sort{};
  int round = 0;
  for (auto _ : state) {
    w.garage->SelectAndShowCar(round++ % kCars);
    const auto t0 = Clock::now();
    w.custom->SwitchToggle(1);
    const auto t1 = Clock::now();
    std::vector<CustomizationIcon*> icons = w.custom->IconsOf(CustomizationType::Color);
    const auto t2 = Clock::now();
    std::stable_sort(icons.begin(), icons.end(), [](const CustomizationIcon* a, const CustomizationIcon* b) { return a->Order < b->Order; });
    const auto t3 = Clock::now();
    benchmark::DoNotOptimize(icons.data());
    screen += t1 - t0;
    sort += t3 - t2;
  }
  report(state, "tab_us", screen, sort, "stable_sort_us");
}
BENCHMARK(BM_CustomizationDecalTab500Cars)->Iterations(50)->Unit(benchmark::kMicrosecond);
