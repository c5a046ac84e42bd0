// Bullet's own btRaycastVehicle (4 wheels, 1,200 kg) driving a track of 500 static boxes in the physics
// layer's world, so a car step can be put beside it. Variants: the layer's whole fixed step (pose sync,
// one Bullet step, events) and the bare Bullet step, each with the layer's setting for static bounding
// boxes and with Bullet's default of recomputing them all every step.
#include <benchmark/benchmark.h>

#include "bench/vehicle_track.h"

static void BM_RaycastVehicle_LayerStep(benchmark::State& s) { bench::runBulletCar(s, false, true); }
static void BM_RaycastVehicle_BulletStep(benchmark::State& s) { bench::runBulletCar(s, false, false); }
static void BM_RaycastVehicle_BulletStep_AllAabbs(benchmark::State& s) { bench::runBulletCar(s, true, false); }
static void BM_RaycastVehicle_LayerStep_AllAabbs(benchmark::State& s) { bench::runBulletCar(s, true, true); }
BENCHMARK(BM_RaycastVehicle_LayerStep)->Iterations(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RaycastVehicle_BulletStep)->Iterations(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RaycastVehicle_BulletStep_AllAabbs)->Iterations(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RaycastVehicle_LayerStep_AllAabbs)->Iterations(20000)->Unit(benchmark::kMicrosecond);
