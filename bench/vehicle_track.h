#pragma once
// The vehicle benchmarks' track: 500 static boxes of the physics layer's world (a 2 km road along +Z)
// with Bullet's own btRaycastVehicle (4 wheels, 1,200 kg) on it, driving at about 90 km/h.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <memory>

#include "engine/base/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"

namespace bench {

constexpr int kBoxes = 500;
constexpr float kBoxLength = 4.0f;  // m along +Z; the road runs 2 km

// Bullet's default vehicle ray caster only takes hits on btRigidBody; the layer's static colliders are plain
// collision objects, so they are reported as one fixed body (no mass, no motion).
struct TrackRaycaster : btVehicleRaycaster {
  btDynamicsWorld* world;
  btRigidBody fixed{btRigidBody::btRigidBodyConstructionInfo(0, nullptr, nullptr)};
  explicit TrackRaycaster(btDynamicsWorld* w) : world(w) {}
  void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
    btCollisionWorld::ClosestRayResultCallback cb(from, to);
    world->rayTest(from, to, cb);
    if (!cb.hasHit() || !cb.m_collisionObject->hasContactResponse()) return nullptr;
    result.m_hitPointInWorld = cb.m_hitPointWorld;
    result.m_hitNormalInWorld = cb.m_hitNormalWorld.normalized();
    result.m_distFraction = cb.m_closestHitFraction;
    auto* body = const_cast<btRigidBody*>(btRigidBody::upcast(cb.m_collisionObject));
    return body ? body : &fixed;
  }
};

// The road alone, in the world settings every vehicle benchmark uses.
struct Track {
  engine::Engine eng;
  engine::PhysicsWorld& world = engine::PhysicsWorld::current();

  explicit Track(bool forceUpdateAllAabbs = false) {
    engine::Log::setEcho(false);
    for (int i = 0; i < kBoxes; ++i) {
      auto& road = engine::GameObject::create("road");
      road.transform().setPosition({0, -0.25f, i * kBoxLength});
      road.addComponent<engine::BoxCollider>().setSize({8, 0.5f, kBoxLength});
    }
    world.setForceUpdateAllAabbs(forceUpdateAllAabbs);
  }
};

struct VehicleScene : Track {
  btBoxShape chassisShape{btVector3(0.9f, 0.5f, 2.2f)};
  std::unique_ptr<btRigidBody> chassis;
  std::unique_ptr<TrackRaycaster> raycaster;
  std::unique_ptr<btRaycastVehicle> vehicle;
  btRaycastVehicle::btVehicleTuning tuning;

  explicit VehicleScene(bool forceUpdateAllAabbs = false) : Track(forceUpdateAllAabbs) {
    btDiscreteDynamicsWorld& w = *world.bulletWorld();

    const float mass = 1200;
    btVector3 inertia;
    chassisShape.calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, &chassisShape, inertia);
    info.m_startWorldTransform.setOrigin(btVector3(0, 1.0f, 10));
    chassis = std::make_unique<btRigidBody>(info);
    chassis->setActivationState(DISABLE_DEACTIVATION);
    w.addRigidBody(chassis.get());

    tuning.m_suspensionStiffness = 20;
    tuning.m_suspensionCompression = 4.4f;
    tuning.m_suspensionDamping = 2.3f;
    tuning.m_frictionSlip = 1000;
    raycaster = std::make_unique<TrackRaycaster>(&w);
    vehicle = std::make_unique<btRaycastVehicle>(tuning, chassis.get(), raycaster.get());
    vehicle->setCoordinateSystem(0, 1, 2);  // right x, up y, forward z
    const btVector3 down(0, -1, 0), axle(-1, 0, 0);
    const float rest = 0.35f, radius = 0.35f;
    for (int i = 0; i < 4; ++i) {
      bool front = i < 2;
      btVector3 at((i % 2 == 0) ? -0.8f : 0.8f, -0.1f, front ? 1.4f : -1.4f);
      btWheelInfo& wheel = vehicle->addWheel(at, down, axle, rest, radius, tuning, front);
      wheel.m_rollInfluence = 0.1f;
    }
    w.addAction(vehicle.get());
  }
  ~VehicleScene() {
    btDiscreteDynamicsWorld& w = *world.bulletWorld();
    w.removeAction(vehicle.get());
    w.removeRigidBody(chassis.get());
  }

  // Throttle up to about 25 m/s and steer back to the middle of the road; back to its start before its end.
  void drive() {
    float force = vehicle->getCurrentSpeedKmHour() < 90 ? 3000.0f : 0.0f;
    vehicle->applyEngineForce(force, 2);
    vehicle->applyEngineForce(force, 3);
    float x = chassis->getWorldTransform().getOrigin().x();
    float vx = chassis->getLinearVelocity().x();
    float steer = btClamped(-(0.05f * x + 0.2f * vx), -0.1f, 0.1f);
    vehicle->setSteeringValue(steer, 0);
    vehicle->setSteeringValue(steer, 1);
  }
  bool nearTheEnd() const { return chassis->getWorldTransform().getOrigin().z() > (kBoxes - 10) * kBoxLength; }
  void backToStart() {
    btTransform t = chassis->getWorldTransform();
    t.setOrigin(btVector3(t.getOrigin().x(), t.getOrigin().y(), 10));
    chassis->setWorldTransform(t);
    vehicle->resetSuspension();
  }
};

// Two seconds of driving: the car settles on its springs and the broadphase on its trees.
inline void settle(VehicleScene& scene) {
  for (int i = 0; i < 100; ++i) {
    scene.drive();
    scene.world.onFixedStep(0.02f);
  }
}

// Bullet's car through the fixed steps: the layer's whole step or the bare Bullet one.
inline void runBulletCar(benchmark::State& state, bool forceUpdateAllAabbs, bool wholeLayerStep) {
  VehicleScene scene(forceUpdateAllAabbs);
  settle(scene);
  for (auto _ : state) {
    scene.drive();
    if (wholeLayerStep)
      scene.world.onFixedStep(0.02f);
    else
      scene.world.bulletWorld()->stepSimulation(0.02f, 0, 0.02f);
    if (scene.nearTheEnd()) {
      state.PauseTiming();
      scene.backToStart();
      state.ResumeTiming();
    }
  }
  state.counters["speed_kmh"] = scene.vehicle->getCurrentSpeedKmHour();
  state.counters["height_m"] = scene.chassis->getWorldTransform().getOrigin().y();  // about 0.68 on the road
}

}  // namespace bench
