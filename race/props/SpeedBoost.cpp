/*
 * Pushes a car for as long as it is on a pad and lets the wider view linger after it leaves. Entry
 * stores the car and sets `_usingThisBoost`, the physics step applies the push while that flag
 * holds, and exit clears it and starts the delayed return of fovMult to 1. The entry time is
 * shared by all pads.
 */
#include "race/props/SpeedBoost.h"

#include <algorithm>

#include "engine/physics/Collider.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "vehicle/physics/OndrimaVehicleController.h"
#include "vehicle/run/PlayerSetup.h"

namespace {

// The car's controller when the collider belongs to the car: it sits on the collider's parent.
Tarvik::OndrimaVehicleController* CarOf(engine::Collider& other) {
  engine::Transform* parent = other.transform().parent();
  return parent ? parent->gameObject().getComponent<Tarvik::OndrimaVehicleController>() : nullptr;
}

bool Rewinding() {
  PlayerSetup* setup = PlayerSetup::Instance.get();
  return setup && setup->GetResetter() && setup->GetResetter()->IsResettingFromCheckpoint;
}

}  // namespace

void SpeedBoost::awake() {
  const engine::Scene* scene = gameObject().scene();
  // Only triggers are switched off, on inactive children too, so a pad's solid colliders keep
  // working in the editor.
  if (scene && scene->name() == "LevelEditor")
    for (engine::Collider* c : gameObject().getComponentsInChildren<engine::Collider>(true))
      if (c->isTrigger()) c->setEnabled(false);
  // Older pads carry a force meant for a different scale.
  if (_initialForce == 20) _initialForce = 0.2f;
}

void SpeedBoost::onTriggerEnter(engine::Collider& other) {
  Tarvik::OndrimaVehicleController* car = CarOf(other);
  // The stamp outlives a game (a new engine starts its clock at 0 again): one from later is none.
  const float since = engine::Time::time() - LastEnteredBoostTime;
  // An entry stamped at 10.0 s blocks one at 10.1 s but not one at 10.3 s. A stamp of 50 s read at
  // 2 s gives -48 and blocks nothing.
  if (!car || (since >= 0 && since < kReentrySeconds) || Rewinding()) return;
  // A reset still pending from the last exit would otherwise narrow the view in the middle of this
  // boost.
  _exitBoostFOV.stop();
  _usingThisBoost = true;
  _car = car;
  LastEnteredBoostTime = engine::Time::time();
}

void SpeedBoost::fixedUpdate() {
  Tarvik::OndrimaVehicleController* car = _car.get();
  if (!_usingThisBoost || !car || !car->GroundedProperty()) return;
  const engine::Vector3 pad = transform().forward(), along = car->transform().forward();
  // A zero direction has no angle, so it counts as driving along the pad, as does exactly 90
  // degrees.
  const bool against = pad != engine::Vector3::zero() && along != engine::Vector3::zero() &&
                       engine::Vector3::angle(pad, along) > 90;
  const float d = against ? -1.0f : 1.0f;
  // Along the pad this gives 1.15; against it the clamp leaves 1, so only a forward push widens
  // the view.
  car->fovMult = 1 + kFovWidening * std::max(d, 0.0f);
  car->AddForceToCar(d * _initialForce);
}

void SpeedBoost::onTriggerExit(engine::Collider& other) {
  Tarvik::OndrimaVehicleController* car = CarOf(other);
  if (!_usingThisBoost || !car) return;
  _exitBoostFOV = startRoutine(ExitBoostFOV(car), "ExitBoostFOV");
  _usingThisBoost = false;
}

// The car may be destroyed during the wait, so it is held as a Ptr and tested afterwards.
engine::Routine SpeedBoost::ExitBoostFOV(engine::Ptr<Tarvik::OndrimaVehicleController> car) {
  co_await engine::waitSeconds(kFovSeconds);
  if (Tarvik::OndrimaVehicleController* c = car.get()) c->fovMult = 1;
}
