/*
 * Physics callbacks and a downward ray become sounds, particles, camera impulses and camera
 * switches. A new contact has to pass two gates, _collisionsAllowed and _impactAllowed, before it
 * can spark, crash or dent, and delayed messages sent by name open the gates again. A lasting
 * contact along a wall runs the scrape, which keeps the impact gate shut. Each physics step also
 * asks for a camera lock or unlock, and each frame updates the damage and ground helpers. awake
 * has to run first, since it registers the message handlers and finds what the callbacks use.
 */
#include "vehicle/effects/CarCollision.h"

#include <cmath>

#include "core/config/ConfigContainer.h"
#include "engine/base/Log.h"
#include "engine/camera/Impulse.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Effects.h"
#include "engine/scene/GameObject.h"
#include "engine/storage/KeyValueStore.h"
#include "race/run/CheckpointRestarter.h"
#include "race/run/TrackDataBus.h"
#include "vehicle/GameLayers.h"
#include "vehicle/camera/CameraSwitch.h"
#include "vehicle/effects/CarAudio.h"
#include "vehicle/effects/CarDamage.h"
#include "vehicle/physics/OndrimaVehicleController.h"
#include "vehicle/run/DetectGroundPhysicMaterial.h"
#include "vehicle/run/PlayerSetup.h"

using engine::Vector3;

engine::Ptr<CarCollision> CarCollision::Instance;

// Defined here because the header only forward-declares CarDamage and DetectGroundPhysicMaterial,
// and destroying their unique_ptr needs the complete types.
CarCollision::CarCollision() = default;
CarCollision::~CarCollision() = default;

void CarCollision::awake() {
  Instance = this;
  _carEffectsConfig = ConfigContainer::GetConfigFile<CarEffectsConfig>();
  _rb = getComponent<engine::Rigidbody>();
  // The sign's parent and local pose are taken while it is still on the car; RepairSign has
  // nothing else to put it back by.
  if (engine::Rigidbody* sign = _sign.get()) {
    _signParent = sign->transform().parent();
    _signStartPos = sign->transform().localPosition();
    _signStartRot = sign->transform().localEulerAngles();
  }
  if (CollisionsObject) {
    engine::Transform& fx = CollisionsObject->transform();
    if (fx.childCount() > 0) _sparks = fx.child(0)->gameObject().getComponent<engine::ParticleSystem>();
    // With three children the scrape is child 2, otherwise child 1. With a single child the test 1
    // > 1 below fails and _scrape stays null, which its users check for.
    int scrape = fx.childCount() == 3 ? 2 : 1;
    if (fx.childCount() > scrape) _scrape = fx.child(scrape)->gameObject().getComponent<engine::ParticleSystem>();
  }
  if (PlayerSetup* setup = PlayerSetup::Instance.get())
    if (engine::Transform* impulses = setup->GetImpulsesParent()) {
      if (auto* crash = impulses->child(0)) _crashImpulse = crash->gameObject().getComponent<engine::ImpulseSource>();
      if (auto* land = impulses->child(1)) _landImpulse = land->gameObject().getComponent<engine::ImpulseSource>();
    }
  _groundDetector = std::make_unique<DetectGroundPhysicMaterial>(transform());
  // These names must match the strings passed to invoke, cancelInvoke and isInvoking, or a gate
  // once closed would stay closed.
  handleMessage("AllowCollisions", [this](const engine::MessageArgs&) { _collisionsAllowed = true; });
  handleMessage("AllowImpact", [this](const engine::MessageArgs&) { _impactAllowed = true; });
  handleMessage("StopScratch", [this](const engine::MessageArgs&) {
    if (auto* scrape = _scrape.get()) scrape->stop();
    if (CarAudio* audio = CarAudio::Instance.get()) audio->Stop(CarClipType::Scratch);
  });
  handleMessage("ApplyUnlock", [this](const engine::MessageArgs&) {
    _lockInvoking = false;
    _prevLocked = false;
    if (CameraSwitch* cameras = CameraSwitch::Instance.get()) cameras->SwitchCamera(false);
  });
  // Comes last because it passes on the damage values of the config and _rb, both set above.
  EnableCarDistruction();
}

void CarCollision::onDestroy() {
  if (_carDamage) _carDamage->Dispose();
  // Another car may have taken over Instance by now; only this car's own entry is cleared.
  if (Instance.raw() == this) Instance.reset();
}

void CarCollision::update() {
  if (_carDamage) _carDamage->Update();
  if (_groundDetector) _groundDetector->Update();
}

const RoadPMaterialPair& CarCollision::GetCurrentPair() const {
  // Static, because the function returns a reference that must outlive the call when there is no
  // detector.
  static const RoadPMaterialPair none;
  return _groundDetector ? _groundDetector->CurrentPair : none;
}

bool CarCollision::DriftRun() const { return TrackDataBus::Instance().Data.CustomData.TrackType == TrackType::Drift; }

