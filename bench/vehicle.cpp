// One car's fixed step on the 500-box track of bench/vehicle_track.h, and the casts a car's step is made
// of (four sphere casts and up to four rays a step), each beside the same query asked of Bullet directly,
// so the layer's own share of a cast shows.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "bench/vehicle_track.h"
#include "engine/physics/Collision.h"

// Every allocation of the program, ours and Bullet's, counted, so a cast that allocates shows.
namespace {
std::atomic<long> g_allocations{0};
void* countedAlloc(std::size_t n) {
  ++g_allocations;
  return std::malloc(n);
}
}  // namespace
void* operator new(std::size_t n) {
  if (void* p = countedAlloc(n)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {
struct CountBulletAllocations {
  CountBulletAllocations() { btAlignedAllocSetCustom(countedAlloc, std::free); }
} g_countBullet;

// Allocations per iteration of the timed loop.
struct AllocationCounter {
  benchmark::State& state;
  long start = g_allocations;
  explicit AllocationCounter(benchmark::State& s) : state(s) {}
  ~AllocationCounter() {
    state.counters["allocs_per_cast"] = static_cast<double>(g_allocations - start) / static_cast<double>(state.iterations());
  }
};

// Down casts from just above the road, as a wheel's, walking along the track beside the car.
struct Walk {
  float z = 20;
  engine::Vector3 next(float height) {
    z += 3.7f;
    if (z > (bench::kBoxes - 2) * bench::kBoxLength) z = 20;
    return {2.5f, height, z};
  }
};

constexpr float kWheelRadius = 0.35f;  // m
constexpr float kCastLength = 1.2f;    // m

// Casts from `height` above the road along the track; `cast(scene, origin)` tells whether it hit.
template <class Cast>
void castAlongTheTrack(benchmark::State& state, float height, Cast&& cast) {
  bench::VehicleScene scene;
  bench::settle(scene);
  Walk walk;
  int hits = 0;
  AllocationCounter allocations(state);
  for (auto _ : state) hits += cast(scene, walk.next(height)) ? 1 : 0;
  state.counters["hit_share"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}

btVector3 below(engine::Vector3 o, float by) { return {o.x, o.y - by, o.z}; }

void BM_RayCast(benchmark::State& state) {
  engine::RaycastHit hit;
  castAlongTheTrack(state, 0.6f, [&](bench::VehicleScene& scene, engine::Vector3 o) {
    return scene.world.raycast(o, {0, -1, 0}, hit, kCastLength);
  });
}

void BM_RayCast_Bullet(benchmark::State& state) {
  castAlongTheTrack(state, 0.6f, [&](bench::VehicleScene& scene, engine::Vector3 o) {
    btVector3 from(o.x, o.y, o.z), to = below(o, kCastLength);
    btCollisionWorld::ClosestRayResultCallback cb(from, to);
    scene.world.bulletWorld()->rayTest(from, to, cb);
    return cb.hasHit();
  });
}

void BM_SphereCast(benchmark::State& state) {
  engine::RaycastHit hit;
  castAlongTheTrack(state, 0.9f, [&](bench::VehicleScene& scene, engine::Vector3 o) {
    return scene.world.sphereCast(o, kWheelRadius, {0, -1, 0}, hit, kCastLength);
  });
}

void BM_SphereCast_Bullet(benchmark::State& state) {
  btSphereShape sphere(kWheelRadius);
  castAlongTheTrack(state, 0.9f, [&](bench::VehicleScene& scene, engine::Vector3 o) {
    btVector3 from(o.x, o.y, o.z), to = below(o, kCastLength);
    btCollisionWorld::ClosestConvexResultCallback cb(from, to);
    scene.world.bulletWorld()->convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), from),
                                               btTransform(btQuaternion::getIdentity(), to), cb, 0.0f);
    return cb.hasHit();
  });
}

// Bullet's own vehicle, driven through the layer's whole fixed step.
void BM_CarStep_btRaycastVehicle(benchmark::State& state) { bench::runBulletCar(state, false, true); }

}  // namespace

BENCHMARK(BM_RayCast)->Iterations(200000);
BENCHMARK(BM_RayCast_Bullet)->Iterations(200000);
BENCHMARK(BM_SphereCast)->Iterations(200000);
BENCHMARK(BM_SphereCast_Bullet)->Iterations(200000);
BENCHMARK(BM_CarStep_btRaycastVehicle)->Iterations(20000)->Unit(benchmark::kMicrosecond);

// The game's car on the same track and settings: BM_CarStep_Controller (one fixed step of the controller
// with the world step) and BM_Drive60s (a 60 s drive, headless, with its factor over real time as a
// counter) go here, with the ratio of the two car steps printed after the run.
