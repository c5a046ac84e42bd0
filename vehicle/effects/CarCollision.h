#pragma once
// The car's contacts turned into effects: sparks and crash or light-impact sounds with a cool-down, the
// scrape effect and sound along walls, the sign that falls off in hard frontal hits, camera impulses on
// crashes and landings, the race cameras' noise, the camera lock on steep roads tagged "ExtremeRoad", the
// lost drift on contact on drift tracks, the ground-surface detector and (with "setDist" 1) mesh damage.
#include <memory>

#include "core/config/CarConfig.h"
#include "engine/base/Math.h"
#include "engine/render/Effects.h"
#include "engine/scene/Component.h"

class CarDamage;
class CarEffectsConfig;
class DetectGroundPhysicMaterial;

namespace engine {
class Collision;
class GameObject;
class ImpulseSource;
class Rigidbody;
class Transform;
}  // namespace engine

class CarCollision : public engine::Component {
 public:
  static engine::Ptr<CarCollision> Instance;
  static constexpr const char* kSetDistKey = "setDist";
  static constexpr float kScrapeMinSpeed = 2;       // m/s
  static constexpr float kImpactReenable = 0.25f;   // s after a scrape ends
  static constexpr float kUnlockDelay = 0.5f;       // s of game time
  static constexpr float kSignFrontAngle = 35;      // degrees from the forward axis

  engine::GameObject* CollisionsObject = nullptr;  // child 0 sparks; scrape child 2 (of three) or 1
  engine::Ptr<engine::Rigidbody> _sign;
  template <class V>
  void fields(V& v) {
    v("CollisionsObject", CollisionsObject);
    v("_sign", _sign);
  }

  // The camera lock requested last (read by the camera tilt).
  bool Locked = false;

  CarCollision();
  ~CarCollision() override;

  // The ground surface under the car (the ground detector's).
  const RoadPMaterialPair& GetCurrentPair() const;

  // Landing effects: the landing impulse by vertical speed, and the landing sound above the threshold.
  void GroundedCollision();
  // Amplitude and frequency gains of the free and the locked camera's noise.
  void CameraFly(float amplitude, float frequency);
  // Mesh damage on (only when "setDist" is 1) or off (repaired first).
  void EnableCarDistruction();
  void DisableCarDistruction();
  // Every (re)start: the sign back on the car.
  void Reset();
  void RepairSign();

  CarDamage* GetCarDamage() const { return _carDamage.get(); }
  bool CollisionsAllowed() const { return _collisionsAllowed; }
  bool ImpactAllowed() const { return _impactAllowed; }
  bool CameraLockApplied() const { return _prevLocked; }
  bool UnlockPending() const { return _lockInvoking; }
  float BottomAngle() const { return _bottomAngle; }
  engine::ParticleSystem* Sparks() const { return _sparks.get(); }
  engine::ParticleSystem* Scrape() const { return _scrape.get(); }
  // Hits and scrapes counted this run (for the headless player's report).
  int Hits() const { return _hits; }
  int Scrapes() const { return _scrapes; }

  // A camera lock request (the extreme-road cast, each physics step).
  void RequestLock(bool lock);

  void awake() override;
  void update() override;
  void fixedUpdate() override;
  void onDestroy() override;
  void onCollisionEnter(const engine::Collision& collision) override;
  void onCollisionStay(const engine::Collision& collision) override;
  void onCollisionExit(const engine::Collision& collision) override;

 private:
  bool DriftRun() const;
  void ScrapeStop();
  void ExtremeRoad();

  const CarEffectsConfig* _carEffectsConfig = nullptr;
  engine::Ptr<engine::Rigidbody> _rb;
  engine::Ptr<engine::ImpulseSource> _crashImpulse, _landImpulse;
  engine::Ptr<engine::ParticleSystem> _sparks, _scrape;
  std::unique_ptr<DetectGroundPhysicMaterial> _groundDetector;
  std::unique_ptr<CarDamage> _carDamage;
  engine::Transform* _signParent = nullptr;
  engine::Vector3 _signStartPos, _signStartRot;
  bool _collisionsAllowed = true;
  bool _impactAllowed = true;
  bool _prevLocked = false;
  bool _isFlying = false;
  bool _lockInvoking = false;
  bool _inContact = false;
  float _bottomAngle = 0;
  int _hits = 0, _scrapes = 0;
  bool _scraping = false;
};