void CarCollision::onCollisionEnter(const engine::Collision& collision) {
  if (collision.contacts.empty() || !_carEffectsConfig) return;
  const CarEffectsConfig& cfg = *_carEffectsConfig;
  const engine::ContactPoint& first = collision.contacts[0];
  const float j = collision.impulse.magnitude();
  if (CheckpointRestarter* rewind = CheckpointRestarter::Instance.get())
    if (j > static_cast<float>(rewind->GetGloImpulse())) rewind->PlayGlow();
  _inContact = true;
  // 0 degrees for ground under the car, 90 for a wall at its side. onCollisionStay uses this
  // stored value and does not measure it again.
  _bottomAngle = Vector3::angle(first.normal, transform().up());
  const bool driftGate = collision.gameObject && collision.gameObject->layer() == GameLayers::Driftpoints;
  float speed = _rb ? _rb->velocity().magnitude() : 0;
  // Placed before the cool-down gates, so a contact during the cool-down still ends the drift.
  // Speed and angle decide here, not force.
  if (speed > kScrapeMinSpeed && !driftGate && DriftRun() && _bottomAngle > cfg.maxBottomCollisionAngle)
    if (auto* svc = Tarvik::OndrimaVehicleController::Instance.get()) svc->StopDriftCounter(false);

  if (driftGate || !_collisionsAllowed || !_impactAllowed) return;
  const float a = Vector3::angle(first.normal, transform().forward());
  // Any contact that gets this far starts the cool-down, even one too weak for a sound.
  _collisionsAllowed = false;
  invoke("AllowCollisions", cfg.timeBetweenCrashes);
  if (auto* sparks = _sparks.get()) {
    sparks->transform().setPosition(first.point);
    sparks->play();
  }
  if (j > cfg.crashMinForce) {
    ++_hits;
    // A normal of {0, 0, 1} in car axes is 0 degrees from forward and drops the sign; {1, 0, 0} is
    // 90 and leaves it on. Without its parent and no longer kinematic, it moves as a body of its
    // own.
    if (engine::Rigidbody* sign = _sign.get(); sign && a < kSignFrontAngle) {
      sign->setKinematic(false);
      sign->transform().setParent(nullptr);
      sign->gameObject().setLayer(0);
    }
    // A hard contact from below has been counted as a hit, but gives no dent, camera impulse or
    // sound.
    if (_bottomAngle > cfg.maxBottomCollisionAngle) {
      if (_carDamage) _carDamage->HandleCollision(collision);
      if (auto* crash = _crashImpulse.get()) crash->generateImpulse(cfg.crashImpulceCameraForce.evaluate(j));
      if (CarAudio* audio = CarAudio::Instance.get()) audio->Play(CarClipType::Impact);
    }
  } else if (j > cfg.lowCrashMinForce && _bottomAngle > cfg.maxBottomCollisionAngle) {
    if (CarAudio* audio = CarAudio::Instance.get()) audio->Play(CarClipType::LightImpact);
  }
}

void CarCollision::onCollisionStay(const engine::Collision& collision) {
  if (collision.contacts.empty()) return;
  _inContact = true;
  if (collision.gameObject && collision.gameObject->layer() == GameLayers::Driftpoints) return;
  float a = Vector3::angle(collision.contacts[0].normal, transform().forward());
  float speed = _rb ? _rb->velocity().magnitude() : 0;
  // A side wall at 90 degrees from forward scrapes; a frontal one at 0 does not. The bottom angle
  // must exceed 88, which rules out the road under the car.
  if (!(a > 85 && a < 125) || speed <= kScrapeMinSpeed || _bottomAngle <= 88) return;
  // A stop left over from a contact that just ended would otherwise silence the scrape that goes
  // on now.
  cancelInvoke("StopScratch");
  if (!_scraping) ++_scrapes;
  _scraping = true;
  if (CarAudio* audio = CarAudio::Instance.get(); audio && !audio->isPlaying(CarClipType::Scratch)) audio->Play(CarClipType::Scratch);
  // While the car scrapes, new contacts make no crash effects. The pending AllowImpact is
  // cancelled so that it cannot open the gate in the middle of the scrape.
  _impactAllowed = false;
  cancelInvoke("AllowImpact");
  if (auto* scrape = _scrape.get()) {
    scrape->transform().setPosition(transform().position() - collision.contacts[0].normal);
    if (!scrape->isPlaying()) scrape->play();
  }
}

void CarCollision::onCollisionExit(const engine::Collision&) {
  _inContact = false;
  ScrapeStop();
}

// A stop already on its way is not put off: it fires minScratchSoundTime after the first request.
void CarCollision::ScrapeStop() {
  _scraping = false;
  if (_carEffectsConfig && !isInvoking("StopScratch")) invoke("StopScratch", _carEffectsConfig->minScratchSoundTime);
  if (!_impactAllowed && !isInvoking("AllowImpact")) invoke("AllowImpact", kImpactReenable);
  if (auto* scrape = _scrape.get()) scrape->stop();
}

void CarCollision::fixedUpdate() {
  // Covers a car that slows down while still touching the wall, when no exit callback comes.
  // ScrapeStop clears _scraping, so this fires once per scrape.
  if (_scraping && _rb && _rb->velocity().magnitude() < kScrapeMinSpeed) ScrapeStop();
  ExtremeRoad();
}

void CarCollision::ExtremeRoad() {
  if (!_carEffectsConfig) return;
  engine::RaycastHit hit;
  // The ray follows the car's own down axis, not the world's, so a car on its roof casts it
  // upwards.
  Vector3 down = -transform().up().normalized();
  if (engine::PhysicsWorld::current().raycast(transform().position(), down, hit, _carEffectsConfig->rayLengthToDetectExtremeRoad)) {
    auto* svc = getComponent<Tarvik::OndrimaVehicleController>();
    bool grounded = svc && svc->GroundedProperty();
    // Within 3 degrees of upright the car counts as level and gets no lock, even on a tagged road.
    bool level = Vector3::angle(transform().up(), Vector3::up()) < 3;
    RequestLock(hit.tag == "ExtremeRoad" && grounded && !level);
    // _isFlying still holds the last step's value here, so this is true only on the landing step.
    // It must be cleared after the requests, because RequestLock ignores drift-track requests once
    // it is false.
    if (DriftRun() && _isFlying) RequestLock(true);
    _isFlying = false;
  } else {
    RequestLock(false);
    _isFlying = true;
  }
}

void CarCollision::RequestLock(bool lock) {
  // While an unlock is pending all requests are dropped, lock requests included, and Locked keeps
  // its value.
  if ((DriftRun() && !_isFlying) || _lockInvoking) return;
  Locked = lock;
  // A lock, or an unlock with no lock applied, takes effect at once. Only the change from locked
  // to unlocked waits, so Locked turns false kUnlockDelay before _prevLocked does.
  if (lock || !_prevLocked) {
    if (CameraSwitch* cameras = CameraSwitch::Instance.get()) cameras->SwitchCamera(lock);
    _prevLocked = lock;
  } else {
    _lockInvoking = true;
    invoke("ApplyUnlock", kUnlockDelay);
  }
}

void CarCollision::GroundedCollision() {
  engine::Rigidbody* rb = _rb.get();
  if (!rb || !_carEffectsConfig) return;
  // Falling gives a negative y velocity; the curve and the threshold work on its size, so -3
  // counts as 3.
  float v = std::fabs(rb->velocity().y);
  if (auto* land = _landImpulse.get()) land->generateImpulse(_carEffectsConfig->landImpulceCameraForce.evaluate(v));
  if (v > _carEffectsConfig->suspentionMinForce)
    if (CarAudio* audio = CarAudio::Instance.get()) audio->Play(CarClipType::Grounded);
}

void CarCollision::CameraFly(float amplitude, float frequency) {
  CameraSwitch* cameras = CameraSwitch::Instance.get();
  if (!cameras) return;
  // Both cameras get the same gains, so a lock or unlock does not change the shake.
  for (engine::VirtualCamera* cam : {cameras->GetCameraFree(), cameras->GetCameraLocked()}) {
    if (!cam) continue;
    if (auto* noise = cam->getComponent<engine::CameraNoise>()) {
      noise->amplitudeGain = amplitude;
      noise->frequencyGain = frequency;
    }
  }
}

void CarCollision::EnableCarDistruction() {
  // A store without the key yields 1, so damage is on until something else is saved.
  if (engine::KeyValueStore::global().getInt(kSetDistKey, 1) != 1) return;
  CarDamageVariables tuning = _carEffectsConfig ? _carEffectsConfig->damageVariables : CarDamageVariables{};
  // A replaced CarDamage is destroyed after the new one has set CarDamage::Instance; its Dispose
  // sees another object there and leaves it.
  _carDamage = std::make_unique<CarDamage>(tuning, gameObject(), *this, _rb.get());
}

void CarCollision::DisableCarDistruction() {
  if (!_carDamage) return;
  // The undamaged meshes are listed in the CarDamage object, so the repair has to come before it
  // is dropped.
  _carDamage->Repair();
  _carDamage.reset();
}

void CarCollision::Reset() { RepairSign(); }

void CarCollision::RepairSign() {
  engine::Rigidbody* sign = _sign.get();
  if (!sign) {
    // A recorded parent means awake found a sign, so it was lost since. A car that never had one
    // returns quietly.
    if (_signParent) engine::Log::error("CarCollision: the car's sign no longer exists; it cannot be put back");
    return;
  }
  sign->gameObject().setLayer(GameLayers::CarBody);
  sign->setKinematic(true);
  // The parent goes first, because the saved position and angles are relative to it.
  sign->transform().setParent(_signParent);
  sign->transform().setLocalPosition(_signStartPos);
  sign->transform().setLocalEulerAngles(_signStartRot);
}
